#pragma once
// A tiny board written as a level file into a temporary resource folder and
// opened in the real play scene: real templates, the real builder, the real
// collision world.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "content/play_scenes.h"
#include "content/templates/templates.h"
#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "core/save.h"
#include "core/shared/controlador_juego.h"
#include "core/shared_values.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "water/aguas_control.h"
#include "water/inlet_base.h"

namespace fontanal::testing {

class WaterBoard : public ::testing::Test {
 protected:
  static constexpr int kLevel = 900;

  void SetUp() override {
    resetSharedValues();
    save_ = Save{};
    dir_ = std::filesystem::temp_directory_path() / ("fontanal_water_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    engine_ = std::make_unique<engine::Engine>();
    engine_->setPreferences(std::make_unique<engine::Preferences>());
    engine_->storage().setResourceRoots({dir_});
    content::registerTemplates(*engine_);
    content::registerPlayScenes(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    resetSharedValues();
  }

  engine::Engine& e() { return *engine_; }

  // A piece on cell (x, z) standing `level` levels up.
  void put(const std::string& name, float x, float z, int level = 0, const std::string& code = "N") {
    save_.pieza.emplace_back(name);
    save_.positionx.push_back(x);
    save_.positiony.push_back(geometry::rootY(level));
    save_.positionz.push_back(z);
    save_.fijo.emplace_back(code);
  }

  // Writes the level file and opens the play scene on it.
  void open() {
    save_.level = kLevel;
    const auto bytes = writeLevelFile(save_);
    std::ofstream(dir_ / ("gm" + std::to_string(kLevel) + ".bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    shared::ControladorJuego::nivelActual = kLevel;
    ASSERT_TRUE(e().loadSceneNow("Levely5"));
  }

  void frames(int n) { e().runFrames(static_cast<std::uint64_t>(n)); }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // The piece whose root stands on cell (x, z) at `level`.
  engine::GameObject* piece(float x, float z, int level = 0) {
    for (engine::GameObject* g : e().findObjectsWithTag("Pieza")) {
      const engine::Vec3 p = g->transform()->position();
      if (std::abs(p.x - x) < 0.5f && std::abs(p.z - z) < 0.5f && std::abs(p.y - geometry::rootY(level)) < 0.5f &&
          !g->destroyRequested())
        return g;
    }
    return nullptr;
  }
  static AguasControl* body(engine::GameObject* p) {
    return p ? p->getComponentInChildren<AguasControl>(true) : nullptr;
  }
  static engine::GameObject* child(engine::GameObject* p, const std::string& name) {
    engine::Transform* t = p ? p->transform()->findDeep(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  template <class T>
  static T* inlet(engine::GameObject* p, int k) {
    engine::GameObject* g = child(p, "origen" + std::to_string(k));
    return g ? g->getComponent<T>() : nullptr;
  }
  static int hayOrigen(engine::GameObject* p) {
    AguasControl* b = body(p);
    return b ? b->hayOrigen : -1;
  }

  Save save_;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fontanal::testing
