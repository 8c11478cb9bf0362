#pragma once
// A play board with the real rig (camera, rotation area, drag controller,
// cells), the effects player, and pieces cloned from a small template built
// to the board's measures: root scale 10, a 19 x 7.6 x 19 solid body on
// "bloque" whose object stands 3.8 above the root and is the piece's "Map"
// drop surface, and an "esferas" group with an inlet-like trigger.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/new_audio_manager.h"
#include "board/board_rig.h"
#include "board/move_bloque.h"
#include "board/swipe_handler2.h"
#include "board/swipe_handler3.h"
#include "core/geometry.h"
#include "core/shared_values.h"
#include "engine/audio/null_audio_device.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "support/game.h"

namespace fontanal::test {

using namespace engine;

inline GameObject* makeFixturePiece(Engine& e, const std::string& name, int bodyLayer) {
  GameObject* root = e.createObject(name);
  root->setTag("Pieza");
  root->transform()->setLocalScale(Vec3(geometry::kPieceScale));
  GameObject* body = e.createObject("objeto", root->transform());
  body->setTag("Map");
  body->setLayer(bodyLayer);
  body->transform()->setLocalPosition(Vec3(0, geometry::kDropSurfaceAbove / 10, 0));
  auto* box = body->addComponent<BoxCollider>();
  box->setSize(Vec3(geometry::kBodyWidth / 10, geometry::kBodyHeight / 10, geometry::kBodyWidth / 10));
  box->setCenter(Vec3(0, -geometry::kDropSurfaceAbove / 10, 0));
  GameObject* esferas = e.createObject("esferas", body->transform());
  esferas->transform()->setLocalPosition(Vec3(0, -geometry::kDropSurfaceAbove / 10, 0));
  GameObject* inlet = e.createObject("origen5", esferas->transform());
  inlet->setLayer(layers::kIgnoreRaycast);
  auto* s = inlet->addComponent<SphereCollider>();
  s->setRadius(0.2f);
  s->setTrigger(true);
  return root;
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedValues();
    NewAudioManager::resetStatics();
    e.registerTemplate("BloqueTest", [](Engine& en) { return makeFixturePiece(en, "BloqueTest", layers::kBloque); });
    e.registerTemplate("PiscinaTest", [](Engine& en) { return makeFixturePiece(en, "PiscinaTest", layers::kSuelo1); });
    e.registerScene("Board", [this](Engine& en) {
      rig = addBoardRig(en, BoardRigOptions{cells, true, false});
      GameObject* a = en.createObject("NewAudioManager");
      auto* nam = a->addComponent<NewAudioManager>();
      auto clip = std::make_shared<audio::Clip>();
      clip->name = "drop";
      clip->samples.assign(4410, 0);
      nam->movesound = clip;
      hint = en.createObject("helpRotate");
      hintLook = en.createObject("Rotation", hint->transform());
    });
  }
  void TearDown() override { resetSharedValues(); }

  void load() {
    ASSERT_TRUE(e.loadSceneNow("Board"));
    e.frame();  // start steps: the effects player registers itself
    if (auto* dev = dynamic_cast<audio::NullAudioDevice*>(&e.audioDevice())) dev->clearEvents();
  }

  // Cell (i, j) centre in world x, z; i, j count from the board's first cell.
  Vec3 cell(int i, int j) const {
    const float first = geometry::kLastCell - geometry::kCell * static_cast<float>(cells - 1);
    return Vec3(first + geometry::kCell * static_cast<float>(i), 0, first + geometry::kCell * static_cast<float>(j));
  }
  static Vec3 rootAt(const Vec3& c, int level) { return Vec3(c.x, geometry::rootY(level), c.z); }
  GameObject* piece(const Vec3& c, int level, const char* tmpl = "BloqueTest") {
    return e.instantiate(tmpl, rootAt(c, level));
  }
  Vec2 screenOf(const Vec3& world) const { return fontanal::testing::screenOf(e, world); }
  // Where the pointer must be for the carry ray (offset varx, vary) to meet `world`.
  Vec2 carryPointer(const Vec3& world) const { return screenOf(world) - Vec2(rig.drag->varx, rig.drag->vary); }
  static Vec3 topOf(const Vec3& root) { return root + Vec3(0, geometry::kDropSurfaceAbove, 0); }

  std::uint64_t now() const { return e.time().frameCount; }
  void input(std::uint64_t frame, InputEvent::Type t, const Vec2& p) { fontanal::testing::pointerAt(e, frame, t, p); }
  // Press at `from` next frame, glide to `to` over `frames`, hold, release.
  std::uint64_t drag(const Vec2& from, const Vec2& to, int frames, int hold = 30) {
    const std::uint64_t f0 = now() + 1;
    input(f0, InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= frames; ++k)
      input(f0 + static_cast<std::uint64_t>(k), InputEvent::Type::PointerMove,
            from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
    const std::uint64_t up = f0 + static_cast<std::uint64_t>(frames + hold);
    input(up, InputEvent::Type::PointerUp, to);
    return up;
  }
  void runTo(std::uint64_t f) {
    while (now() < f) e.frame();
  }
  // Runs until the drag controller is idle again (at most `limit` frames).
  void settle(int limit = 600) {
    for (int i = 0; i < limit && (MoveBloque::MoviendoBloque || rig.drag->isMouseDragging); ++i) e.frame();
  }
  static bool waterOn(GameObject* root) {
    return root->transform()->find("objeto/esferas")->gameObject()->activeSelf();
  }
  int dropSounds() { return fontanal::testing::playsOf(e, "drop"); }

  Engine e;
  int cells = 5;
  BoardRig rig;
  GameObject* hint = nullptr;
  GameObject* hintLook = nullptr;
};

}  // namespace fontanal::test
