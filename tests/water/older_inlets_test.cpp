// The older inlets on real boards: the deferred second inlet, the oldest
// members' sideways move of their outlets, the colour rules and materials.
#include <gtest/gtest.h>

#include "content/templates/water_values.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/cascada_test.h"
#include "water/cascada_test1.h"
#include "water/fuente_cubeta.h"
#include "water/fuente_cubeta2.h"
#include "water/fuente_cubeta_a.h"
#include "water/fuente_salida.h"
#include "water/fuente_test.h"
#include "water/fuente_test1.h"
#include "water/fuente_test2.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using engine::GameObject;
using engine::Vec3;
namespace wv = content::water_values;

// Plays boards built from older piece names and checks which outlets open, when they open, and
// with which tag and material. Each test places pieces with put, calls open, lets time pass with
// seconds or frames, and then reads hayOrigen, the outlet objects and the inlet components. Pieces
// stand on a grid 20 apart, so an outlet at side 3 of one piece reaches side 1 of the next piece
// along x. The helpers look up active children, make loose water and read materials, while the
// board itself comes from WaterBoard.
class OlderInlets : public WaterBoard {
 protected:
  // Null means either that the child is missing or that it is off, itself or through a parent. For
  // that reason each test that expects null has first seen the same name switched on.
  static GameObject* on(GameObject* p, const std::string& name) {
    GameObject* g = child(p, name);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  // The sphere is a trigger on the kObjeto layer, so moving it into and out of an inlet stands in
  // for a neighbour's outlet. The tag decides its colour.
  GameObject* water(const Vec3& at, const std::string& tag) {
    GameObject* w = e().createObject("agua");
    w->setLayer(engine::layers::kObjeto);
    w->setTag(tag);
    auto* s = w->addComponent<engine::SphereCollider>();
    s->setRadius(1.0f);
    s->setTrigger(true);
    w->transform()->setPosition(at);
    return w;
  }
  static engine::Material* materialOf(GameObject* g) {
    auto* r = g ? g->getComponent<engine::MeshRenderer>() : nullptr;
    return r ? r->material() : nullptr;
  }
};

// Fed at side 1, passing on to a plain channel at side 3; the feed goes.
TEST_F(OlderInlets, TheOldestMoveTheirOutletsAsideAtOnceSoTheNeighbourLetsGoAndSwitchThemOffASecondLater) {
  for (const char* name : {"CanalAntiguo13", "CanalSalida13"}) {
    SCOPED_TRACE(name);
    // The fixture has already set up the board for the first name, so only the second pass needs a
    // fresh one.
    if (std::string(name) != "CanalAntiguo13") {
      TearDown();
      SetUp();
    }
    put("Hierba1_3Azul", -20, 0);
    put(name, 0, 0);
    put("CanalRecto13", 20, 0);
    open();
    seconds(wv::kEspera + 0.2f);
    GameObject* old = piece(0, 0);
    GameObject* next = piece(20, 0);
    GameObject* out3 = on(old, "esfera3");
    ASSERT_NE(out3, nullptr);
    // x = 12 is 8 short of the neighbour's centre at 20, close enough to its side 1 to feed it.
    EXPECT_NEAR(out3->transform()->position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(out3->transform()->position().z, 0.0f, 1e-4f);
    // The neighbour gets a delay of its own, counted after the first piece has opened.
    seconds(wv::kEspera + 0.2f);
    ASSERT_EQ(hayOrigen(next), 1) << "the neighbour takes the water";
    // The two kinds are told apart by the component on their inlet. With FuenteSalida the loss of
    // water is read from the "Fuente" object, otherwise from hayOrigen.
    const bool salida = child(old, "origen1")->getComponent<FuenteSalida>() != nullptr;
    if (salida) {
      EXPECT_NE(on(old, "Fuente"), nullptr);
    }
    // The fountain is carried off: a trigger exit at the inlet.
    piece(-20, 0)->transform()->setPosition(Vec3(-20, geometry::rootY(0), 200));
    frames(1);
    ASSERT_NE(on(old, "esfera3"), nullptr) << "still on, but moved aside";
    // The outlet is still active and has only shifted by 3 in z. The neighbour must therefore let
    // go because the sphere left it, not because the sphere was switched off.
    EXPECT_NEAR(out3->transform()->position().z, -3.0f, 1e-4f);
    if (salida) {
      EXPECT_EQ(on(old, "Fuente"), nullptr);
    } else {
      EXPECT_EQ(hayOrigen(old), 0);
    }
    frames(2);
    EXPECT_EQ(hayOrigen(next), 0) << "the move alone empties the neighbour";
    // Three frames and 0.8 s after the feed left, the one-second wait is still running. The next
    // 0.3 s takes the total past 1.1 s, so the outlet must then be off.
    seconds(0.8f);
    EXPECT_NE(on(old, "esfera3"), nullptr);
    seconds(0.3f);
    EXPECT_EQ(on(old, "esfera3"), nullptr) << "switched off a second after leaving";
  }
}

TEST_F(OlderInlets, ASecondFedInletWaitsAndFillsOnTheFrameAfterTheFirstLeavesKeepingItsOutlets) {
  put("Hierba1_3Azul", -20, 0);  // feeds side 1
  put("Hierba1_4Verde", 0, 20);  // feeds side 2
  put("CanalViejoCruz", 0, 0);
  open();
  seconds(0.2f);
  GameObject* cross = piece(0, 0);
  const int first = hayOrigen(cross);
  ASSERT_TRUE(first == 1 || first == 2);
  // Either inlet may win the first fill, so the test accepts both and derives the other: 3 - 1 = 2
  // and 3 - 2 = 1.
  const int second = 3 - first;
  auto* a = inlet<FuenteTest2>(cross, first);
  auto* b = inlet<FuenteTest2>(cross, second);
  // triggered records that water is present at the inlet, while Agua1 appears only once that inlet
  // has filled the piece. Between the two, activarDiferido holds the request.
  EXPECT_TRUE(b->triggered);
  EXPECT_TRUE(b->activarDiferido) << "the piece has a source: the second waits";
  EXPECT_FALSE(b->Agua1);
  seconds(wv::kEspera);
  GameObject* out3 = on(cross, "esfera3");
  ASSERT_NE(out3, nullptr);
  // The outlet carries the tag of the inlet that filled the piece. The same check against b
  // further down shows that the colour changed hands too.
  EXPECT_EQ(out3->tag(), a->tagName);
  // The first inlet's water is switched off upstream.
  a->otherObject.get()->setActive(false);
  frames(1);
  EXPECT_FALSE(a->triggered);
  EXPECT_EQ(on(cross, "esfera3"), nullptr) << "the younger members close at once";
  // Two results are allowed here: the second inlet has already taken over in this frame, or the
  // piece is empty for one frame with the request still held.
  if (hayOrigen(cross) != second) {
    EXPECT_EQ(hayOrigen(cross), 0);
    EXPECT_TRUE(b->activarDiferido);
    frames(1);
  }
  EXPECT_EQ(hayOrigen(cross), second);
  EXPECT_FALSE(b->activarDiferido);
  EXPECT_TRUE(b->Agua1);
  // Refilling starts the opening delay again, so the outlets need another full wait.
  seconds(wv::kEspera + 0.1f);
  ASSERT_NE(on(cross, "esfera3"), nullptr);
  EXPECT_EQ(on(cross, "esfera3")->tag(), b->tagName);
  // The first inlet's late switch-off leaves the refilled piece's outlets alone.
  seconds(1.0f);
  EXPECT_NE(on(cross, "esfera3"), nullptr);
}

TEST_F(OlderInlets, AColouredOlderPoolIgnoresAnotherColourEntirely) {
  put("Hierba1_3Verde", -20, 0);
  put("PilaViejaA2", 0, 0);
  put("PilaViejaA1", 40, 0);
  open();
  seconds(wv::kEspera + 0.2f);
  GameObject* green = piece(0, 0);
  GameObject* blue = piece(40, 0);
  auto* in = inlet<FuenteCubetaA>(green, 1);
  ASSERT_EQ(hayOrigen(green), 1);
  EXPECT_TRUE(in->Agua2) << "the pool's fountain";
  GameObject* out3 = on(green, "esfera3");
  ASSERT_NE(out3, nullptr);
  EXPECT_EQ(materialOf(out3), in->materialRojo.get()) << "colour 2's sphere material";
  EXPECT_NE(on(green, "esferaCascada3"), nullptr) << "this member switches the cascade spheres on";
  // The green pool's outlet runs into the blue pool's side 1: nothing at all.
  auto* other = inlet<FuenteCubetaA>(blue, 1);
  EXPECT_EQ(hayOrigen(blue), 0);
  // Refused water leaves no mark on the inlet: not even ontrigger0 is set, so no later event can
  // act on it.
  EXPECT_FALSE(other->ontrigger0);
  EXPECT_FALSE(other->triggered);
  // Blue water entering and leaving the fed green pool's inlet changes nothing.
  GameObject* w = water(Vec3(-8, geometry::rootY(0), 0), "color1");
  // Two frames at each place let both the enter and the exit reach the inlet.
  frames(2);
  w->transform()->setPosition(Vec3(-8, geometry::rootY(0), 50));
  frames(2);
  // An exit handled without comparing colours would clear these flags and drain a pool whose own
  // water is still there.
  EXPECT_TRUE(in->ontrigger0);
  EXPECT_TRUE(in->activar);
  EXPECT_EQ(hayOrigen(green), 1);
  EXPECT_NE(on(green, "esfera3"), nullptr);
}

// Two-colour members: any tag but "color1" is colour 2.
TEST_F(OlderInlets, TheOldestPoolGivesColour2ToItsCascadesAndTheRedMaterialToItsOutlets) {
  put("Hierba1_3Verde", -20, 0);
  put("PilaVieja13", 0, 0);
  open();
  seconds(wv::kEspera + 0.2f);
  GameObject* pool = piece(0, 0);
  auto* in = inlet<FuenteCubeta>(pool, 1);
  EXPECT_EQ(in->color, 2);
  EXPECT_TRUE(in->Agua1);
  EXPECT_TRUE(in->Agua2);
  GameObject* out3 = on(pool, "esfera3");
  ASSERT_NE(out3, nullptr);
  EXPECT_EQ(out3->tag(), "color2");
  EXPECT_EQ(materialOf(out3), in->materialRojo.get());
  // The cascade receives the colour as a number, the outlet sphere as a tag, so both are checked.
  EXPECT_EQ(child(pool, "Cascada3")->getComponent<CascadaTest>()->color, 2);
  EXPECT_EQ(in->colourOf("color4"), 2);
  EXPECT_EQ(in->colourOf("color1"), 1);
}

TEST_F(OlderInlets, TheSpoutPoolRaisesItsSpoutInTheWatersColourAndLowersItWhenTheWaterGoes) {
  put("Hierba1_3Verde", -20, 0);
  put("PilaSurtidor", 0, 0);
  open();
  seconds(wv::kEspera + 0.2f);
  GameObject* pool = piece(0, 0);
  auto* spout = child(pool, "Fuente1")->getComponent<CascadaTest1>();
  EXPECT_EQ(hayOrigen(pool), 1);
  // The pool drives its spout through activa and color. The surtidor reference shows whether a
  // spout object is standing.
  EXPECT_EQ(spout->activa, 1);
  EXPECT_EQ(spout->color, 2);
  EXPECT_TRUE(spout->surtidor);
  seconds(2);
  EXPECT_TRUE(spout->surtidor) << "still standing while fed";
  ASSERT_NE(on(pool, "esferaFuente1"), nullptr);
  EXPECT_EQ(on(pool, "esferaFuente1")->tag(), "color2");
  piece(-20, 0)->transform()->setPosition(Vec3(-20, geometry::rootY(0), 200));
  // The loss has to pass from the inlet to the pool and on to the spout and its sphere, hence more
  // than one frame.
  frames(3);
  EXPECT_EQ(hayOrigen(pool), 0);
  EXPECT_EQ(spout->activa, 0);
  EXPECT_FALSE(spout->surtidor);
  EXPECT_EQ(on(pool, "esferaFuente1"), nullptr);
}

}  // namespace
}  // namespace fontanal::testing
