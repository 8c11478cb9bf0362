// The variants of cascades, spouts, bodies and pool inlets, each on real
// objects with real ground under them.
#include <gtest/gtest.h>

#include "content/templates/template_kit.h"
#include "content/templates/water_values.h"
#include "engine/collider.h"
#include "pieces/control_pieza_cubeta_b.h"
#include "water/aguas_control_b.h"
#include "water/cascada_salida.h"
#include "water/cascada_test.h"
#include "water/cascada_test1.h"
#include "water/cascada_test2.h"
#include "water/cascada_test3.h"
#include "water/cascada_test4.h"
#include "water/cascada_test_b.h"
#include "water/end_cascada.h"
#include "water/fuente_cubeta_c.h"
#include "water/fuente_test3.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using engine::GameObject;
using engine::Vec3;
namespace wv = content::water_values;
using CJ = shared::ControladorJuego;

// A cascade object of world scale 10 at a piece centre, its exit sphere, and
// a block of body size standing `drop` world units lower at `at`.
struct CascadeRig {
  // The engine owns every object made here. The two pointers only borrow from it and are valid no
  // longer than the rig.
  engine::Engine e;
  GameObject* cascade = nullptr;
  GameObject* exit = nullptr;
  CascadeRig() { content::registerTemplates(e); }
  template <class C>
  C* make(int side) {
    // Call make once per rig, as a second call would overwrite cascade and exit.
    cascade = e.createObject("Cascada");
    cascade->transform()->setPosition(Vec3(0, geometry::rootY(3), 0));
    // With scale 10, local numbers in the tests are tenths of world units: a local y of -1.6 is 16
    // units down.
    cascade->transform()->setLocalScale(Vec3(10));
    auto* c = cascade->addComponent<C>();
    // Only the given side is switched on, so a fall can come from no other flag.
    c->cascadaK[side] = true;
    c->mascaraSuelo = wv::mascaraSuelo();
    exit = content::kit::waterObject(e, "esferaCascada", cascade, Vec3(0), 0.1f);
    c->esferaSalida = exit;
    return c;
  }
  GameObject* ground(Vec3 at, float drop) {
    GameObject* g = e.createObject("suelo");
    // The drop is measured from centre to centre, and 8 units make one level: a drop of 16 should
    // read as altura 2. Pass `at` with y = 0, or its height is added to the level.
    g->transform()->setPosition(at + Vec3(0, geometry::rootY(3) - drop, 0));
    g->addComponent<engine::BoxCollider>()->setSize(Vec3(19, 7.6f, 19));
    return g;
  }
};

TEST(CascadeVariants, CascadaTestBShowsItsExitAtOnceAndRebuildsOnColour) {
  CascadeRig r;
  auto* c = r.make<CascadaTestB>(1);
  for (int col = 1; col <= 3; ++col) {
    // Short and long falls get different template names, so the name of the built object tells
    // which one was picked.
    c->plantillaCortaK[col] = engine::Template{content::kit::fx("CaidaCorta", col)};
    c->plantillaLargaK[col] = engine::Template{content::kit::fx("CaidaLarga", col)};
  }
  // Side 1 faces negative x, so the ground goes into the neighbour cell there.
  r.ground(Vec3(-20, 0, 0), 16);
  r.e.runFrames(2);
  EXPECT_EQ(c->altura, 2);
  ASSERT_TRUE(c->cascada);
  EXPECT_EQ(c->cascada->name(), "fx.CaidaCorta.1");
  EXPECT_TRUE(r.exit->activeSelf());
  // The exit sphere hangs at the level of the ground that was found, 1.6 * 10 = 16 below the
  // cascade.
  EXPECT_NEAR(r.exit->transform()->localPosition().y, -1.6f, 1e-5f);
  EXPECT_NEAR(c->cascada->transform()->localPosition().x, -1.73f, 1e-5f);
  // The colour is written straight to the field with no call to announce it, so the cascade has to
  // notice the change in its own frame step.
  c->color = 3;
  r.e.runFrames(2);
  EXPECT_EQ(c->cascada->name(), "fx.CaidaCorta.3");
  EXPECT_EQ(r.exit->tag(), "color3");
}

TEST(CascadeVariants, CascadaTest4ProbesTowardMinusZWhateverItsSide) {
  CascadeRig r;
  auto* c = r.make<CascadaTest4>(3);
  c->plantillaCascada = engine::Template{content::kit::fx("CaidaCorta", 1)};
  // The only ground lies toward negative z. A probe toward side 3, which is positive x, would find
  // nothing and build no fall.
  r.ground(Vec3(0, 0, -20), 16);
  r.e.runFrames(2);
  EXPECT_EQ(c->altura, 2);
  ASSERT_TRUE(c->cascada);
  const Vec3 p = c->cascada->transform()->localPosition();
  // The fall itself still hangs on side 3, at positive x. Only the probe ignores the side.
  EXPECT_NEAR(p.x, 3.13f, 1e-5f);
  EXPECT_NEAR(p.y, -1.57f, 1e-5f);
  EXPECT_NEAR(c->cascada->transform()->localScale().y, 0.22f, 1e-5f);
  EXPECT_TRUE(r.exit->activeSelf());
  // 2 * 10 = 20, so the exit sphere sits over the centre of the neighbouring cell.
  EXPECT_NEAR(r.exit->transform()->localPosition().x, 2, 1e-5f);
}

TEST(CascadeVariants, CascadaSalidaBuildsItsFixedFallOnce) {
  CascadeRig r;
  auto* c = r.make<CascadaSalida>(2);
  c->plantillaCascada = engine::Template{content::kit::fx("CaidaCorta", 2)};
  // No ground is placed on purpose: this fall has a fixed place and length and must appear without
  // any.
  r.e.runFrames(1);
  ASSERT_TRUE(c->cascada);
  GameObject* first = c->cascada.get();
  EXPECT_EQ(first->transform()->localPosition(), Vec3(2.19f, -1.76f, 3.13f));
  r.e.runFrames(3);
  // Comparing the object rather than its name catches a fall that is destroyed and rebuilt
  // identically each frame.
  EXPECT_EQ(c->cascada.get(), first) << "built once";
  EXPECT_NEAR(r.exit->transform()->localPosition().y, -1.6f, 1e-5f);
  EXPECT_TRUE(r.exit->activeSelf());
}

TEST(CascadeVariants, ColourChangesRebuildCascadaTestButNotCascadaTest2) {
  CascadeRig r;
  auto* t = r.make<CascadaTest>(1);
  for (int col = 1; col <= 4; ++col) t->plantillaCortaK[col] = engine::Template{content::kit::fx("CaidaCorta", col)};
  // A drop of 8 is one level, so altura must be 1.
  r.ground(Vec3(-20, 0, 0), 8);
  r.e.runFrames(2);
  ASSERT_EQ(t->altura, 1);
  EXPECT_EQ(t->cascada->name(), "fx.CaidaCorta.1");
  t->color = 2;
  r.e.runFrames(1);
  EXPECT_EQ(t->cascada->name(), "fx.CaidaCorta.2");

  CascadeRig r2;
  auto* t2 = r2.make<CascadaTest2>(1);
  for (int col = 1; col <= 4; ++col)
    for (int i = 0; i < 3; ++i) t2->plantillaCaidaK[col][i] = engine::Template{content::kit::fx("CaidaFuente1", col)};
  r2.ground(Vec3(-20, 0, 0), 8);
  r2.e.runFrames(2);
  ASSERT_TRUE(t2->cascada);
  GameObject* before = t2->cascada.get();
  t2->color = 2;
  r2.e.runFrames(2);
  // The same object must survive the colour change, so a rebuild with an equal name would fail
  // here.
  EXPECT_EQ(t2->cascada.get(), before);
  // Nothing below: CascadaTest reports -1, CascadaTest2 reports 0 and builds nothing.
  r2.e.destroy(r2.e.find("suelo"));
  // Removing the ground must also take down the fall that already stands, because the height is
  // probed again after the first build.
  r2.e.runFrames(2);
  EXPECT_EQ(t2->altura, 0);
  EXPECT_FALSE(t2->cascada);
}

TEST(CascadeVariants, EndCascadaShowsOnlyTheExitSpheresBesideTheFall) {
  engine::Engine e;
  GameObject* parent = e.createObject("Cascada");
  // The fall and the spheres are siblings, so the component has to go through its parent to find
  // them.
  GameObject* fall = e.createObject("caida", parent->transform());
  GameObject* a = e.createObject("esferaCascada3", parent->transform());
  // This name also starts with "esfera" but must stay off, so matching on that shorter prefix
  // would be too wide.
  GameObject* b = e.createObject("esferaFiltrante", parent->transform());
  a->setActive(false);
  b->setActive(false);
  auto* end = fall->addComponent<EndCascada>();
  EXPECT_TRUE(end->callOperation("activaEsferaSalida")) << "reachable by name";
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST(Spouts, CascadaTest1And3ShowASpoutWhileNothingStandsOnThePiece) {
  CascadeRig r;
  GameObject* g = r.e.createObject("surtidor");
  g->transform()->setPosition(Vec3(0, geometry::rootY(0), 0));
  auto* s1 = g->addComponent<CascadaTest1>();
  s1->mascaraSuelo = wv::mascaraSuelo();
  for (int c = 1; c <= 4; ++c) s1->plantillaSurtidorK[c] = engine::Template{content::kit::fx("Surtidor", c)};
  // 7 lies outside the four colours that have templates, which exercises the fallback.
  s1->color = 7;
  r.e.runFrames(1);
  // The templates and colour are already set, so only activa holds the spout back.
  EXPECT_FALSE(s1->surtidor) << "inactive";
  s1->activa = 1;
  r.e.runFrames(1);
  ASSERT_TRUE(s1->surtidor);
  EXPECT_EQ(s1->surtidor->name(), "fx.Surtidor.4") << "any other colour takes the fourth spout";
  EXPECT_NEAR(s1->surtidor->transform()->localPosition().y, 0.7f, 1e-5f);
  GameObject* above = r.e.createObject("encima");
  // A block one level up covers the piece, and the spout must go in the very next frame.
  above->transform()->setPosition(Vec3(0, geometry::rootY(1), 0));
  above->addComponent<engine::BoxCollider>()->setSize(Vec3(19, 7.6f, 19));
  r.e.runFrames(1);
  EXPECT_FALSE(s1->surtidor);

  GameObject* h = r.e.createObject("surtidor3");
  // x = 40 keeps this spout clear of the block above the first one, which reaches only 9.5 to each
  // side.
  h->transform()->setPosition(Vec3(40, geometry::rootY(0), 0));
  auto* s3 = h->addComponent<CascadaTest3>();
  s3->mascaraSuelo = wv::mascaraSuelo();
  for (int c = 1; c <= 4; ++c) s3->plantillaSurtidorK[c] = engine::Template{content::kit::fx("Surtidor", c)};
  s3->color = 4;
  s3->esferaSalida = content::kit::waterObject(r.e, "salida", h, Vec3(0), 1);
  // Nothing sets an activa here: this variant raises its spout without being switched on, and
  // shows and tags its exit sphere as well.
  r.e.runFrames(2);
  ASSERT_TRUE(s3->surtidor);
  EXPECT_EQ(s3->surtidor->name(), "fx.Surtidor.4");
  EXPECT_NEAR(s3->surtidor->transform()->localPosition().y, 1.2f, 1e-5f);
  EXPECT_TRUE(s3->esferaSalida->activeSelf());
  EXPECT_EQ(s3->esferaSalida->tag(), "color4");
}

using Bodies = WaterBoard;

TEST_F(Bodies, ASearchHandsThePieceToTheFirstSideWithWaterInItsColour) {
  put("Hierba1_3Azul", -20, 0);
  put("CanalCruz", 0, 0);
  open();
  seconds(0.5f);
  ASSERT_EQ(hayOrigen(piece(0, 0)), 1);
  // Red is added before green and reaches side 3, while green reaches side 2. If the first arrival
  // won, the result would be 3, so the expected 2 shows that the search goes by side number.
  e().instantiate("Hierba1_1Rojo", Vec3(20, geometry::rootY(0), 0));
  e().instantiate("Hierba1_4Verde", Vec3(0, geometry::rootY(0), 20));
  seconds(0.5f);
  e().destroy(piece(-20, 0));
  frames(1);
  EXPECT_EQ(hayOrigen(piece(0, 0)), 2) << "side 2 comes before side 3";
  // The colour must change together with the side, or the piece would pass on green water marked
  // as blue.
  EXPECT_EQ(body(piece(0, 0))->hayColor, "color2");
}

TEST_F(Bodies, APendingPoolSearchWithNoInletsEndsEmpty) {
  put("CubFuenteG1Col1", 0, 0);
  open();
  frames(2);
  auto* b = dynamic_cast<AguasControlB*>(body(piece(0, 0)));
  ASSERT_NE(b, nullptr);
  // With every inlet marked absent, the search that hayOrigen = 9 asks for has nothing to find. It
  // must end at 0 instead of staying pending.
  b->origen.fill(false);
  b->hayOrigen = 9;
  frames(1);
  EXPECT_EQ(b->hayOrigen, 0);
}

TEST_F(Bodies, ANoFountainPoolPassesWaterOnButNeverCounts) {
  put("Hierba1_3Azul", -20, 0);
  put("CubFuenteG2Col1", 20, 0);
  open();
  // Make the middle pool a kind 3 before its water control starts.
  GameObject* pool = e().instantiate("CubFuenteG1Col1", Vec3(0, geometry::rootY(0), 0));
  // The kind has to be set before the next frame runs, because the water control reads it when it
  // starts.
  pool->getComponent<ControlPiezaCubetaB>()->Agua->getComponent<WaterWiring>()->tipoFuente = 3;
  // Each round fills and then empties the last pool. A count that was not taken back would show up
  // as 2 in the second round.
  for (int round = 0; round < 3; ++round) {
    seconds(1.5f);
    ASSERT_EQ(hayOrigen(pool), 1);
    EXPECT_FALSE(inlet<FuenteCubetaB>(pool, 1)->Agua2) << "no fountain";
    EXPECT_EQ(hayOrigen(piece(20, 0)), 1) << "its outlets feed the next pool";
    EXPECT_EQ(CJ::numFuentes, 1) << "only the last pool counts";
    EXPECT_NEAR(inlet<FuenteCubetaB>(piece(20, 0), 1)->Agua2->transform()->localPosition().y, 15.5f, 1e-4f);
    // Switching off the parent of the outlets cuts the flow to the next pool while the middle pool
    // itself stays fed. The count must then fall to 0.
    child(pool, "esferas")->setActive(false);
    frames(3);
    EXPECT_EQ(CJ::numFuentes, 0);
    child(pool, "esferas")->setActive(true);
  }
}

TEST_F(Bodies, ThreeColourPoolsAlwaysShowAFountainAndCountAndKnowNoFourthColour) {
  put("Hierba1_3Azul", -20, 0);
  put("CubaFuente3Col1", 0, 0);
  put("Hierba1_1Rojo", 20, 0);
  open();
  seconds(1);
  GameObject* pool = piece(0, 0);
  // The lookup goes by the base inlet type, and the cast then proves that this pool carries the
  // three-colour variant.
  auto* side1 = dynamic_cast<FuenteCubetaC*>(inlet<FuenteCubetaB>(pool, 1));
  ASSERT_NE(side1, nullptr);
  EXPECT_EQ(hayOrigen(pool), 1);
  EXPECT_TRUE(side1->Agua2) << "a fountain although tipoFuente is 3";
  EXPECT_EQ(CJ::numFuentes, 1);
  auto* side3 = inlet<FuenteCubetaB>(pool, 3);
  // The red fountain pours on side 3, yet colorCubeta1 stays 0, so that inlet never offers its
  // water to the pool.
  EXPECT_EQ(side3->colorCubeta1, 0) << "\"color4\" is not recognised";
  e().destroy(piece(-20, 0));
  frames(2);
  // Red water still stands at side 3 when the blue feed goes, and the pool must empty rather than
  // switch to it.
  EXPECT_EQ(CJ::numFuentes, 0);
  // The pool's own colour belongs to the piece and outlasts the water.
  EXPECT_EQ(dynamic_cast<AguasControlB*>(body(pool))->colorCubeta, "color1");
}

// Names an earlier designer wrote with two colour marks still build one
// piece, in the colour of the last (highest) mark, as that designer showed it.
TEST_F(Bodies, NamesWithTwoColourMarksStillLoad) {
  struct Row {
    const char* piece;
    const char* fountain;
    bool fills;
  };
  for (Row r :
       {Row{"CubFuenteG1Col1Col1", "Hierba1_3Azul", true}, Row{"CubFuenteG1Col1Col2", "Hierba1_3Verde", true},
        Row{"CubFuenteG1Col1Col2", "Hierba1_3Azul", false}, Row{"CuFuenteT2Col1Col3", "Hierba1_3Violeta", true}}) {
    // The trace needs the fountain as well, since one piece name appears in two rows with opposite
    // results.
    SCOPED_TRACE(std::string(r.piece) + " " + r.fountain);
    TearDown();
    SetUp();
    put(r.fountain, -20, 0);
    put(r.piece, 0, 0);
    open();
    seconds(1.5f);
    // The two objects are the fountain and the piece. If each colour mark built its own piece,
    // there would be three.
    EXPECT_EQ(e().findObjectsWithTag("Pieza").size(), 2u) << "one piece for the name";
    EXPECT_EQ(CJ::requiredFuentes, 1);
    // "Col1Col2" counts with green and not with blue, which shows that the last mark decides.
    EXPECT_EQ(CJ::numFuentes, r.fills ? 1 : 0);
  }
}

TEST_F(Bodies, TheColourRuleOfColouredInlets) {
  struct Row {
    const char* piece;
    const char* fountain;
    bool enters;
  };
  // The name without a colour mark accepts green, while the same kind marked Col1 refuses it and
  // takes only blue.
  for (Row r : {Row{"CuFuenteT3Col1", "Hierba1_3Verde", false}, Row{"CuFuenteT3Col1", "Hierba1_3Azul", true},
                Row{"CuFuenteT3", "Hierba1_3Verde", true}, Row{"CuFuenteT6Col4", "Hierba1_3Rojo", true}}) {
    SCOPED_TRACE(std::string(r.piece) + " " + r.fountain);
    TearDown();
    SetUp();
    put(r.fountain, -20, 0);
    put(r.piece, 0, 0);
    open();
    seconds(1);
    EXPECT_EQ(hayOrigen(piece(0, 0)), r.enters ? 1 : 0);
    EXPECT_EQ(CJ::numFuentes, r.enters ? 1 : 0);
    auto* in = inlet<FuenteTest3>(piece(0, 0), 1);
    // This reads the outlet's own switch, so refused water must leave it off even though the
    // sphere touches the inlet.
    EXPECT_EQ(in->esfera[3]->activeSelf(), r.enters) << "outlets open only for accepted water";
  }
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

TEST(StoneFountain, ItsWaterControlRemovesOnlyTheInletsItLacks) {
  engine::Engine e;
  content::registerTemplates(e);
  GameObject* g = e.instantiate("fx.AguaControlPFuente");
  auto* w = g->getComponent<WaterWiring>();
  // Index 0 is not a side. Sides 1 and 3 are kept, so origen2 and origen4 must go.
  w->ori = {false, true, false, true, false, false, false};
  // The removal happens in the control's first frame, so ori must be set between instantiating and
  // running.
  e.runFrames(1);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(g->transform()->find("origen" + std::to_string(k)) != nullptr, k == 1 || k == 3) << k;
}

}  // namespace
}  // namespace fontanal::testing
