// The first level played as a player would: press on the loose channel, carry
// it into the gap between the fountain and the pool, let go. The water runs,
// the pool fills, the level completes, progress rises and the box follows.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/move_bloque.h"
#include "content/catalog.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "support/game.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;

class DragToSolve : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedValues();
    e.storage().setResourceRoots({std::filesystem::path(FONTANAL_SOURCE_DIR) / "tests" / "data" / "starter"});
    content::registerAll(e);
    ui::install(e);
  }
  void TearDown() override { resetSharedValues(); }

  Vec2 screenOf(const Vec3& w) const { return fontanal::testing::screenOf(e, w); }
  GameObject* pieceAt(float x, float z) {
    for (GameObject* g : e.findObjectsWithTag("Pieza")) {
      const Vec3 p = g->transform()->position();
      if (std::abs(p.x - x) < 0.5f && std::abs(p.z - z) < 0.5f) return g;
    }
    return nullptr;
  }
  void add(std::uint64_t f, InputEvent::Type t, Vec2 p) { fontanal::testing::pointerAt(e, f, t, p); }

  Engine e;
};

TEST_F(DragToSolve, CarryingTheChannelIntoTheGapSolvesLevelOne) {
  ControladorJuego::nivelActual = 1;
  shared::UIManagerSelScript0::parte = 1;
  ASSERT_TRUE(e.loadSceneNow("Levely5"));
  e.runFrames(120);
  ASSERT_EQ(ControladorJuego::requiredFuentes, 1);
  EXPECT_FALSE(ControladorJuego::misionComplete);
  GameObject* channel = pieceAt(20, -20);
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(pieceAt(0, 20), nullptr);

  auto* drag = e.findObjectOfType<MoveBloque>();
  ASSERT_NE(drag, nullptr);
  const Vec2 from = screenOf(Vec3(20, geometry::rootY(0) + geometry::kDropSurfaceAbove, -20));
  // The carry ray runs through the pointer plus the drag's offset.
  const Vec2 to = screenOf(Vec3(0, geometry::kCellSurfaceY, 20)) - Vec2(drag->varx, drag->vary);
  const std::uint64_t f0 = e.time().frameCount + 1;
  add(f0, InputEvent::Type::PointerDown, from);
  for (int k = 1; k <= 30; ++k) add(f0 + k, InputEvent::Type::PointerMove, from + (to - from) * (k / 30.0f));
  add(f0 + 60, InputEvent::Type::PointerUp, to);
  e.runFrames(45);
  EXPECT_TRUE(MoveBloque::MoviendoBloque);
  EXPECT_GT(channel->transform()->position().y, geometry::rootY(1));  // lifted while carried
  // Frame by frame from here: the landing, then the water reaching the pool
  // and the next completion check finding it.
  double detected = -1;
  bool landed = false;
  for (int i = 0; i < 900 && detected < 0; ++i) {
    e.frame();
    if (!landed && !MoveBloque::MoviendoBloque) {
      landed = true;
      EXPECT_NEAR(channel->transform()->position().x, 0, 1e-3f);
      EXPECT_NEAR(channel->transform()->position().z, 20, 1e-3f);
      EXPECT_NEAR(channel->transform()->position().y, geometry::rootY(0), 1e-3f);
      EXPECT_FALSE(ControladorJuego::misionComplete);
    }
    if (ControladorJuego::misionComplete) detected = e.time().time;
  }
  EXPECT_TRUE(landed);
  ASSERT_GE(detected, 0) << "the level never completed";
  EXPECT_EQ(ControladorJuego::numFuentes, 1);
  EXPECT_FALSE(ControladorJuego::piezasMovibles);
  e.frame();  // the completion clone records the progress at its start
  EXPECT_EQ(e.prefs().getInt("levelMaxP1", 0), 1);
  auto* controller = e.findObjectOfType<ControladorJuego>();
  ASSERT_NE(controller, nullptr);
  GameObject* box = controller->cajaComplete.get();
  ASSERT_NE(box, nullptr);
  while (e.time().time < detected + 3.9) e.frame();
  EXPECT_FALSE(box->activeInHierarchy());
  while (e.time().time < detected + 4.1) e.frame();
  EXPECT_TRUE(box->activeInHierarchy());
}

}  // namespace
