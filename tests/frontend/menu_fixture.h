// The real game's scenes in a headless engine, driven by scripted pointer,
// touch and key input at the widgets' laid-out screen positions.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/catalog.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "frontend/frontend_values.h"
#include "support/game.h"

namespace menutest {

using namespace fontanal;
using namespace fontanal::engine;

class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(int w = 720, int h = 1280) {
    resetFrontendValues();
    e.setScreenSize(w, h);
    content::registerAll(e);
  }
  ~MenuTest() override { resetFrontendValues(); }

  // Loads a scene now and runs its first frame (start steps, first layout).
  void open(const std::string& scene) {
    ASSERT_TRUE(e.loadSceneNow(scene));
    e.runFrames(1);
  }
  void frames(int n) { e.runFrames(static_cast<std::uint64_t>(n)); }

  GameObject* obj(const std::string& name) const {
    GameObject* go = e.find(name);
    EXPECT_NE(go, nullptr) << "no active object " << name;
    return go;
  }
  // The face that carries the Button of a button made by the menu look.
  GameObject* face(const std::string& name) const {
    GameObject* go = obj(name);
    if (!go) return nullptr;
    if (go->getComponent<ui::Button>()) return go;
    Transform* t = go->transform()->find("Cara");
    return t ? t->gameObject() : go;
  }
  Vec2 centre(GameObject* go) {
    ui::layout(e);
    auto* r = go->getComponent<ui::UiRect>();
    EXPECT_NE(r, nullptr);
    return r ? r->screenRect().center() : Vec2(-1);
  }

  void at(std::uint64_t frameFromNow, InputEvent::Type type, const Vec2& p) {
    fontanal::testing::pointerAt(e, e.time().frameCount + frameFromNow, type, p);
  }
  void key(Key k) {
    InputEvent down, up;
    down.type = InputEvent::Type::KeyDown;
    down.key = k;
    up.type = InputEvent::Type::KeyUp;
    up.key = k;
    e.inputScript().add(e.time().frameCount + 1, down);
    e.inputScript().add(e.time().frameCount + 2, up);
    frames(2);
  }
  // Press and release on a button with the mouse; a scene it loads is
  // loaded and has run its first frame afterwards.
  void tap(const std::string& name) {
    GameObject* f = face(name);
    ASSERT_NE(f, nullptr);
    tapAt(centre(f));
  }
  void tapAt(const Vec2& p) {
    at(1, InputEvent::Type::PointerDown, p);
    at(2, InputEvent::Type::PointerUp, p);
    frames(3);
  }
  // A mouse drag (the mouse is the first touch) over `steps` frames.
  void drag(const Vec2& from, const Vec2& to, int steps, bool pauseBeforeRelease = false) {
    at(1, InputEvent::Type::PointerDown, from);
    for (int i = 1; i <= steps; ++i)
      at(static_cast<std::uint64_t>(1 + i), InputEvent::Type::PointerMove,
         from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    const int gap = pauseBeforeRelease ? 3 : 0;
    at(static_cast<std::uint64_t>(2 + steps + gap), InputEvent::Type::PointerUp, to);
    frames(2 + steps + gap);
  }

  audio::NullAudioDevice& audio() { return dynamic_cast<audio::NullAudioDevice&>(e.audioDevice()); }
  // The device voice of a menu player ("Sound_1_Chill"), null when it is not sounding.
  const audio::NullAudioDevice::Voice* voiceOf(const std::string& player) {
    GameObject* go = e.find(player);
    if (!go) return nullptr;
    auto* src = go->getComponent<audio::AudioSource>();
    return src && src->voice() ? audio().voice(src->voice()) : nullptr;
  }
  int clicksPlayed() const { return fontanal::testing::playsOf(const_cast<Engine&>(e), "Click"); }
  std::string text(const std::string& name) {
    GameObject* go = obj(name);
    auto* t = go ? go->getComponentInChildren<ui::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  Engine e;
};

}  // namespace menutest
