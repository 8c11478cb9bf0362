// A small UI scene for the widget tests: a canvas, widgets made the way a
// scene builder makes them, and a behaviour that records the handlers it
// receives and what it sees of the pointer each frame.
#pragma once
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace fontanal::engine;

// Records handler calls ("Level 7", "botonMenuDown", "valor 0.5") and, every
// frame, what the game sees of the pointer.
struct Recorder : Behaviour {
  FONTANAL_DECLARE_OPERATIONS();
  void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
  void botonMenuDown() { calls.push_back("botonMenuDown"); }
  void valor(float v) {
    calls.push_back("valor");
    values.push_back(v);
  }
  void doCajaFuera() { calls.push_back("doCajaFuera"); }
  void update() override {
    sawPressed.push_back(engine().input().pointerPressed());
    sawHeld.push_back(engine().input().pointerHeld());
    sawTouches.push_back(engine().input().touchCount());
  }
  std::vector<std::string> calls;
  std::vector<float> values;
  std::vector<bool> sawPressed, sawHeld;
  std::vector<int> sawTouches;
};

inline GameObject* canvas(Engine& e, const char* name = "Canvas", int sortOrder = 0) {
  GameObject* go = e.createObject(name);
  go->setLayer(5);
  auto* c = go->addComponent<ui::Canvas>();
  c->referenceResolution = Vec2(1280, 720);
  c->matchWidthOrHeight = 0.5f;
  c->sortOrder = sortOrder;
  go->addComponent<ui::UiRect>();
  return go;
}

// A plain rect child pinned at `anchor` with its centre at `pos` from it.
inline GameObject* rect(Engine& e, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* go = e.createObject(name, parent->transform());
  go->setLayer(5);
  go->addComponent<ui::UiRect>()->place(anchor, pos, size);
  return go;
}

inline ui::Button* button(Engine& e, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                          Vec2 size = Vec2(200, 80)) {
  GameObject* go = rect(e, parent, name, anchor, pos, size);
  go->addComponent<ui::Image>()->color = Vec4(0.2f, 0.6f, 0.9f, 1);
  return go->addComponent<ui::Button>();
}

inline Vec2 centreOf(const Component* c) { return c->gameObject()->getComponent<ui::UiRect>()->screenRect().center(); }

}  // namespace uitest
