#pragma once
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
class UiRect;

// Lays out the canvases, routes the pointer and keyboard to the widgets and
// builds the draw list. Every frame, after input is gathered and before any
// behaviour runs, it lays out for the current screen size, finds the topmost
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
  void walk(GameObject* go, const Rect& parentRect, const Map& parentMap, const Rect& clip, float alpha,
            Canvas* canvas);
  void refreshStates(Selectable* under);
  void moveFocus();

  Engine& engine_;
  std::vector<Node> nodes_;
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
