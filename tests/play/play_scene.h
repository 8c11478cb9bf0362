#pragma once
// A play scene opened on real level files written into a temporary resource
// folder: real templates, the real builder, the real heads-up display.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/move_bloque.h"
#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/parts.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/save.h"
#include "play/save_load_manager.h"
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
#include "play/ui_manager_script.h"

namespace fontanal::testing {

// Records the pages the game asks the platform to open.
struct UrlRecorder : engine::Platform {
  bool pollEvents(engine::Engine&, engine::Input&) override { return true; }
  void openUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

struct Piece {
  std::string name;
  float x, z;
  int level = 0;
  std::string code = "N";
};

class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedValues();
    dir_ = std::filesystem::temp_directory_path() / ("fontanal_play_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "assets");
    engine_ = std::make_unique<engine::Engine>();
    engine_->setPreferences(std::make_unique<engine::Preferences>());
    engine_->storage().setResourceRoots({dir_ / "assets"});
    engine_->storage().setUserDataDir(dir_ / "data");
    engine_->storage().setDesignerDir(dir_ / "designer");
    std::filesystem::create_directories(dir_ / "designer");
    engine_->setPlatform(&platform_);
    content::registerTemplates(*engine_);
    content::registerPlayScenes(*engine_);
    engine::ui::install(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    resetSharedValues();
  }

  engine::Engine& e() { return *engine_; }
  const std::filesystem::path& dir() const { return dir_; }

  static Save board(const std::vector<Piece>& pieces, int level) {
    Save s;
    s.level = level;
    for (const Piece& p : pieces) {
      s.pieza.emplace_back(p.name);
      s.positionx.push_back(p.x);
      s.positiony.push_back(geometry::rootY(p.level));
      s.positionz.push_back(p.z);
      s.fijo.emplace_back(p.code);
    }
    return s;
  }
  void writeAsset(const std::string& name, const Save& s) {
    ASSERT_TRUE(engine::files::writeAtomic(dir_ / "assets" / (name + ".bytes"), writeLevelFile(s)));
    e().storage().setResourceRoots({dir_ / "assets"});  // index again
  }
  void writeLevel(int level, const std::vector<Piece>& pieces, const std::vector<Piece>& solution = {}) {
    writeAsset("gm" + std::to_string(level), board(pieces, level));
    if (!solution.empty()) writeAsset("so" + std::to_string(level), board(solution, level));
  }

  // Opens a level as level selection does and runs the first frame (start steps).
  void open(int level) {
    shared::ControladorJuego::nivelActual = level;
    shared::UIManagerSelScript0::parte = (level - 1) / 50 + 1;
    ASSERT_TRUE(e().loadSceneNow(std::string(playSceneOfPart(shared::UIManagerSelScript0::parte))));
    frames(1);
  }
  void frames(int n) { e().runFrames(static_cast<std::uint64_t>(n)); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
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
    auto screenOf = [&](const engine::Vec3& w) {
      const engine::Vec3 p = e().mainCamera()->worldToScreenPoint(w);
      return engine::Vec2(p.x, p.y);
    };
    auto add = [&](std::uint64_t f, engine::InputEvent::Type t, engine::Vec2 p) {
      engine::InputEvent ev;
      ev.type = t;
      ev.position = p;
      e().inputScript().add(f, ev);
    };
    const engine::Vec2 from = screenOf(engine::Vec3(x0, geometry::rootY(0) + geometry::kDropSurfaceAbove, z0));
    // The carry ray runs through the pointer plus the drag's offset.
    const engine::Vec2 to =
        screenOf(engine::Vec3(x1, geometry::kCellSurfaceY, z1)) - engine::Vec2(drag->varx, drag->vary);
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
  int plays(const std::string& clip) {
    auto* dev = dynamic_cast<engine::audio::NullAudioDevice*>(&e().audioDevice());
    int n = 0;
    if (dev)
      for (const auto& ev : dev->events()) n += ev.kind == engine::audio::NullAudioDevice::Event::Play && ev.clip == clip;
    return n;
  }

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
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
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
