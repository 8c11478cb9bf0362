// Piece configuration on boards built by the real builder.
#include <gtest/gtest.h>

#include "content/templates/palette.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/render/mesh_renderer.h"
#include "pieces/config_suelo.h"
#include "pieces/control_fijo.h"
#include "pieces/control_pieza.h"
#include "pieces/control_pieza_c.h"
#include "pieces/control_pieza_fuente.h"
#include "water/fuente_cubeta_b.h"
#include "water/fuente_test3.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using Configuration = WaterBoard;
using engine::GameObject;
using engine::Vec3;
namespace layers = engine::layers;

engine::Material* materialOf(const engine::Ref<GameObject>& o) {
  auto* r = o ? o->getComponent<engine::MeshRenderer>() : nullptr;
  return r ? r->material() : nullptr;
}

std::vector<GameObject*> plantsOf(GameObject* p, const std::string& kind) {
  std::vector<GameObject*> out;
  for (engine::Transform* t : p->transform()->children())
    if (t->gameObject()->name() == kind) out.push_back(t->gameObject());
  return out;
}

TEST_F(Configuration, FixedAndTexturedChannels) {
  put("CanalRecto13", -20, 0, 0, "Y");
  put("CanalRecto13", 0, 0, 0, "A");
  open();
  frames(2);  // the builder starts, then its pieces
  auto* fixed = piece(-20, 0)->getComponent<ControlPieza>();
  auto* movable = piece(0, 0)->getComponent<ControlPieza>();
  EXPECT_EQ(materialOf(fixed->objeto), fixed->materialFijo.get());
  EXPECT_EQ(fixed->objeto->layer(), layers::kDefault) << "cannot be grabbed";
  EXPECT_EQ(materialOf(movable->objeto), movable->materialTextura[2].get());
  EXPECT_EQ(movable->objeto->layer(), layers::kBloque) << "still a handle";
}

TEST_F(Configuration, PlantsOnlyOnFixedChannelsWithTheLowPieceRule) {
  put("CanalRecto13", -20, 0, 0, "4");  // fixed, plants
  put("BloqueCanal13", 0, 0, 0, "4");   // fixed "Bloque" channel, low
  put("BloqueFijo", 20, 0, 0);
  put("BloqueCanal13", 20, 0, 1, "4");  // the same one level up
  open();
  frames(2);  // the builder starts, then its pieces
  // Not fixed with plants: none. (A template with plants loaded with "A".)
  GameObject* loose = e().instantiate("CanalRecto13", Vec3(-20, geometry::rootY(0), 20));
  auto* lc = loose->getComponent<ControlPieza>();
  PieceFlags f;
  f.esTextura4 = true;
  f.esTextura2 = true;
  lc->setFlags(f);
  frames(1);
  EXPECT_TRUE(plantsOf(loose, "fx.PlantaLado").empty());
  EXPECT_TRUE(plantsOf(loose, "fx.PlantaOrigen").empty());

  // A plain channel: plain-side plants on its closed sides 2 and 4, none at its inlets, no top.
  EXPECT_EQ(plantsOf(piece(-20, 0), "fx.PlantaLado").size(), 2u);
  EXPECT_TRUE(plantsOf(piece(-20, 0), "fx.PlantaOrigen").empty());
  EXPECT_TRUE(plantsOf(piece(-20, 0), "fx.PlantaArriba").empty());

  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    GameObject* p = piece(level == 0 ? 0.f : 20.f, 0, level);
    ASSERT_NE(p, nullptr);
    const auto inletSide = plantsOf(p, "fx.PlantaOrigen");
    const auto plain = plantsOf(p, "fx.PlantaLado");
    ASSERT_EQ(inletSide.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plantsOf(p, "fx.PlantaArriba").size(), 1u);
    const float y = level == 0 ? -0.06f : -0.66f;
    const Vec3 s = level == 0 ? Vec3(1, 0.8f, 1) : Vec3(1, 2, 1);
    for (GameObject* g : inletSide) {
      EXPECT_NEAR(std::abs(g->transform()->localPosition().x), 1.01f, 1e-5f) << "on sides 1 and 3";
      EXPECT_NEAR(g->transform()->localPosition().y, y, 1e-5f);
      EXPECT_NEAR(g->transform()->localScale().y, s.y, 1e-5f);
    }
    for (GameObject* g : plain) EXPECT_NEAR(std::abs(g->transform()->localPosition().z), 1.01f, 1e-5f);
  }
}

TEST_F(Configuration, ColouredPiecesAreNeverHandlesAndTheirColourReachesTheInlets) {
  put("CuFuenteT3Col2", 0, 0, 0, "N");
  put("CuFuenteT2Col4", 20, 0, 0, "4");
  open();
  frames(2);  // the builder starts, then its pieces
  for (float x : {0.f, 20.f}) {
    auto* c = piece(x, 0)->getComponent<ControlPiezaC>();
    EXPECT_EQ(c->objeto->tag(), "Map");
    EXPECT_EQ(c->objeto->layer(), layers::kSuelo1) << "a drop surface that refuses drops";
  }
  auto* c = piece(0, 0)->getComponent<ControlPiezaC>();
  EXPECT_EQ(c->color, 2);
  EXPECT_EQ(materialOf(c->circulo), c->materialK[2].get()) << "the ring shows the colour";
  for (int k = 1; k <= 5; ++k) {
    auto* in = inlet<FuenteTest3>(piece(0, 0), k);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->colorCubeta, 2) << "inlet " << k;
    EXPECT_EQ(in->tipoPieza, 3);
    EXPECT_TRUE(in->wired());
  }
  // The colour rule at work: blue refused, green taken.
  e().instantiate("Hierba1_3Azul", Vec3(-20, geometry::rootY(0), 0));
  seconds(1);
  EXPECT_EQ(hayOrigen(piece(0, 0)), 0);
  e().destroy(piece(-20, 0));
  e().instantiate("Hierba1_4Verde", Vec3(0, geometry::rootY(0), 20));
  seconds(1);
  EXPECT_EQ(hayOrigen(piece(0, 0)), 2);
  EXPECT_EQ(shared::ControladorJuego::numFuentes, 1);
  EXPECT_TRUE(inlet<FuenteTest3>(piece(0, 0), 2)->Agua7) << "a kind 3 target shows its jet";
}

TEST_F(Configuration, PillarBlocksChangeAllPillarsOnlyWhenFixed) {
  put("BloquePilars", 0, 0, 0, "Y");
  put("BloquePilars", 20, 0, 0, "N");
  open();
  frames(2);  // the builder starts, then its pieces
  auto* fixed = piece(0, 0)->getComponent<ControlFijo>();
  auto* loose = piece(20, 0)->getComponent<ControlFijo>();
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(materialOf(fixed->pilar[k]), fixed->materialFijo.get());
    EXPECT_NE(materialOf(loose->pilar[k]), loose->materialFijo.get());
  }
  EXPECT_EQ(fixed->objeto->layer(), layers::kDefault);
  EXPECT_EQ(loose->objeto->layer(), layers::kBloque) << "a loose block can be dragged";
}

TEST_F(Configuration, WaterControlsAreClonedAtTheOriginAtTheirScale) {
  put("CanalRecto13", 0, 0);
  put("Hierba1_3Azul", 20, 0);
  open();
  frames(2);  // the builder starts, then its pieces
  auto* ch = piece(0, 0)->getComponent<ControlPieza>();
  ASSERT_TRUE(ch->Agua);
  EXPECT_EQ(ch->Agua->transform()->parent(), piece(0, 0)->transform());
  EXPECT_EQ(ch->Agua->transform()->localPosition(), Vec3(0));
  EXPECT_NEAR(ch->Agua->transform()->localScale().x, 0.1f, 1e-6f);
  EXPECT_NEAR(ch->Agua->transform()->lossyScale().x, 1.0f, 1e-5f);
  auto* f = piece(20, 0)->getComponent<ControlPiezaFuente>();
  EXPECT_NEAR(f->Agua->transform()->localScale().x, 1.0f, 1e-6f);
  EXPECT_EQ(f->objetoCollider->tag(), "Map");
}

TEST_F(Configuration, DesignerScenesChangeNoTagOrLayer) {
  shared::UIManagerSelScript::var_design = 1;
  put("CuFuenteT3Col1", 0, 0);
  put("CanalRecto13", 20, 0, 0, "Y");
  put("CubFuenteG1Col1", -20, 0);
  open();
  frames(2);  // the builder starts, then its pieces
  EXPECT_EQ(piece(0, 0)->getComponent<ControlPiezaC>()->objeto->layer(), layers::kDefault);
  EXPECT_EQ(piece(0, 0)->getComponent<ControlPiezaC>()->objeto->tag(), "Untagged");
  EXPECT_EQ(piece(20, 0)->getComponent<ControlPieza>()->objeto->layer(), layers::kBloque);
  EXPECT_EQ(child(piece(-20, 0), "objeto")->tag(), "Untagged");
}

TEST(ConfigSuelo, FloorMaterialByPart) {
  struct Row {
    int parte;
    int material;  // 0: the floor's own
  };
  for (Row r : {Row{1, 1}, Row{9, 1}, Row{11, 1}, Row{2, 2}, Row{4, 2}, Row{10, 2}, Row{3, 3}, Row{8, 3}, Row{5, 0},
                Row{6, 0}, Row{7, 0}}) {
    SCOPED_TRACE(r.parte);
    engine::Engine e;
    shared::UIManagerSelScript0::parte = r.parte;
    auto own = std::make_shared<engine::Material>("own");
    std::shared_ptr<engine::Material> m[4] = {own, std::make_shared<engine::Material>("1"),
                                              std::make_shared<engine::Material>("2"),
                                              std::make_shared<engine::Material>("3")};
    // The floor is built inside a template clone, so the fields are set before its creation step.
    e.registerTemplate("suelo", [&](engine::Engine& en) {
      GameObject* g = en.createObject("suelo");
      g->addComponent<engine::MeshRenderer>(nullptr, own);
      auto* c = g->addComponent<ConfigSuelo>();
      c->material1 = m[1];
      c->material2 = m[2];
      c->material3 = m[3];
      return g;
    });
    GameObject* g = e.instantiate("suelo");
    EXPECT_EQ(g->getComponent<engine::MeshRenderer>()->sharedMaterial(), m[r.material]);
  }
  shared::UIManagerSelScript0::parte = 0;
}

}  // namespace
}  // namespace fontanal::testing

#include "pieces/cambia_mascara.h"
#include "pieces/control_pieza_cubeta_b.h"
#include "pieces/control_pieza_pfuente.h"

namespace fontanal::testing {
namespace {

TEST_F(Configuration, FountainsBricksStoneFountainsAndPools) {
  put("LadrilloFuente_2Azul", -40, 0, 0, "4");
  put("Bloque1_3Verde", -20, 0, 0, "4");
  put("LadrilloLateral2", 0, 0, 0, "4");
  put("PiedraFuente5", 20, 0, 0, "Y");
  put("CubFuenteG1Col2", 40, 0, 0);
  open();
  frames(2);
  // A brick fountain's single plant turns toward its pouring side 2.
  auto single = plantsOf(piece(-40, 0), "fx.PlantaUnica");
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NEAR(engine::wrapDegrees(single[0]->transform()->localEulerAngles().y), 270, 1e-3f);
  auto* brickFountain = piece(-40, 0)->getComponent<ControlPiezaFuente>();
  // Code "4" fixes and sets texture 2: the later flag wins.
  EXPECT_EQ(materialOf(brickFountain->objetoRenderer), brickFountain->materialTextura[2].get());
  EXPECT_EQ(brickFountain->objetoCollider->layer(), layers::kDefault);
  // A block fountain: the inlet-side plant on its pouring side, plain ones elsewhere, and a top.
  EXPECT_EQ(plantsOf(piece(-20, 0), "fx.PlantaOrigen").size(), 1u);
  EXPECT_EQ(plantsOf(piece(-20, 0), "fx.PlantaLado").size(), 3u);
  EXPECT_EQ(plantsOf(piece(-20, 0), "fx.PlantaArriba").size(), 1u);
  for (GameObject* g : plantsOf(piece(-20, 0), "fx.PlantaLado"))
    EXPECT_NEAR(g->transform()->localPosition().y, -0.66f, 1e-5f);
  // A side brick: a drop surface that refuses drops, its plant turned 90 for "LadrilloLateral2".
  auto* brick = piece(0, 0)->getComponent<cambiaMascara>();
  EXPECT_EQ(brick->objetoCollider->tag(), "Map");
  EXPECT_EQ(brick->objetoCollider->layer(), layers::kSuelo1);
  auto bush = plantsOf(piece(0, 0), "fx.PlantaLateral");
  ASSERT_EQ(bush.size(), 1u);
  EXPECT_NEAR(bush[0]->transform()->localEulerAngles().y, 90, 1e-3f);
  EXPECT_NEAR(bush[0]->transform()->localScale().x, 10, 1e-5f);
  // A fixed stone fountain: layer 0, fixed material.
  auto* stone = piece(20, 0)->getComponent<ControlPiezaPfuente>();
  EXPECT_EQ(stone->objeto->layer(), layers::kDefault);
  EXPECT_EQ(materialOf(stone->objeto), stone->materialFijo.get());
  // A pool: its body a refusing drop surface from its creation step, colour handed to the inlets.
  auto* pool = piece(40, 0)->getComponent<ControlPiezaCubetaB>();
  EXPECT_EQ(pool->objeto->tag(), "Map");
  EXPECT_EQ(pool->objeto->layer(), layers::kSuelo1);
  EXPECT_EQ(inlet<FuenteCubetaB>(piece(40, 0), 3)->colorCubeta, 2);
}

}  // namespace
}  // namespace fontanal::testing
