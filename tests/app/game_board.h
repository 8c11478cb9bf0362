#pragma once
// Plays a levelgen board in the real game, headless: the board is written as
// a level file into a temporary resource folder and opened in the play scene
// of its size (support/game.h), with the real templates, builder and
// collision world. One engine serves many boards; each board gets a fresh scene.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/shared/controlador_juego.h"
#include "core/shared_values.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "levelgen/board.h"
#include "levelgen/level_io.h"
#include "support/game.h"
#include "water/inlet_base.h"

namespace fontanal::testing {

class GamePlayer {
 public:
  static constexpr int kLevel = 900;

  GamePlayer() : game_(GameSetup{"gameboard"}) {}

  struct Outcome {
    std::set<std::pair<int, int>> filled;  // (cell index, level) of targets whose fill counted
    int numFuentes = 0;
    int requiredFuentes = 0;
    bool complete = false;
  };

  // Opens `board`, lets the water run for `seconds` of game time.
  Outcome play(const levelgen::Board& board, float seconds) {
    resetSharedValues();
    game_.writeLevel(kLevel, levelgen::saveFromBoard(board, kLevel));
    const char* scene = board.size == 5 ? "Levely5" : board.size == 6 ? "Levely5_6x6" : "Levely5_7x7";
    if (!game_.openScene(kLevel, scene)) return {};
    game_.seconds(seconds);
    Outcome o;
    const float first = board.firstCell();
    for (engine::GameObject* g : game_.engine().findObjectsWithTag("Pieza")) {
      if (g->destroyRequested()) continue;
      bool counted = false;
      for (InletBase* in : g->getComponentsInChildren<InletBase>(true)) counted = counted || in->counted();
      if (!counted) continue;
      const engine::Vec3 p = g->transform()->position();
      const int col = static_cast<int>(std::lround((p.x - first) / geometry::kCell));
      const int row = static_cast<int>(std::lround((p.z - first) / geometry::kCell));
      const int level = static_cast<int>(std::lround((p.y - geometry::kGroundRootY) / geometry::kLevel));
      o.filled.insert({row * board.size + col, level});
    }
    o.numFuentes = shared::ControladorJuego::numFuentes;
    o.requiredFuentes = shared::ControladorJuego::requiredFuentes;
    o.complete = shared::ControladorJuego::misionComplete;
    return o;
  }

  engine::Engine& engine() { return game_.engine(); }

 private:
  Game game_;
};

}  // namespace fontanal::testing
