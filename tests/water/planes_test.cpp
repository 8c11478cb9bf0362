// The plain inlet's channel planes: side codes and the curved centre plane's table.
#include <gtest/gtest.h>

#include "content/templates/templates.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "water/agua_control.h"
#include "water/aguas_control.h"
#include "water/fuente_test1.h"
#include "water/scroll_test1.h"

namespace fontanal {
namespace {

using engine::Vec2;
using engine::Vec3;

// Checks how a plain inlet turns, scales and scrolls its channel planes for given side codes,
// without a board. PlaneRig instantiates the water control and hands out its inlets, whose codes,
// colour and triggered flag the tests set by hand. They call doTratarColores before
// doTratarDirecciones, because the first gives the curved plane its own material and the second
// changes that material's scale. Two further tests fix the angle rules behind the expected turns:
// how the engine reads angles back at x = -90, and how z is rounded to whole degrees.
struct PlaneRig {
  engine::Engine e;
  engine::GameObject* control;
  PlaneRig() {
    content::registerTemplates(e);
    control = e.instantiate("fx.AguaControlPlano");
    // No piece wires this control: keep it from removing the inlets it was not given.
    control->getComponent<AguaControl>()->setEnabled(false);
  }
  // k must name an inlet the template has, since the lookup is dereferenced without a check.
  FuenteTest1* inlet(int k) {
    return control->transform()->findDeep("origen" + std::to_string(k))->gameObject()->getComponent<FuenteTest1>();
  }
};

TEST(CurvedPlane, EngineRuleAtXMinus90IsDeterministic) {
  // At x = -90 only one turn about the vertical is defined: y reads 0, z takes it all.
  for (Vec3 in : {Vec3(-90, 180, 90), Vec3(-90, 0, -90), Vec3(-90, 180, -90), Vec3(-90, 37, 12)}) {
    // At this tilt y and z turn about the same axis, so many input pairs describe one rotation.
    // Reading back must settle on a single form, with x = -90 shown as 270.
    const Vec3 out = engine::quatToEuler(engine::eulerToQuat(in));
    EXPECT_NEAR(out.x, 270, 1e-3f);
    EXPECT_NEAR(out.y, 0, 1e-3f);
    // A second round trip must give the same z, otherwise a plane turned repeatedly would drift.
    const Vec3 back = engine::quatToEuler(engine::eulerToQuat(out));
    EXPECT_NEAR(back.z, out.z, 1e-3f);
  }
}

TEST(CurvedPlane, AllEightRowsOfTheTable) {
  struct Row {
    // code goes into dirPlanoCentro and inlet is the side the water enters. Each code has two
    // rows, and their wholeZ values lie 180 apart.
    int code, inlet;
    int wholeZ;  // the plane's whole-degree local z after its turn
    float speedX, offsetY;
    Vec2 scale;
  };
  // 0.5 matches no scale that the table writes, so the row for code 4, inlet 2 can only pass if
  // the scale was left alone.
  const Vec2 before(0.5f, 0.5f);  // the scale the plane had, to see "unchanged"
  const Row rows[] = {
      {2, 1, 0, 0.8f, 0, {1, 1}},       {2, 3, 180, -0.8f, 0.25f, {-1, -1}},
      {4, 2, 90, 0.8f, 0, before},      {4, 1, 270, -0.8f, 0.25f, {-1, -1}},
      {6, 3, 180, 0.8f, 0, {1, 1}},     {6, 1, 0, 0.8f, 0, {-1, -1}},  // z = 0: offset 0, speed 0.8
      {8, 1, 90, -0.8f, 0.25f, {1, 1}}, {8, 2, 270, 0.8f, 0.25f, {-1, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("code " + std::to_string(r.code) + " inlet " + std::to_string(r.inlet));
    PlaneRig rig;
    FuenteTest1* in = rig.inlet(r.inlet);
    in->dirPlanoCentro = r.code;
    in->color = 1;
    in->triggered = true;
    in->doTratarColores();  // gives the curved plane its own material
    engine::GameObject* plane = in->planoCentro1.get();
    auto* mat = plane->getComponent<engine::MeshRenderer>()->material();
    ASSERT_NE(mat, in->materialColorK_C[1].get()) << "a copy, not the shared material";
    mat->mainTextureScale = before;
    auto* s = plane->getComponent<scrollTest1>();
    // 0.7 is neither of the expected offsets, so even a row that expects 0 proves the value was
    // written.
    s->offsetInicialY = 0.7f;
    in->doTratarDirecciones();
    EXPECT_EQ(FuenteTest1::wholeDegreeZ(*plane->transform()), r.wholeZ);
    EXPECT_FLOAT_EQ(s->scrollSpeed_X, r.speedX);
    EXPECT_FLOAT_EQ(s->scrollSpeed_Y, 0);
    EXPECT_FLOAT_EQ(s->offsetInicialY, r.offsetY);
    EXPECT_EQ(mat->mainTextureScale, r.scale);
    EXPECT_TRUE(plane->activeSelf());
    EXPECT_FALSE(in->planoCentro->activeSelf()) << "the straight plane stays off";
  }
}

TEST(CurvedPlane, WholeDegreesWrapAndRoundHalvesToEven) {
  engine::Engine e;
  engine::GameObject* g = e.createObject("p");
  // 359.7 rounds to 360 and wraps to 0. The halves 89.5 and 90.5 both go to 90, the even
  // neighbour, where rounding halves up would give 91 for the second.
  for (auto [z, want] : {std::pair{359.7f, 0}, {0.4f, 0}, {89.5f, 90}, {90.5f, 90}, {180.0f, 180}}) {
    g->transform()->setLocalEulerAngles(Vec3(0, 0, z));
    EXPECT_EQ(FuenteTest1::wholeDegreeZ(*g->transform()), want) << z;
  }
}

TEST(SidePlanes, WaterAtSideTwoOfAStraightWithCodesSevenScrollsBothPlanesTurned) {
  PlaneRig rig;
  FuenteTest1* in = rig.inlet(2);
  // Index 0 is a filler, as sides count from 1. Sides 2 and 4 carry code 7, and only esf[4] is on,
  // so water enters at 2 and leaves at 4.
  in->dirPlano = {0, 1, 7, 1, 7};
  in->esf = {false, false, false, false, true, false, false};
  in->dirPlanoCentro = 7;
  in->color = 3;
  in->triggered = true;
  in->doTratarColores();
  in->doTratarDirecciones();
  // The entry plane starts half a texture ahead of the exit plane, with offsets 0.5 and 0.
  for (auto [k, offset] : {std::pair{2, 0.5f}, {4, 0.0f}}) {
    engine::GameObject* p = in->plano[k].get();
    auto* s = p->getComponent<scrollTest1>();
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FLOAT_EQ(s->scrollSpeed_X, 0.8f);
    EXPECT_FLOAT_EQ(s->offsetInicialX, offset);
    EXPECT_NEAR(p->transform()->eulerAngles().y, 270, 1e-3f);
    // Colours are compared by value, so the plane may hold its own copy of the material.
    EXPECT_EQ(p->getComponent<engine::MeshRenderer>()->material()->color, in->materialColorK_1[3]->color);
  }
  EXPECT_FALSE(in->plano[1]->activeSelf());
  EXPECT_FALSE(in->plano[3]->activeSelf());
  EXPECT_TRUE(in->planoCentro->activeSelf());
  EXPECT_NEAR(in->planoCentro->transform()->eulerAngles().y, 270, 1e-3f);
  // Scrolling follows the engine's time from the start offsets.
  rig.e.runFrames(30);
  auto* s2 = in->plano[2]->getComponent<scrollTest1>();
  const float t = static_cast<float>(rig.e.time().time);
  // The offset is the start plus speed times elapsed time: after 0.25 s it would be 0.5 + 0.8 *
  // 0.25 = 0.7.
  EXPECT_NEAR(s2->offsetX, 0.5f + 0.8f * t, 1e-4f);
  EXPECT_NEAR(in->plano[2]->getComponent<engine::MeshRenderer>()->material()->mainTextureOffset.x, 0.5f + 0.8f * t,
              1e-4f);
}

}  // namespace
}  // namespace fontanal
