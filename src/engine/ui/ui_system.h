#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_quad.h"

namespace fontanal::engine {
class Engine;
class GameObject;
}  // namespace fontanal::engine

namespace fontanal::engine::ui {

class Canvas;
class Graphic;
class Selectable;
class Slider;
class UiRect;

// Lays out the canvases, routes the pointer and keyboard to the widgets and
// builds the draw list. Every frame, after input is gathered and before any
// behaviour runs, it lays out for the current screen size (keeping the last
// layout when nothing it was made from changed), finds the topmost
// graphic under the pointer (later siblings and higher canvas sort orders on
// top), and on a press there claims the pointer so the game never sees that
// press. A button clicks when a press that began on it is released over it;
// a slider follows the pointer while held. Tab moves the keyboard focus
// through the live interactable widgets; Enter clicks a focused button.
class UiSystem {
 public:
  // One laid-out object of a canvas, in draw order.
  struct Node {
    GameObject* object = nullptr;
    UiRect* rect = nullptr;  // null: the object fills its parent's rect
    Canvas* canvas = nullptr;
    Rect screen;         // pixels
    Rect clip;           // pixels
    float alpha = 1.0f;  // product of the rects' alphas down to here
    float pixelsPerUnit = 1.0f;
    int parent = -1;  // the node of the parent object; -1 for a canvas root
  };

  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // Lays out every live canvas of the engine for its screen size.
  void layout();
  // The frame's pointer and keyboard work (the engine's input hook).
  void processInput();
  // Quads of every live graphic, back to front.
  std::vector<UiQuad> buildDrawList();

  // After layout: the topmost graphic taking presses at a screen point.
  Graphic* hitTest(const Vec2& screen, Canvas** canvas = nullptr) const;
  // The widget that reacts to a press on that graphic: on its object or the
  // nearest ancestor, up to its canvas.
  static Selectable* selectableOf(const Graphic* g);
  const std::vector<Node>& nodes() const { return nodes_; }

  Selectable* focus() const { return focus_.get(); }
  void setFocus(Selectable* s);
  Selectable* pressed() const { return pressed_.get(); }

 private:
  struct Map {  // canvas units of one object to screen pixels
    Vec2 origin{0};
    Vec2 scale{1};
    Vec2 apply(const Vec2& p) const { return origin + scale * p; }
  };
  // What a node's place was worked out from, to tell whether it still holds.
  struct Inputs {
    // The rect's anchors, pivot, position and size delta, and the local
    // scale x, y, a pair of floats each; the rect's alpha. As bits, so a
    // check is a few word compares.
    std::uint64_t pairs[6] = {};
    std::uint32_t alpha = 0;
    bool clip = false;
    bool operator==(const Inputs& o) const;
  };
  // An object the last layout looked at: a node (active) or an inactive child
  // of one, which would join the layout when it turns active.
  struct Watched {
    GameObject* object;
    UiRect* rect;
    Slider* slider;
    bool active;
    Inputs inputs;
  };
  // Where a node's graphics and widgets lie in graphics_ and selectables_
  // (in component order).
  struct Parts {
    std::uint32_t graphics = 0, graphicsEnd = 0;
    std::uint32_t selectables = 0, selectablesEnd = 0;
    bool canvas = false;  // the object has a canvas: widget look-ups stop there
    bool found = false;
  };
  static Inputs inputsOf(const GameObject* go, const UiRect* r);
  bool layoutHolds(int w, int h) const;
  void walk(GameObject* go, const Rect& parentRect, const Map& parentMap, const Rect& clip, float alpha, Canvas* canvas,
            int parent);
  bool partsCurrent() const;
  const Parts& partsOf(std::size_t node) const;
  Graphic* hitAt(const Vec2& screen, Canvas** canvas, int* node) const;
  Selectable* selectableAt(int node) const;
  void refreshStates(Selectable* under);
  void moveFocus();

  Engine& engine_;
  std::vector<Node> nodes_;
  // The last layout's sources: screen, canvas roots and their scales, every
  // object looked at, the engine's structure stamp.
  bool laidOut_ = false;
  int width_ = 0, height_ = 0;
  std::uint64_t structure_ = 0;
  std::vector<Canvas*> roots_, scratchRoots_;
  std::vector<float> rootScales_;
  std::vector<Watched> watched_;
  mutable std::vector<Parts> parts_;  // one per node once found
  mutable std::vector<Graphic*> graphics_;
  mutable std::vector<Selectable*> selectables_;
  Ref<Selectable> pressed_, hover_, focus_;
  Ref<Selectable> shownPressed_, shownHover_, shownFocus_;
};

// Sets up the UI for an engine: adds the input hook once (calling it again
// returns the same system).
UiSystem& install(Engine& engine);
// The engine's UI system, null before install.
UiSystem* systemOf(Engine& engine);
// Lays out every canvas now for the engine's screen size.
void layout(Engine& engine);
// The frame's UI quads in draw order (laid out afresh).
std::vector<UiQuad> buildDrawList(Engine& engine);

}  // namespace fontanal::engine::ui
