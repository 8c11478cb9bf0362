#pragma once
// A tiny board written as a level file into a temporary resource folder and
// opened in the real play scene (support/game.h): real templates, the real
// builder, the real collision world.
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
#include "support/game.h"
#include "water/aguas_control.h"
#include "water/inlet_base.h"

namespace fontanal::testing {

class WaterBoard : public ::testing::Test {
 protected:
  static constexpr int kLevel = 900;

  void SetUp() override {
    game_ = std::make_unique<Game>(GameSetup{"water"});
    save_ = Save{};
  }
  void TearDown() override { game_.reset(); }

  engine::Engine& e() { return game_->engine(); }

  // A piece on cell (x, z) standing `level` levels up.
  void put(const std::string& name, float x, float z, int level = 0, const std::string& code = "N") {
    place(save_, name, x, z, level, code);
  }

  // Writes the level file and opens the play scene on it.
  void open() {
    save_.level = kLevel;
    game_->writeLevel(kLevel, save_);
    ASSERT_TRUE(game_->openScene(kLevel, "Levely5"));
  }

  void frames(int n) { game_->frames(n); }
  void seconds(float s) { game_->seconds(s); }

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
  std::unique_ptr<Game> game_;
};

}  // namespace fontanal::testing
