#pragma once
// The real designer scene ("Levelz5") with the real piece catalogue, the real
// play scenes and level files in a temporary designer folder (support/game.h);
// input by the scripted backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "board/move_bloque.h"
#include "board/move_bloque_design2.h"
#include "content/designer_scenes.h"
#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/geometry.h"
#include "core/piece_configuration.h"
#include "core/shared_values.h"
#include "designer/ui_manager_script_design.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "play/save_load_manager.h"
#include "support/game.h"

namespace fontanal::testing {

using namespace engine;

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAll();
    game_ = std::make_unique<Game>(GameSetup{"designer", false, true, true, 1280, 720});
  }
  void TearDown() override {
    game_.reset();
    resetAll();
  }
  static void resetAll() {
    resetSharedValues();
    MoveBloqueDesign2::resetStatics();
    UIManagerScriptDesign::resetStatics();
  }

  Engine& e() { return game_->engine(); }
  Game& game() { return *game_; }
  const std::filesystem::path& dir() const { return game_->dir(); }

  // Opens the designer as level selection does in design mode.
  void openDesigner(int level, const char* scene = "Levelz5") {
    shared::UIManagerSelScript0::parte = (level - 1) / 50 + 1;
    shared::UIManagerSelScript0::var_design = 1;
    shared::UIManagerSelScript::var_design = std::string(scene) == "Levelz5" ? 1 : 2;
    ASSERT_TRUE(game_->openScene(level, scene));
    frames(1);
  }
  UIManagerScriptDesign* d() { return e().findObjectOfType<UIManagerScriptDesign>(); }
  MoveBloqueDesign2* drag() { return e().findObjectOfType<MoveBloqueDesign2>(); }
  void frames(int n) { game_->frames(n); }
  std::uint64_t now() const { return game_->engine().time().frameCount; }

  void at(std::uint64_t frame, InputEvent::Type type, const Vec2& p) { pointerAt(e(), frame, type, p); }
  Vec2 centreOf(const std::string& name) {
    ui::layout(e());
    GameObject* go = e().find(name);
    EXPECT_NE(go, nullptr) << "no active object " << name;
    auto* r = go ? go->getComponent<ui::UiRect>() : nullptr;
    return r ? r->screenRect().center() : Vec2(-1);
  }
  // A click with the mouse on a button of the screen.
  void tap(const std::string& name) {
    const Vec2 p = centreOf(name);
    at(now() + 1, InputEvent::Type::PointerDown, p);
    at(now() + 2, InputEvent::Type::PointerUp, p);
    frames(2);
  }
  Vec2 screenOf(const Vec3& world) { return testing::screenOf(e(), world); }
  // Where the pointer must be for the carry ray to meet `world`.
  Vec2 carryPointer(const Vec3& world) { return screenOf(world) - Vec2(drag()->varx, drag()->vary); }

  // Presses on a piece's body, carries it over `to` (a point on a drop
  // surface) and lets go; returns the frame of the release, after running it.
  std::uint64_t dragPiece(GameObject* piece, const Vec3& to, int carryFrames = 40) {
    const std::uint64_t f0 = now() + 1;
    const Vec2 from = screenOf(piece->transform()->position() + Vec3(0, 3.0f, 0));
    const Vec2 goal = carryPointer(to);
    at(f0, InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= carryFrames; ++k)
      at(f0 + static_cast<std::uint64_t>(k), InputEvent::Type::PointerMove,
         from + (goal - from) * std::min(1.0f, static_cast<float>(k) / (carryFrames * 0.5f)));
    const std::uint64_t up = f0 + static_cast<std::uint64_t>(carryFrames) + 1;
    at(up, InputEvent::Type::PointerUp, goal);
    while (now() < up) e().frame();
    return up;
  }
  // Drags a piece onto the cell (x, z) and lets the glide end.
  void moveTo(GameObject* piece, float x, float z) {
    dragPiece(piece, Vec3(x, geometry::kCellSurfaceY + 0.3f, z));
    frames(35);
  }

  // The newest piece named with `prefix` (the one just placed).
  GameObject* newest(const std::string& prefix) {
    GameObject* found = nullptr;
    for (GameObject* go : e().findObjectsWithTag("Pieza"))
      if (go->name().rfind(prefix, 0) == 0 && !go->destroyRequested()) found = go;
    return found;
  }
  int piecesAt(float x, float z) {
    int n = 0;
    for (GameObject* go : e().findObjectsWithTag("Pieza"))
      if (!go->destroyRequested() && go->transform()->position().x == x && go->transform()->position().z == z) ++n;
    return n;
  }
  static PieceConfiguration* config(GameObject* g, NameFamily f) { return SaveLoadManager::configurationOf(*g, f); }
  static bool waterOn(GameObject* root) {
    bool any = false, on = true;
    for (Transform* c : root->transform()->children())
      if (Transform* g = c->find("esferas")) {
        any = true;
        on = on && g->gameObject()->activeSelf();
      }
    return any && on;
  }

 private:
  std::unique_ptr<Game> game_;
};

}  // namespace fontanal::testing
