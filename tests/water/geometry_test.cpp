// The measures the water network relies on, checked on real pieces with
// the collision world's own queries.
#include <gtest/gtest.h>

#include "content/templates/water_values.h"
#include "engine/collider.h"
#include "water/cascada_test.h"
#include "water/fuente_test1.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using Geometry = WaterBoard;
using engine::Vec3;
namespace layers = engine::layers;

// The outlet is switched on by hand, with no water on the board, so this checks positions alone.
// An outlet reaching an inlet of its own piece would let the piece feed itself; one missing the
// neighbour's inlet would break the flow.
TEST_F(Geometry, AnOutletLiesInTheFacingInletAndAtItsBodyProbeButNotInItsOwnInlets) {
  put("CanalCruz", 0, 0);
  put("CanalCruz", 20, 0);
  open();
  frames(2);
  auto* own = inlet<FuenteTest1>(piece(0, 0), 1);
  engine::GameObject* outlet = own->esfera[3].get();
  outlet->setActive(true);
  const Vec3 c = outlet->getComponent<engine::Collider>()->worldCenter();
  const float r = outlet->getComponent<engine::SphereCollider>()->radius();
  EXPECT_LT(r, 3.0f);
  // The only inlet volume it touches is the neighbour's side 1.
  const auto hits = e().overlapSphere(c, r, layers::bit(layers::kIgnoreRaycast));
  // The query takes in inlets of both crosses, so exactly one hit also rules out the outlet's own
  // piece.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->gameObject(), child(piece(20, 0), "origen1"));
  EXPECT_LT(glm::distance(c, body(piece(20, 0))->probePoint(1)), 0.4f);
}

// The cascade and the inlet each place a junction marker for the same way out, by separate code,
// so the two positions are compared directly and then against fixed numbers. Pieces stand 20
// apart, so x = 12.07 lies 2.07 beyond the border at 10.
TEST_F(Geometry, JunctionMarkersOfCascadesAndInletsCoincide) {
  put("Hierba1_3Azul", -20, 0);
  put("CanalRecto13", 0, 0);
  put("CanalCruz", 20, 0);  // open toward the channel
  open();
  seconds(1.5f);
  auto* casc = child(piece(0, 0), "Cascada3")->getComponent<CascadaTest>();
  ASSERT_EQ(casc->altura, 0);
  ASSERT_TRUE(casc->Agua2) << "the way out is open";
  auto* in = inlet<FuenteTest1>(piece(0, 0), 3);
  // No second water stands at side 3, so the test sets the flag and runs the junction step itself.
  in->triggered = true;
  in->doProcessUnionAguas();
  ASSERT_TRUE(in->Agua2);
  const Vec3 a = casc->Agua2->transform()->position(), b = in->Agua2->transform()->position();
  EXPECT_NEAR(glm::distance(a, b), 0, 1e-3f);
  EXPECT_NEAR(a.x, 12.07f, 1e-3f);
  EXPECT_NEAR(a.y - geometry::rootY(0), -1.4f, 1e-3f);
}

// Tells apart two results of the cascade's probe: altura 0 with a piece beside it on its level, -1
// with nothing within reach. In the second round a probe that hit the channel's own colliders
// would wrongly report a closed way.
TEST_F(Geometry, AClosedNeighbourBlocksTheWayOutAndTheProbingPieceNever) {
  for (const char* neighbour : {"CanalRecto24", ""}) {
    SCOPED_TRACE(neighbour);
    TearDown();
    SetUp();
    put("Hierba1_3Azul", -20, 0);
    put("CanalRecto13", 0, 0);
    if (*neighbour) put(neighbour, 20, 0);
    open();
    seconds(1.5f);
    auto* casc = child(piece(0, 0), "Cascada3")->getComponent<CascadaTest>();
    if (*neighbour) {
      EXPECT_EQ(casc->altura, 0);
      EXPECT_FALSE(casc->Agua2) << "its wall closes the way";
    } else {
      EXPECT_EQ(casc->altura, -1);
      EXPECT_TRUE(casc->Agua2) << "nothing of the channel itself blocks it";
      EXPECT_TRUE(casc->planoFin->activeSelf());
    }
  }
}

// For h = 3, blocks on levels 0 to 2 carry the fountain and the channel on level 3, and altura
// must be 3. The exit is compared in world space with the same point for each height, so an error
// that grows with the drop shows up.
TEST_F(Geometry, FallsOfEveryHeightLandInTheCentreOfThePieceBelow) {
  for (int h = 1; h <= 5; ++h) {
    SCOPED_TRACE(h);
    TearDown();
    SetUp();
    for (int l = 0; l < h; ++l) {
      put("BloqueFijo", -40, 0, l);
      put("BloqueFijo", -20, 0, l);
    }
    put("Hierba1_3Azul", -40, 0, h);
    put("CanalRecto13", -20, 0, h);
    put("CanalCentro3", 0, 0, 0);
    open();
    seconds(2.0f);
    auto* casc = child(piece(-20, 0, h), "Cascada3")->getComponent<CascadaTest>();
    EXPECT_EQ(casc->altura, h);
    ASSERT_TRUE(casc->esferaSalida->activeSelf());
    const Vec3 exit = casc->esferaSalida->transform()->position();
    EXPECT_NEAR(exit.x, 0, 1e-3f);
    EXPECT_NEAR(exit.y, geometry::rootY(0), 1e-3f);
    EXPECT_EQ(hayOrigen(piece(0, 0)), 5);
  }
}

TEST(GeometryValues, MasksAndLevelsAgree) {
  namespace wv = content::water_values;
  // Neither mask may include the layer the inlets are on, or rays cast with it would stop at these
  // trigger volumes.
  for (std::uint32_t m : {wv::mascaraSuelo(), wv::mascaraDefault()}) {
    EXPECT_EQ(m & layers::bit(layers::kIgnoreRaycast), 0u);
    EXPECT_EQ(m & layers::bit(layers::kObjeto), 0u);
  }
  EXPECT_GT(wv::kEspera, 1.0f / 60.0f) << "a loop must not refill itself within a frame";
  // Drop heights must add up to the next level's root: for k = 0, the root of level 0 plus both
  // offsets is the root of level 1. A small error would build up in a stack.
  for (int k = 0; k < 5; ++k)
    EXPECT_FLOAT_EQ(geometry::rootY(k) + geometry::kDropSurfaceAbove + geometry::kDropPointAbove,
                    geometry::rootY(k + 1));
  EXPECT_LT(geometry::kOutletOut - geometry::kInletTriggerOffset, geometry::kCell);
  EXPECT_GT(geometry::kOutletOut - geometry::kInletTriggerOffset,
            geometry::kOutletRadius + geometry::kInletTriggerRadius);
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

// The L of three crosses gives one pair of neighbours along x and one along z.
TEST_F(Geometry, NeighboursInletsNeverTouchEachOther) {
  put("CanalCruz", 0, 0);
  put("CanalCruz", 20, 0);
  put("CanalCruz", 0, 20);
  open();
  frames(2);
  for (auto [x, z] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {0.f, 20.f}})
    for (int k = 1; k <= 4; ++k) {  // a cross has no centre inlet
      engine::GameObject* in = child(piece(x, z), "origen" + std::to_string(k));
      ASSERT_NE(in, nullptr);
      auto* c = in->getComponent<engine::SphereCollider>();
      const auto hits = e().overlapSphere(c->worldCenter(), c->radius(), layers::bit(layers::kIgnoreRaycast));
      // An inlet finds itself in its own query, so one hit means it touches no other.
      ASSERT_EQ(hits.size(), 1u) << "inlet " << k << " of " << x << "," << z << " touches another inlet";
    }
}

}  // namespace
}  // namespace fontanal::testing
