// The showcase scene headless: what it holds and that its water flows.
#include <gtest/gtest.h>

#include "content/catalog.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"

using namespace fontanal;
using namespace fontanal::engine;

namespace {

TEST(Showcase, ABoardOfTwentyFiveCellsLitAndSeenFromAbove) {
  Engine e;
  content::registerAll(e);
  ASSERT_TRUE(e.loadSceneNow("Showcase"));
  int cells = 0;
  for (auto& o : e.objects())
    if (o->name().rfind("Cell", 0) == 0) {
      ++cells;
      const Vec3 p = o->transform()->position();
      const auto* r = o->getComponent<MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_NEAR(p.y + r->mesh()->boundsMax.y, -0.25f, 1e-4f) << "cell tops at -0.25";
      // Adding 20 lifts the lowest allowed x, -20, to 0 before the remainder is taken: -20 gives
      // 0, and 40 gives 60 % 20 = 0. The cast drops any fraction, so 20.4 would pass as well.
      EXPECT_EQ(static_cast<int>(p.x + 20) % 20, 0);
      EXPECT_GE(p.x, -20);
      EXPECT_LE(p.z, 60);
    }
  EXPECT_EQ(cells, 25);
  const DrawList list = collectDrawList(e);
  ASSERT_NE(list.camera, nullptr);
  ASSERT_NE(list.light, nullptr);
  const float pitch = e.mainCamera()->transform()->eulerAngles().x;
  EXPECT_NEAR(pitch, 45.0f, 5.0f);
  EXPECT_GT(list.opaqueCount, 30u);
  EXPECT_GT(list.items.size(), list.opaqueCount) << "the water is drawn see-through, after the rest";
  // The middle of the board is in view.
  const Vec3 centre = e.mainCamera()->worldToScreenPoint(Vec3(20, 0, 20));
  // The bounds are fractions of the screen size rather than pixels, so the check does not depend
  // on the size the engine starts with.
  EXPECT_GT(centre.x, 0.3f * e.screenWidth());
  EXPECT_LT(centre.x, 0.7f * e.screenWidth());
  EXPECT_GT(centre.y, 0.2f * e.screenHeight());
  EXPECT_LT(centre.y, 0.8f * e.screenHeight());
}

TEST(Showcase, WaterScrollsEveryFrameAndStaysInOneRepeat) {
  Engine e;
  content::registerAll(e);
  ASSERT_TRUE(e.loadSceneNow("Showcase"));
  Material* water = nullptr;
  // The loop does not stop at the first match, so the last transparent item's material is the one
  // followed. The const_cast only makes it fit the pointer; the test writes nothing through it.
  for (auto& it : collectDrawList(e).items)
    if (it.transparent) water = const_cast<Material*>(it.material.get());
  ASSERT_NE(water, nullptr);
  e.runFrames(1);
  Vec2 last = water->mainTextureOffset;
  for (int f = 0; f < 300; ++f) {
    e.runFrames(1);
    const Vec2 now = water->mainTextureOffset;
    // Two vectors differ as soon as one axis differs, so scrolling along a single axis would pass.
    EXPECT_NE(now, last);
    EXPECT_GE(std::min(now.x, now.y), 0.0f);
    EXPECT_LT(std::max(now.x, now.y), 1.0f);
    last = now;
  }
  // And the draw list, which the renderer draws from, carries it.
  bool seen = false;
  for (auto& it : collectDrawList(e).items)
    if (it.material.get() == water) {
      EXPECT_EQ(it.uvOffset, water->mainTextureOffset);
      seen = true;
    }
  // Without this flag the loop above would pass silently if no item used the material.
  EXPECT_TRUE(seen);
}

}  // namespace
