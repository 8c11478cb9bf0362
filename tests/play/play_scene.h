#pragma once
// A play scene opened on real level files written into a temporary resource
// folder (support/game.h): real templates, the real builder, the real
// heads-up display.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/move_bloque.h"
#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/parts.h"
#include "core/save.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/audio/null_audio_device.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "play/save_load_manager.h"
#include "play/ui_manager_script.h"
#include "support/game.h"

namespace fontanal::testing {

// Records the pages the game asks the platform to open.
struct UrlRecorder : engine::Platform {
  bool pollEvents(engine::Engine&, engine::Input&) override { return true; }
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

using Piece = PlacedPiece;

class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<Game>(GameSetup{"play", false, false, true});
    e().setPlatform(&platform_);
  }
  void TearDown() override { game_.reset(); }

  engine::Engine& e() { return game_->engine(); }
  const std::filesystem::path& dir() const { return game_->dir(); }

  static Save board(const std::vector<Piece>& pieces, int level) { return boardOf(pieces, level); }
  void writeAsset(const std::string& name, const Save& s) { game_->writeAsset(name, s); }
  void writeLevel(int level, const std::vector<Piece>& pieces, const std::vector<Piece>& solution = {}) {
    writeAsset("gm" + std::to_string(level), board(pieces, level));
    if (!solution.empty()) writeAsset("so" + std::to_string(level), board(solution, level));
  }

  // Opens a level as level selection does and runs the first frame (start steps).
  void open(int level) {
    ASSERT_TRUE(game_->openLevel(level));
    frames(1);
  }
  void frames(int n) { game_->frames(n); }
  void seconds(float s) { game_->seconds(s); }
  // Frames until the completion check finds the level complete; -1 if not within `limit`.
  int framesUntilComplete(int limit) {
    for (int i = 1; i <= limit; ++i) {
      e().frame();
      if (shared::ControladorJuego::misionComplete) return i;
    }
    return -1;
  }

  // Carries the top piece standing on cell (x0, z0) onto cell (x1, z1) with
  // the pointer, as a player would, and lets go over it: returns on the frame
  // after the release, the piece starting its glide down.
  void carry(float x0, float z0, float x1, float z1, int steps = 20) {
    auto* drag = e().findObjectOfType<MoveBloque>();
    ASSERT_NE(drag, nullptr);
    auto add = [&](std::uint64_t f, engine::InputEvent::Type t, engine::Vec2 p) { pointerAt(e(), f, t, p); };
    const engine::Vec2 from = screenOf(e(), engine::Vec3(x0, geometry::rootY(0) + geometry::kDropSurfaceAbove, z0));
    // The carry ray runs through the pointer plus the drag's offset.
    const engine::Vec2 to =
        screenOf(e(), engine::Vec3(x1, geometry::kCellSurfaceY, z1)) - engine::Vec2(drag->varx, drag->vary);
    const std::uint64_t f0 = e().time().frameCount + 1;
    add(f0, engine::InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= steps; ++k)
      add(f0 + static_cast<std::uint64_t>(k), engine::InputEvent::Type::PointerMove,
          from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
    add(f0 + static_cast<std::uint64_t>(steps) + 20, engine::InputEvent::Type::PointerUp, to);
    frames(steps + 21);
    ASSERT_TRUE(drag->fijarPieza) << "the piece was never let go";
  }
  // Plays of a clip on the engine's (null) audio device so far.
  int plays(const std::string& clip) { return playsOf(e(), clip); }

  SaveLoadManager* slm() { return e().findObjectOfType<SaveLoadManager>(); }
  ControladorJuego* cj() { return e().findObjectOfType<ControladorJuego>(); }
  UIManagerScript* hud() { return e().findObjectOfType<UIManagerScript>(); }

  static engine::ui::Button* buttonOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->getComponentInChildren<engine::ui::Button>(true) : nullptr;
  }
  // Clicks a control as the player would: only a live, interactable button clicks.
  static bool click(const engine::Ref<engine::GameObject>& go) {
    engine::ui::Button* b = buttonOf(go);
    return b && b->click();
  }
  static bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  static bool interactable(const engine::Ref<engine::GameObject>& go) {
    engine::ui::Button* b = buttonOf(go);
    return b && b->interactable;
  }
  static engine::Vec4 colourOf(const engine::Ref<engine::GameObject>& go) {
    auto* g = go ? go->getComponent<engine::ui::Graphic>() : nullptr;
    return g ? g->color : engine::Vec4(-1);
  }
  static std::string textOf(const engine::Ref<engine::GameObject>& go) {
    auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : std::string();
  }

  std::vector<engine::GameObject*> pieces() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* g : e().findObjectsWithTag("Pieza"))
      if (!g->destroyRequested()) out.push_back(g);
    return out;
  }
  engine::GameObject* pieceNamed(const std::string& prefix) {
    for (engine::GameObject* g : pieces())
      if (g->name().rfind(prefix, 0) == 0) return g;
    return nullptr;
  }

  UrlRecorder platform_;

 private:
  std::unique_ptr<Game> game_;
};

// A fountain of blue water, a straight channel and a blue pool in one row:
// solved with the channel between them; the level has it two cells away.
inline std::vector<Piece> solvedRow() {
  return {{"Hierba1_3Azul", -20, 0, 0, "Y"}, {"CanalRecto13", 0, 0}, {"CubFuenteG1Col1", 20, 0, 0, "Y"}};
}
inline std::vector<Piece> openRow() {
  return {{"Hierba1_3Azul", -20, 0, 0, "Y"}, {"CanalRecto13", 0, 40}, {"CubFuenteG1Col1", 20, 0, 0, "Y"}};
}

}  // namespace fontanal::testing
