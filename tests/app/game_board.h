#pragma once
// Plays a levelgen board in the real game, headless: the board is written as
// a level file into a temporary resource folder and opened in the play scene
// of its size, with the real templates, builder and collision world. One
// engine serves many boards; each board gets a fresh scene.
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
#include "water/inlet_base.h"

namespace fontanal::testing {

class GamePlayer {
 public:
  static constexpr int kLevel = 900;

  GamePlayer() {
    dir_ = std::filesystem::temp_directory_path() / ("fontanal_gameboard_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    engine_ = std::make_unique<engine::Engine>();
    engine_->setPreferences(std::make_unique<engine::Preferences>());
    engine_->storage().setResourceRoots({dir_});
    content::registerTemplates(*engine_);
    content::registerPlayScenes(*engine_);
  }
  ~GamePlayer() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    resetSharedValues();
  }

  struct Outcome {
    std::set<std::pair<int, int>> filled;  // (cell index, level) of targets whose fill counted
    int numFuentes = 0;
    int requiredFuentes = 0;
    bool complete = false;
  };

  // Opens `board`, lets the water run for `seconds` of game time.
  Outcome play(const levelgen::Board& board, float seconds) {
    resetSharedValues();
    const auto bytes = writeLevelFile(levelgen::saveFromBoard(board, kLevel));
    std::ofstream(dir_ / ("gm" + std::to_string(kLevel) + ".bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    shared::ControladorJuego::nivelActual = kLevel;
    const char* scene = board.size == 5 ? "Levely5" : board.size == 6 ? "Levely5_6x6" : "Levely5_7x7";
    if (!engine_->loadSceneNow(scene)) return {};
    engine_->runFrames(static_cast<std::uint64_t>(seconds * 60.0f + 0.5f));
    Outcome o;
    const float first = board.firstCell();
    for (engine::GameObject* g : engine_->findObjectsWithTag("Pieza")) {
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

  engine::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fontanal::testing
