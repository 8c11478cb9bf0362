#pragma once
// The hand-made starter levels (tests/data/starter) in a real play scene
// (support/game.h), with a level catalogue of our own in a temporary resource
// folder searched first, and drags made as a player makes them: pointer down
// on the piece, carried over the board, let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "board/move_bloque.h"
#include "content/catalog.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/parts.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/ui/ui_system.h"
#include "play/background_answer.h"
#include "play/move_history.h"
#include "play/save_load_manager.h"
#include "support/game.h"

namespace fontanal::testing {

class ComfortScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // A par search left running by an earlier scene would keep this one's
    // from starting (one at a time).
    while (BackgroundAnswer<int>::active() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    resetSharedValues();
    game_.searchAlso({std::filesystem::path(FONTANAL_SOURCE_DIR) / "tests" / "data" / "starter",
                      std::filesystem::path(FONTANAL_SOURCE_DIR) / "assets"});
  }
  void TearDown() override { resetSharedValues(); }
  // A catalogue holding only par for the given levels, searched first.
  void writeCatalogue(const std::vector<std::pair<int, int>>& pars) {
    std::string text = "{\"version\":1,\"levels\":[";
    for (std::size_t i = 0; i < pars.size(); ++i)
      text += std::string(i ? "," : "") + "{\"level\":" + std::to_string(pars[i].first) +
              ",\"par\":" + std::to_string(pars[i].second) + ",\"moves\":[]}";
    text += "]}";
    ASSERT_TRUE(engine::files::writeAtomic(game_.assets() / "catalogue.json", text));
    game_.reindex();
  }

  void open(int level) {
    ASSERT_TRUE(game_.openLevel(level));
    e.runFrames(60);
  }

  engine::Vec2 screenOf(const engine::Vec3& w) const { return testing::screenOf(e, w); }
  void add(std::uint64_t f, engine::InputEvent::Type t, engine::Vec2 p) { pointerAt(e, f, t, p); }
  void key(std::uint64_t f, engine::Key k, bool down) {
    engine::InputEvent ev;
    ev.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    ev.key = k;
    e.inputScript().add(f, ev);
  }
  // The solver's par arrives from its own thread, at its own pace; frames
  // go on meanwhile, as they would for the player.
  void waitForPar() {
    for (int i = 0; i < 60000 && history()->parPending(); ++i) {
      e.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    e.frame();
  }
  MoveBloque* drag() { return e.findObjectOfType<MoveBloque>(); }
  MoveHistory* history() { return e.findObjectOfType<MoveHistory>(); }
  SaveLoadManager* slm() { return e.findObjectOfType<SaveLoadManager>(); }

  // Top of the stack standing on cell (x, z): the level a piece dropped there lands on.
  int stackHeight(float x, float z) {
    int n = 0;
    for (engine::GameObject* g : e.findObjectsWithTag("Pieza"))
      if (!g->destroyRequested() && std::abs(g->transform()->position().x - x) < 0.5f &&
          std::abs(g->transform()->position().z - z) < 0.5f)
        ++n;
    return n;
  }
  // Lifts the top piece of (x0, z0) and lets it go over (x1, z1), then waits
  // until it has landed and the water has had time to run.
  void dragCell(float x0, float z0, float x1, float z1, int settleFrames = 120) {
    const int k0 = stackHeight(x0, z0) - 1, k1 = stackHeight(x1, z1);
    const engine::Vec2 from =
        screenOf(engine::Vec3(x0, geometry::rootY(std::max(k0, 0)) + geometry::kDropSurfaceAbove, z0));
    // The carry ray runs through the pointer plus the drag's offset; aim at
    // the top of what stands on the target cell.
    const float y1 = k1 == 0 ? geometry::kCellSurfaceY : geometry::rootY(k1 - 1) + geometry::kDropSurfaceAbove;
    const engine::Vec2 to = screenOf(engine::Vec3(x1, y1, z1)) - engine::Vec2(drag()->varx, drag()->vary);
    const std::uint64_t f0 = e.time().frameCount + 1;
    add(f0, engine::InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= 30; ++k) add(f0 + k, engine::InputEvent::Type::PointerMove, from + (to - from) * (k / 30.0f));
    add(f0 + 60, engine::InputEvent::Type::PointerUp, to);
    e.runFrames(61);
    for (int i = 0; i < 600 && shared::MoveBloque::MoviendoBloque; ++i) e.frame();
    e.runFrames(static_cast<std::uint64_t>(settleFrames));
  }
  void waitGlide() {
    e.frame();
    for (int i = 0; i < 600 && shared::MoveBloque::MoviendoBloque; ++i) e.frame();
  }

  // The board as a sorted list of (name, x, y, z, code), rounded to 0.01.
  std::vector<std::tuple<std::string, long, long, long, std::string>> boardNow() {
    const Save s = slm()->collect();
    std::vector<std::tuple<std::string, long, long, long, std::string>> out;
    for (std::size_t i = 0; i < s.pieza.size(); ++i)
      out.emplace_back(*s.pieza[i], std::lround(s.positionx[i] * 100), std::lround(s.positiony[i] * 100),
                       std::lround(s.positionz[i] * 100), s.codeAt(i));
    std::sort(out.begin(), out.end());
    return out;
  }

  Game game_{GameSetup{"comfort", true, false, true}};
  engine::Engine& e = game_.engine();
};

}  // namespace fontanal::testing
