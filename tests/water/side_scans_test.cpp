// Straights, taps and switch blocks: pieces that test spheres at their sides
// for water instead of holding inlets, on real boards in the play scene.
#include <gtest/gtest.h>

#include "content/templates/water_values.h"
#include "engine/collider.h"
#include "water/control_bloque.h"
#include "water/control_grifo.h"
#include "water/control_recta.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using engine::GameObject;
using engine::Vec3;
namespace wv = content::water_values;

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SideScans : public WaterBoard {
 protected:
  static bool on(GameObject* p, const std::string& name) {
    GameObject* g = child(p, name);
    return g && g->activeInHierarchy();
  }
  // A loose water object, as an outlet of a neighbour would be.
  GameObject* water(const Vec3& at) {
    GameObject* w = e().createObject("agua");
    w->setLayer(engine::layers::kObjeto);
    w->setTag("color1");
    auto* s = w->addComponent<engine::SphereCollider>();
    s->setRadius(1.0f);
    s->setTrigger(true);
    w->transform()->setPosition(at);
    return w;
  }
  // A straight two levels up on a stack, fed at side 1 by a fountain, with a
  // block beside side 3 standing `neighbourLevel` levels up.
  GameObject* fedStraight(int neighbourLevel) {
    put("BloqueFijo", 0, 0, 0);
    put("BloqueFijo", 0, 0, 1);
    put("RectaCascada13", 0, 0, 2);
    put("Hierba1_3Azul", -20, 0, 2);
    put("BloqueFijo", 20, 0, neighbourLevel);
    open();
    frames(1);  // the builder runs at its start step
    return piece(0, 0, 2);
  }
  static ControlRecta* recta(GameObject* p) { return child(p, "recta")->getComponent<ControlRecta>(); }
};

TEST_F(SideScans, AStraightFedAtSide1OpensSide3AfterItsDelayWithAWaterfallAsLongAsTheDrop) {
  struct Case {
    int neighbourLevel;
    float altura3;
    bool waterfall;
    Vec3 pos, scale;
  };
  const Case cases[] = {
      {0, 2, true, {3.13f, -1.57f, 0}, {0.3f, 0.22f, 0.2f}},  // ground 16 below the probe
      {1, 1, true, {3.13f, -0.57f, 0}, {0.3f, 0.07f, 0.2f}},
      {2, 0, false, {}, {}},  // ground at the straight's own level: no drop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.neighbourLevel);
    if (&c != cases) {  // a fresh board per case
      TearDown();
      SetUp();
    }
    GameObject* p = fedStraight(c.neighbourLevel);
    ASSERT_NE(p, nullptr);
    ControlRecta* r = recta(p);
    frames(2);
    EXPECT_TRUE(r->checkSuelo);
    EXPECT_TRUE(on(p, "agua1"));
    EXPECT_FALSE(on(p, "esfera3")) << "outlets wait for espera";
    seconds(wv::kEspera);
    EXPECT_TRUE(on(p, "esfera3"));
    EXPECT_FALSE(on(p, "esfera1")) << "never back out of the side the water came in";
    EXPECT_EQ(r->altura3, c.altura3);
    EXPECT_EQ(r->fuente_hay[3], c.waterfall);
    if (c.waterfall) {
      GameObject* f = r->fuente[3].get();
      ASSERT_NE(f, nullptr);
      expectNear(f->transform()->localPosition(), c.pos);
      expectNear(f->transform()->localScale(), c.scale);
      EXPECT_NEAR(f->transform()->localEulerAngles().y, 270.0f, 1e-3f);
    } else {
      EXPECT_FALSE(r->fuente[3]);
    }
  }
}

TEST_F(SideScans, LiftingAStraightSwitchesItOffInTheNextFrameAndPuttingItBackRebuildsTheWaterfall) {
  GameObject* p = fedStraight(0);
  ControlRecta* r = recta(p);
  seconds(wv::kEspera + 0.2f);
  ASSERT_TRUE(r->fuente_hay[3]);
  const engine::Ref<GameObject> waterfall = r->fuente[3];
  const Vec3 home = p->transform()->position();
  p->transform()->setPosition(home + Vec3(0, 10, 0));
  frames(1);
  EXPECT_FALSE(r->checkSuelo);
  EXPECT_FALSE(on(p, "agua1"));
  EXPECT_FALSE(on(p, "esfera3"));
  EXPECT_FALSE(r->fuente_hay[3]);
  EXPECT_TRUE(!r->fuente[3]);
  EXPECT_FALSE(waterfall.get()) << "the waterfall is gone";
  // Openings still pending from before the lift must not bring the outlets back.
  seconds(wv::kEspera + 0.2f);
  EXPECT_FALSE(on(p, "esfera3"));
  // Set down where it was, it fills again and shows the same waterfall anew.
  p->transform()->setPosition(home);
  seconds(wv::kEspera + 0.2f);
  EXPECT_TRUE(on(p, "esfera3"));
  EXPECT_TRUE(r->fuente_hay[3]);
}

TEST_F(SideScans, AStraightWhoseFeedStopsClosesAndDropsItsWaterfall) {
  GameObject* p = fedStraight(0);
  ControlRecta* r = recta(p);
  seconds(wv::kEspera + 0.2f);
  ASSERT_TRUE(on(p, "esfera3"));
  // The fountain goes: no water at any side.
  piece(-20, 0, 2)->transform()->setPosition(Vec3(-20, geometry::rootY(2), 200));
  frames(1);
  EXPECT_FALSE(on(p, "agua1"));
  EXPECT_FALSE(on(p, "esfera3"));
  EXPECT_FALSE(r->fuente_hay[3]);
  seconds(wv::kEspera + 0.2f);
  EXPECT_FALSE(on(p, "esfera3")) << "a pending opening finds the water gone";
}

// The tap scans every frame, standing or not; the switch block only when
// water enters its volume, and keeps what it opened.
TEST_F(SideScans, ATapScansEveryFrameAndASwitchBlockOnlyWhenWaterEntersItsVolume) {
  put("Grifo", 0, 0, 3);  // nothing below it
  put("Interruptor13", 40, 0);
  open();
  frames(1);
  GameObject* tap = piece(0, 0, 3);
  GameObject* block = piece(40, 0);
  auto* grifo = child(tap, "Agua")->getComponent<ControlGrifo>();
  auto* bloque = child(block, "Agua")->getComponent<ControlBloque>();
  ASSERT_NE(grifo, nullptr);
  ASSERT_NE(bloque, nullptr);
  // Water within reach of the side-1 test of each, but outside the block's volume.
  const float y3 = geometry::rootY(3), y0 = geometry::rootY(0);
  GameObject* atTap = water(Vec3(-9.5f, y3, 0));
  GameObject* atBlock = water(Vec3(40 - 9.5f, y0, 0));
  seconds(wv::kEspera + 0.2f);
  EXPECT_FALSE(grifo->checkCollisionSuelo);
  EXPECT_TRUE(grifo->checkCollision[1]);
  for (int k : {2, 3, 4}) EXPECT_TRUE(on(tap, "esfera" + std::to_string(k))) << k;
  EXPECT_FALSE(on(tap, "esfera1"));
  EXPECT_EQ(bloque->contador, 0);
  EXPECT_FALSE(on(block, "agua1"));
  EXPECT_FALSE(on(block, "esfera3"));
  // Into the block's volume: one scan, and after espera its far side opens.
  atBlock->transform()->setPosition(Vec3(40 - 8, y0, 0));
  frames(1);
  EXPECT_EQ(bloque->contador, 1);
  EXPECT_TRUE(on(block, "agua1"));
  seconds(wv::kEspera + 0.1f);
  EXPECT_TRUE(on(block, "esfera3"));
  // Water gone: the tap closes in the next frame, the block keeps its outlet.
  atTap->setActive(false);
  atBlock->setActive(false);
  frames(1);
  EXPECT_FALSE(on(tap, "esfera3"));
  seconds(1.0f);
  EXPECT_TRUE(on(block, "esfera3"));
  EXPECT_EQ(bloque->contador, 1);
}

// Water runs on from a straight into the next piece.
TEST_F(SideScans, AStraightPassesWaterToTheChannelBesideIt) {
  put("Hierba1_3Azul", -20, 0);
  put("RectaCascada13", 0, 0);
  put("CanalRecto13", 20, 0);
  open();
  seconds(2 * wv::kEspera + 0.3f);
  EXPECT_EQ(hayOrigen(piece(20, 0)), 1);
  EXPECT_FALSE(recta(piece(0, 0))->fuente_hay[3]) << "same level: no drop";
}

}  // namespace
}  // namespace fontanal::testing
