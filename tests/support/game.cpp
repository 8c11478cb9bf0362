/*
 * Runs a real engine on a test's own folder, so that boards written as level files are loaded by
 * the same scenes the game plays. Constructing a Game prepares folders, storage and scenes in that
 * order; a test then writes its levels and opens one. Level and part travel to the scenes through
 * static values, not arguments, so these must be set before a scene loads.
 */
#include "support/game.h"

#include <gtest/gtest.h>

#include "content/catalog.h"
#include "content/designer_scenes.h"
#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/audio/null_audio_device.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/ui/ui_system.h"

namespace fontanal::testing {

namespace fs = std::filesystem;

// The vectors are parallel: one entry goes into each, so an index describes one piece throughout.
void place(Save& s, const std::string& name, float x, float z, int level, const std::string& code) {
  s.pieza.emplace_back(name);
  s.positionx.push_back(x);
  s.positiony.push_back(geometry::rootY(level));
  s.positionz.push_back(z);
  s.fijo.emplace_back(code);
}

Save boardOf(const std::vector<PlacedPiece>& pieces, int level) {
  Save s;
  s.level = level;
  for (const PlacedPiece& p : pieces) place(s, p.name, p.x, p.z, p.level, p.code);
  return s;
}

Game::Game(const GameSetup& setup) : folder_(setup.folder) {
  resetSharedValues();
  fs::create_directories(assets());
  fs::create_directories(dir() / "designer");
  engine_ = std::make_unique<engine::Engine>();
  if (setup.width > 0 && setup.height > 0) engine_->setScreenSize(setup.width, setup.height);
  engine_->setPreferences(std::make_unique<engine::Preferences>());
  engine_->storage().setUserDataDir(dir() / "data");
  engine_->storage().setDesignerDir(dir() / "designer");
  reindex();
  if (setup.allScenes) {
    content::registerAll(*engine_);
  } else {
    content::registerTemplates(*engine_);
    content::registerPlayScenes(*engine_);
    if (setup.designerScenes) content::registerDesignerScenes(*engine_);
  }
  if (setup.ui) engine::ui::install(*engine_);
}

Game::~Game() {
  // The engine goes first, so whatever its teardown leaves in the shared values is cleared too.
  engine_.reset();
  resetSharedValues();
}

void Game::searchAlso(std::vector<fs::path> roots) {
  moreRoots_ = std::move(roots);
  reindex();
}

void Game::reindex() {
  std::vector<fs::path> roots{assets()};
  roots.insert(roots.end(), moreRoots_.begin(), moreRoots_.end());
  engine_->storage().setResourceRoots(std::move(roots));
}

// A failed write ends only this function, before reindex; the caller carries on.
void Game::writeAsset(const std::string& name, const Save& s) {
  ASSERT_TRUE(engine::files::writeAtomic(assets() / (name + ".bytes"), writeLevelFile(s))) << name;
  reindex();
}

// With a null solution no "so" file is written, and one from an earlier call stays. Level 12 gives
// gm12.bytes and so12.bytes.
void Game::writeLevel(int level, const Save& board, const Save* solution) {
  writeAsset("gm" + std::to_string(level), board);
  if (solution) writeAsset("so" + std::to_string(level), *solution);
}

bool Game::openScene(int level, std::string_view scene) {
  shared::ControladorJuego::nivelActual = level;
  return engine_->loadSceneNow(scene);
}

// Parts hold 50 levels: 50 gives 49 / 50 + 1 = 1, 51 gives 2, and 251 gives 6.
bool Game::openLevel(int level) {
  shared::UIManagerSelScript0::parte = (level - 1) / 50 + 1;
  return openScene(level, playSceneOfPart(shared::UIManagerSelScript0::parte));
}

// Needs a loaded scene with a main camera; depth is dropped.
engine::Vec2 screenOf(const engine::Engine& e, const engine::Vec3& world) {
  const engine::Vec3 s = e.mainCamera()->worldToScreenPoint(world);
  return engine::Vec2(s.x, s.y);
}

void pointerAt(engine::Engine& e, std::uint64_t frame, engine::InputEvent::Type type, const engine::Vec2& p) {
  engine::InputEvent ev;
  ev.type = type;
  ev.position = p;
  e.inputScript().add(frame, ev);
}

// Zero also results when the audio device is not the null one, since only that keeps events to
// count.
int playsOf(engine::Engine& e, const std::string& clip) {
  auto* dev = dynamic_cast<engine::audio::NullAudioDevice*>(&e.audioDevice());
  int n = 0;
  if (dev)
    for (const auto& ev : dev->events()) n += ev.kind == engine::audio::NullAudioDevice::Event::Play && ev.clip == clip;
  return n;
}

}  // namespace fontanal::testing
