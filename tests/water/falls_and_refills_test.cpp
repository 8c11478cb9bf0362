// Falls, refills from a second inlet, junctions and the loop guard.
#include <gtest/gtest.h>

#include "content/templates/template_kit.h"
#include "play/save_load_manager.h"
#include "water/cascada_test.h"
#include "water/cascada_test2.h"
#include "water/fuente_cubeta_b.h"
#include "water/fuente_test1.h"
#include "water/fuente_test3.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using Falls = WaterBoard;
using CJ = shared::ControladorJuego;
using engine::Vec3;

// Two fixed blocks lift the fountain to level 2 while the receiver stands on the ground, so altura
// is 2 - 0 = 2. The landing point is already set after two frames; the further second, 60 frames,
// gives the water time to arrive.
TEST_F(Falls, AFallOfHeightTwoLandsInACentreInlet) {
  put("BloqueFijo", -20, 0, 0);
  put("BloqueFijo", -20, 0, 1);
  put("Hierba1_3Azul", -20, 0, 2);
  put("CanalCentro3", 0, 0, 0);
  open();
  frames(2);
  auto* fall = child(piece(-20, 0, 2), "Cascada3")->getComponent<CascadaTest2>();
  EXPECT_EQ(fall->altura, 2);
  ASSERT_TRUE(fall->cascada) << "falling water built";
  // The exit sphere shows when the fall is complete, at the neighbour's centre.
  const Vec3 exit = fall->esferaSalida->transform()->position();
  EXPECT_NEAR(exit.x, 0, 0.01f);
  EXPECT_NEAR(exit.y, geometry::rootY(0), 0.01f);
  seconds(1.0f);
  EXPECT_TRUE(fall->esferaSalida->activeSelf());
  EXPECT_EQ(hayOrigen(piece(0, 0)), 5) << "fed through its centre inlet";
  EXPECT_FALSE(fall->esferaFiltrante->activeSelf()) << "a piece with a centre inlet gets no filtering sphere";
}

TEST_F(Falls, AFallOntoAClosedTopShowsTheFilteringSphere) {
  put("BloqueFijo", -20, 0, 0);
  put("BloqueFijo", -20, 0, 1);
  put("Hierba1_3Azul", -20, 0, 2);
  put("CanalRecto24", 0, 0, 0);  // no centre inlet: its centre object is "Map1"
  open();
  frames(2);
  EXPECT_EQ(child(piece(0, 0), "esferaCentro")->tag(), "Map1");
  auto* fall = child(piece(-20, 0, 2), "Cascada3")->getComponent<CascadaTest2>();
  ASSERT_TRUE(fall->esferaFiltrante->activeSelf());
  // Read in the space of the sphere's parent, so the expected numbers hold wherever the fountain
  // stands on the board.
  const Vec3 f = fall->esferaFiltrante->transform()->localPosition();
  EXPECT_NEAR(f.x, 1.88f, 1e-4f);
  EXPECT_NEAR(f.y, -1.17f, 1e-4f);
}

// The stages are caught one by one: 36 frames for the channel to take water, 12 more for its
// cascade to build the fall, 66 more for the exit delay to pass and the pool to fill. Changing a
// delay in the cascade shifts what these checks see.
TEST_F(Falls, AChannelsCascadeFallsAfterItsDelayAndFlashesItsEndPlaneWhenTheNeighbourGoes) {
  put("BloqueFijo", -40, 0, 0);
  put("Hierba1_3Azul", -40, 0, 1);
  put("BloqueFijo", -20, 0, 0);
  put("CanalRecto13", -20, 0, 1);
  put("CubFuenteG1Col1", 0, 0, 0);
  open();
  seconds(0.6f);
  engine::GameObject* ch = piece(-20, 0, 1);
  ASSERT_EQ(hayOrigen(ch), 1);
  auto* casc = child(ch, "Cascada3")->getComponent<CascadaTest>();
  seconds(0.2f);
  ASSERT_TRUE(casc->isActiveAndEnabled());
  EXPECT_EQ(casc->altura, 1);
  EXPECT_TRUE(casc->cascada);
  EXPECT_FALSE(casc->esferaSalida->activeSelf()) << "exit sphere waits for the exit delay";
  seconds(1.1f);
  EXPECT_TRUE(casc->esferaSalida->activeSelf());
  EXPECT_EQ(hayOrigen(piece(0, 0)), 5) << "the pool below takes the fall at its centre";
  EXPECT_EQ(CJ::numFuentes, 1);
  // The pool is taken away: nothing below within reach, the end plane stays.
  engine::GameObject* pool = piece(0, 0);
  // Destroying a full pool differs from drying it: a pool that loses its water counts down, a
  // destroyed one leaves numFuentes at 1. The cascade belongs to the channel, so casc stays valid
  // afterwards.
  e().destroy(pool);
  frames(3);
  EXPECT_EQ(casc->altura, -1);
  EXPECT_TRUE(casc->planoFin->activeSelf());
  // Beside an open neighbour on its own level the end plane goes out after three seconds, so 3.5 s
  // tells a plane that stays from one that only flashes.
  seconds(3.5f);
  EXPECT_TRUE(casc->planoFin->activeSelf()) << "over nothing the end plane stays";
  EXPECT_EQ(CJ::numFuentes, 1) << "a piece destroyed leaves the count alone";
}

// The pool's source goes 1, 9, 2 while the count goes 1, 0, 1. The 9 of a searching pool is gone
// one frame later, which is why the frames after the loss are run singly: two at once would show
// just the 2.
TEST_F(Falls, APoolRefillsFromItsSecondSideTheFrameAfterTheFirstGoes) {
  put("Hierba1_3Azul", -20, 0);
  put("CubFuenteG1Col1", 0, 0);
  open();
  seconds(1);
  engine::GameObject* pool = piece(0, 0);
  ASSERT_EQ(hayOrigen(pool), 1);
  ASSERT_EQ(CJ::numFuentes, 1);
  // Matching water arrives at side 2 and waits.
  e().instantiate("Hierba1_4Azul", Vec3(0, geometry::rootY(0), 20));
  seconds(0.5f);
  auto* side2 = inlet<FuenteCubetaB>(pool, 2);
  // This water stays where it is, so no fresh entry will announce it once side 1 is lost; the
  // refill depends on inlet 2 having noted it now.
  ASSERT_TRUE(side2->triggered);
  EXPECT_EQ(hayOrigen(pool), 1);
  EXPECT_FALSE(side2->Agua2) << "one fountain, one count";
  EXPECT_EQ(CJ::numFuentes, 1);
  // Side 1 goes (destroyed water counts as switched off).
  e().destroy(piece(-20, 0));
  frames(1);
  EXPECT_EQ(hayOrigen(pool), 9) << "the pool body searches on its next frame";
  EXPECT_EQ(CJ::numFuentes, 0);
  frames(1);
  EXPECT_EQ(hayOrigen(pool), 2);
  EXPECT_TRUE(side2->Agua2) << "a new fountain";
  EXPECT_EQ(CJ::numFuentes, 1) << "and a new count";
}

TEST_F(Falls, OtherColourAtAFillingPieceShowsTheJunctionLaterAtAFullOneAtOnce) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full" : "filling");
    // Googletest calls these two once per test, so the second round calls them itself to start
    // from an untouched board.
    TearDown();
    SetUp();
    put("Hierba1_3Azul", -20, 0);
    put("CuFuenteT2", 0, 0);  // colourless target: any colour enters
    open();
    frames(2);
    engine::GameObject* t = piece(0, 0);
    ASSERT_EQ(hayOrigen(t), 1);
    if (full) seconds(1.0f);
    e().instantiate("Hierba1_4Rojo", Vec3(0, geometry::rootY(0), 20));
    frames(3);  // the red fountain starts and its outlet enters side 2
    auto* side2 = inlet<FuenteTest3>(t, 2);
    ASSERT_TRUE(side2->triggered);
    EXPECT_EQ(hayOrigen(t), 1) << "no change of source";
    if (full) {
      ASSERT_TRUE(side2->Agua2);
      EXPECT_EQ(side2->Agua2->name(), "fx.Union.1") << "junction of the piece's colour";
    } else {
      EXPECT_FALSE(side2->Agua2);
      // The red water enters within the 3 frames already run. Adding 84 gives at most 87, under
      // the 90 frames of 1.5 s; the 9 after that pass the mark even if it entered on the third
      // frame.
      seconds(1.4f);
      EXPECT_FALSE(side2->Agua2) << "not before 1.5 s";
      seconds(0.15f);
      EXPECT_TRUE(side2->Agua2);
    }
  }
}

// Side 1 faces -x, 2 faces +z, 3 faces +x and 4 faces -z. The T takes the fountain at side 4, and
// its sides 2 and 3 close a ring through the three bends. With the fountain gone, ring pieces
// still have filled neighbours, so the ring must not go on feeding itself.
TEST_F(Falls, ALoopOfPiecesEmptiesWhenItsSourceGoes) {
  put("Hierba1_2Azul", 0, -20);
  put("CanalT234", 0, 0);
  put("CanalGiro12", 20, 0);
  put("CanalGiro41", 20, 20);
  put("CanalGiro34", 0, 20);
  open();
  seconds(3);
  for (auto [x, z] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {20.f, 20.f}, {0.f, 20.f}})
    ASSERT_NE(hayOrigen(piece(x, z)), 0) << x << "," << z;
  e().destroy(piece(0, -20));
  seconds(1);
  for (auto [x, z] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {20.f, 20.f}, {0.f, 20.f}})
    EXPECT_EQ(hayOrigen(piece(x, z)), 0) << x << "," << z;
}

// Covers both ways water can leave the centre: w1 stays active and is moved out of reach, w2 stays
// in place and is switched off. Each has to bring the source back to 0.
TEST_F(Falls, TheCentreInletWatchesLaterWaterAfterItsFirstLeft) {
  put("CanalCentro3", 0, 0);
  open();
  frames(2);
  engine::GameObject* p = piece(0, 0);
  const Vec3 centre = p->transform()->position();
  auto* w1 = content::kit::waterObject(e(), "w1", nullptr, centre, 1.0f);
  w1->setActive(true);
  frames(1);
  ASSERT_EQ(hayOrigen(p), 5);
  w1->transform()->setPosition(centre + Vec3(0, 30, 0));
  frames(1);
  ASSERT_EQ(hayOrigen(p), 0);
  auto* w2 = content::kit::waterObject(e(), "w2", nullptr, centre, 1.0f);
  w2->setActive(true);
  frames(1);
  ASSERT_EQ(hayOrigen(p), 5);
  // The inlet must now hold w2 and not the departed w1, or it would miss w2 being switched off
  // below.
  EXPECT_EQ(inlet<FuenteTest1>(p, 5)->otherObject.get(), w2);
  w2->setActive(false);
  frames(1);
  EXPECT_EQ(hayOrigen(p), 0) << "the second water switched off empties the piece";
}

TEST_F(Falls, AnOutletOpeningFromAnEarlierFillActsOnlyWhileStillTheSource) {
  put("CanalRecto13", 0, 0);
  open();
  frames(2);
  engine::GameObject* p = piece(0, 0);
  const Vec3 c = p->transform()->position();
  // Water at side 1, gone again, then at side 3 within espera.
  auto* w1 = content::kit::waterObject(e(), "w1", nullptr, c + Vec3(-8, 0, 0), 1.0f);
  w1->setActive(true);
  frames(1);
  ASSERT_EQ(hayOrigen(p), 1);
  w1->setActive(false);
  frames(1);
  auto* w3 = content::kit::waterObject(e(), "w3", nullptr, c + Vec3(8, 0, 0), 1.0f);
  w3->setActive(true);
  frames(1);
  ASSERT_EQ(hayOrigen(p), 3);
  // Side 1's old opening falls due first; inlet 3 is the source, so it opens nothing.
  auto* in1 = inlet<FuenteTest1>(p, 1);
  auto* in3 = inlet<FuenteTest1>(p, 3);
  // Three frames have passed since w1 was switched on; these 27 bring it to 30, half a second. The
  // 6 after them let the opening started by w3, two frames younger, fall due as well.
  seconds(0.5f - 3.0f / 60);
  EXPECT_FALSE(in1->esfera[3]->activeSelf());
  seconds(0.1f);
  // Each inlet has its own set of outlets, indexed by the side they pour from: water entering at
  // side 3 leaves through esfera[1] of inlet 3, not through anything held by inlet 1.
  EXPECT_TRUE(in3->esfera[1]->activeSelf()) << "the source's own opening";
  EXPECT_FALSE(in3->esfera[3]->activeSelf()) << "never toward the side the water came in";
}

// Two ways the count could reach -1: pieces going away after the count was already set to 0, and a
// pool emptying whose fill was left uncounted. Both must end at 0.
TEST_F(Falls, ARestartWhileTargetsAreFullNeverDrivesTheCountBelowZero) {
  put("Hierba1_3Azul", -20, 0);
  put("CubFuenteG1Col1", 0, 0);
  open();
  seconds(1);
  ASSERT_EQ(CJ::numFuentes, 1);
  // The board goes and the count is reset in the same frame (restart, solution swap).
  auto* builder = e().findObjectOfType<SaveLoadManager>();
  ASSERT_NE(builder, nullptr);
  builder->doBorradoPiezas();
  CJ::numFuentes = 0;
  frames(3);
  EXPECT_EQ(CJ::numFuentes, 0);
  // A fill made while counting was off is not counted down later.
  builder->doProcesoPiezas();
  // Counting goes off before the rebuilt board has run a frame and comes back on before the
  // fountain is destroyed, so the fill goes uncounted while the emptying happens with counting on.
  CJ::chequearFuentes = false;
  seconds(1);
  CJ::chequearFuentes = true;
  e().destroy(piece(-20, 0));
  frames(3);
  EXPECT_EQ(CJ::numFuentes, 0);
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

// At first the channel on level 1 pours onto the block on the ground, so altura is 1. The cross
// then takes the cell on top of that block, level with the channel, and altura becomes 0: water
// passes straight across and the fall has to be taken down.
TEST_F(Falls, APieceMovedBesideAFallTurnsItIntoAWayOutWithAThreeSecondEndPlane) {
  put("BloqueFijo", -40, 0, 0);
  put("Hierba1_3Azul", -40, 0, 1);
  put("BloqueFijo", -20, 0, 0);
  put("CanalRecto13", -20, 0, 1);
  put("BloqueFijo", 0, 0, 0);
  open();
  seconds(2);
  auto* casc = child(piece(-20, 0, 1), "Cascada3")->getComponent<CascadaTest>();
  ASSERT_EQ(casc->altura, 1);
  ASSERT_TRUE(casc->cascada);
  // A cross arrives beside the channel, at its level, open toward it.
  e().instantiate("CanalCruz", Vec3(0, geometry::rootY(1), 0));
  frames(2);
  EXPECT_EQ(casc->altura, 0);
  EXPECT_FALSE(casc->cascada) << "the fall is removed";
  EXPECT_TRUE(casc->Agua2) << "junction marker at the open way out";
  EXPECT_TRUE(casc->planoFin->activeSelf()) << "the end plane flashes";
  // 2 + 174 = 176 frames keep just under the 180 of three seconds; 12 more make 188 and pass it.
  seconds(2.9f);
  EXPECT_TRUE(casc->planoFin->activeSelf());
  seconds(0.2f);
  EXPECT_FALSE(casc->planoFin->activeSelf());
  EXPECT_TRUE(casc->plano->activeSelf());
  EXPECT_FALSE(casc->planoCurvo->activeSelf());
}

// The count goes up as soon as matching water enters, not once the piece is full, so water that
// leaves early has to take its count back.
TEST_F(Falls, WaterLeavingBeforeEsperaOpensNothingAndShowsNoFullWater) {
  put("CuFuenteT3Col1", 0, 0);
  open();
  frames(2);
  engine::GameObject* t = piece(0, 0);
  auto* w = content::kit::waterObject(e(), "w", nullptr, t->transform()->position() + Vec3(-8, 0, 0), 1.0f);
  w->setActive(true);
  frames(1);
  ASSERT_EQ(hayOrigen(t), 1);
  EXPECT_EQ(CJ::numFuentes, 1);
  seconds(0.2f);
  w->setActive(false);
  // Long enough for delayed steps begun by the short fill to fall due, so the checks below show
  // they were dropped and not merely late.
  seconds(1.5f);
  auto* in = inlet<FuenteTest3>(t, 1);
  EXPECT_EQ(hayOrigen(t), 0);
  EXPECT_FALSE(in->Agua4) << "no full water";
  EXPECT_FALSE(in->Agua7) << "the jet went with the water";
  for (int k : {2, 3, 4}) EXPECT_FALSE(in->esfActivada[k]) << "outlet " << k;
  EXPECT_EQ(CJ::numFuentes, 0);
}

// Here numOrigen5 rises to 2 for two waters at the centre, yet the source hangs on the first one:
// the second can go without effect.
TEST_F(Falls, AtTheCentreOnlyTheFirstWaterLeavingEmptiesThePiece) {
  put("CanalCentro3", 0, 0);
  open();
  frames(2);
  engine::GameObject* p = piece(0, 0);
  const Vec3 c = p->transform()->position();
  auto* first = content::kit::waterObject(e(), "first", nullptr, c, 1.0f);
  first->setActive(true);
  frames(1);
  // Half a unit off the centre is still inside the inlet, so both waters touch it at once.
  auto* second = content::kit::waterObject(e(), "second", nullptr, c + Vec3(0.5f, 0, 0), 1.0f);
  second->setActive(true);
  frames(1);
  auto* in = inlet<FuenteTest1>(p, 5);
  EXPECT_EQ(in->numOrigen5, 2);
  second->transform()->setPosition(c + Vec3(0, 40, 0));
  frames(2);
  EXPECT_EQ(hayOrigen(p), 5) << "the second leaving keeps the source";
  first->transform()->setPosition(c + Vec3(0, 40, 0));
  frames(1);
  EXPECT_EQ(hayOrigen(p), 0);
}

}  // namespace
}  // namespace fontanal::testing
