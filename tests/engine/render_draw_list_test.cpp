// What the renderer draws, read headless through the draw list both the GL
// renderer and these tests use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"

using namespace fontanal::engine;

namespace {

// One triangle facing +y, bounds [0,1] x 0 x [0,1].
std::shared_ptr<Mesh> triangleMesh() {
  // The winding agrees with the normals: (0,0,1) cross (1,0,0) gives (0,1,0), so the triangle's
  // geometry and its shading face the same way.
  auto m = std::make_shared<Mesh>("tri");
  m->positions = {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)};
  m->normals.assign(3, Vec3(0, 1, 0));
  m->uvs = {Vec2(0), Vec2(0, 1), Vec2(1, 0)};
  m->indices = {0, 1, 2};
  // Runs after the arrays are filled, because the bounds and the version number are brought up to
  // date by this call and not by the assignments above.
  m->changed();
  return m;
}

// Moves its renderer's texture every frame, as flowing water does.
class Scroll : public Behaviour {
 public:
  // Four updates add up to (0.4, -1.0), the offset the first test expects. The second component
  // shows that the sum is not wrapped into 0..1.
  Vec2 step{0.1f, -0.25f};
  // Adds to the renderer's material in place, so the offset builds up from frame to frame and has
  // to reach the draw list with no further call.
  void update() override { gameObject()->getComponent<MeshRenderer>()->material()->mainTextureOffset += step; }
};

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() {
    // Tests that turn the view reach this camera through e.mainCamera().
    GameObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    // At the origin looking down +z: view depth is the z coordinate.
  }
  // Puts a triangle with its first corner at pos. Each object gets a mesh and a material of its
  // own, so editing one object's material leaves the others as they were. The material takes the
  // object's name.
  GameObject* object(const std::string& name, const Vec3& pos, bool transparent = false) {
    GameObject* g = e.createObject(name);
    g->transform()->setPosition(pos);
    auto mat = std::make_shared<Material>(name);
    mat->transparent = transparent;
    g->addComponent<MeshRenderer>(triangleMesh(), mat);
    return g;
  }
  // Collects a new list on each call, so the result shows the scene as it stands then. A test can
  // turn the camera and call it again.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& it : collectDrawList(e).items) out.push_back(it.renderer->gameObject()->name());
    return out;
  }
  Engine e;
};

TEST_F(DrawListTest, OffsetSetByABehaviourIsWhatIsDrawn) {
  GameObject* water = object("Water", Vec3(0, 0, 10), true);
  water->getComponent<MeshRenderer>()->material()->mainTextureScale = Vec2(2, 3);
  water->addComponent<Scroll>();
  e.runFrames(4);
  const DrawList list = collectDrawList(e);
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& it = list.items[0];
  // The tolerance absorbs the rounding of adding 0.1f four times, since 0.1 has no exact float
  // form.
  EXPECT_NEAR(it.uvOffset.x, 0.4f, 1e-5f);
  EXPECT_NEAR(it.uvOffset.y, -1.0f, 1e-5f);
  EXPECT_EQ(it.uvScale, Vec2(2, 3));
  EXPECT_TRUE(it.transparent);
  EXPECT_FALSE(it.castShadows);  // see-through things cast no shadow
  // The item refers to the very material the behaviour wrote to, not to a copy taken when the
  // renderer was set up.
  EXPECT_EQ(it.material.get(), water->getComponent<MeshRenderer>()->material());
}

TEST_F(DrawListTest, OnlyLiveRenderersWithAMeshAndMaterialAreDrawn) {
  // One way to take a drawable object out of the list. The parent is passed as well, because
  // switching it off must hide the child too.
  struct Case {
    const char* what;
    std::function<void(GameObject* g, GameObject* parent)> spoil;
  };
  const Case cases[] = {
      {"object inactive", [](GameObject* g, GameObject*) { g->setActive(false); }},
      {"parent inactive", [](GameObject*, GameObject* p) { p->setActive(false); }},
      {"renderer disabled", [](GameObject* g, GameObject*) { g->getComponent<MeshRenderer>()->setEnabled(false); }},
      {"no mesh", [](GameObject* g, GameObject*) { g->getComponent<MeshRenderer>()->setMesh(nullptr); }},
      {"no material", [](GameObject* g, GameObject*) { g->getComponent<MeshRenderer>()->setMaterials({}); }},
      {"null material", [](GameObject* g, GameObject*) { g->getComponent<MeshRenderer>()->setMaterial(nullptr); }},
      {"index past the vertices",
       [](GameObject* g, GameObject*) {
         // A mesh of three vertices with an index of 7. The index is changed after changed() ran,
         // so the bad value has to be found in the array itself when the list is collected.
         auto m = triangleMesh();
         m->indices[2] = 7;
         g->getComponent<MeshRenderer>()->setMesh(m);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine per case keeps one spoiled object from hiding the effect of the next. It has no
    // camera, so collecting a list must work without one.
    Engine local;
    GameObject* parent = local.createObject("Parent");
    GameObject* g = local.createObject("Thing", parent->transform());
    g->addComponent<MeshRenderer>(triangleMesh(), std::make_shared<Material>("m"));
    // Proves the object is drawn before it is spoiled. Without this, an object that was not
    // drawable to begin with would pass every case.
    ASSERT_EQ(collectDrawList(local).items.size(), 1u);
    c.spoil(g, parent);
    EXPECT_TRUE(collectDrawList(local).items.empty());
  }
  // Switching back on shows it again.
  Engine local;
  GameObject* g = local.createObject("Thing");
  g->addComponent<MeshRenderer>(triangleMesh(), std::make_shared<Material>("m"));
  g->setActive(false);
  // visible() answers for the object's active state at once, with no frame run in between.
  EXPECT_FALSE(g->getComponent<MeshRenderer>()->visible());
  g->setActive(true);
  EXPECT_TRUE(g->getComponent<MeshRenderer>()->visible());
  EXPECT_EQ(collectDrawList(local).items.size(), 1u);
}

TEST_F(DrawListTest, OpaqueNearToFarThenTransparentFarToNear) {
  object("glass near", Vec3(0, 0, 5), true);
  object("wall far", Vec3(0, 0, 50));
  object("glass far", Vec3(0, 0, 40), true);
  object("wall near", Vec3(0, 0, 8));
  object("glass mid", Vec3(0, 0, 20), true);
  const DrawList list = collectDrawList(e);
  // Opaque items come first, so this count is also the index of the first transparent item.
  EXPECT_EQ(list.opaqueCount, 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"wall near", "wall far", "glass far", "glass mid", "glass near"}));
  // Turning the camera round reverses the depths.
  e.mainCamera()->transform()->setEulerAngles(Vec3(0, 180, 0));
  // Depth is now minus z. The far wall at -50 sorts before the near one at -8, and the near glass
  // at -5 counts as the farthest glass. All five lie behind the camera and are still listed, so
  // the list is not culled by view.
  EXPECT_EQ(names(), (std::vector<std::string>{"wall far", "wall near", "glass near", "glass mid", "glass far"}));
}

TEST_F(DrawListTest, SubmeshesTakeTheirMaterialsAndTheWorldPose) {
  GameObject* g = object("Block", Vec3(3, 4, 5));
  g->transform()->setEulerAngles(Vec3(0, 90, 0));
  g->transform()->setLocalScale(Vec3(2));
  auto mesh = std::make_shared<Mesh>("two parts");
  // The fourth corner at y = 1 gives the bounds a height, which the check on worldMax.y below
  // relies on.
  mesh->positions = {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  mesh->normals.assign(4, Vec3(0, 1, 0));
  mesh->indices = {0, 1, 2, 0, 3, 1, 0, 2, 3};
  // Each pair is a first index and a count: three runs of three that use up the nine indices.
  mesh->submeshes = {{0, 3}, {3, 3}, {6, 3}};
  mesh->changed();
  auto* r = g->getComponent<MeshRenderer>();
  r->setMesh(mesh);
  auto top = std::make_shared<Material>("top");
  auto sides = std::make_shared<Material>("sides");
  r->setMaterials({top, sides});
  const DrawList list = collectDrawList(e);
  ASSERT_EQ(list.items.size(), 3u);
  // Sorted by submesh before comparing, so the test does not depend on the order in which equally
  // deep parts are drawn.
  std::vector<std::pair<std::size_t, std::string>> got;
  for (auto& it : list.items) got.emplace_back(it.submesh, it.material->name);
  std::sort(got.begin(), got.end());
  // Fewer materials than submeshes: the last one serves the rest.
  EXPECT_EQ(got, (std::vector<std::pair<std::size_t, std::string>>{{0, "top"}, {1, "sides"}, {2, "sides"}}));
  EXPECT_EQ(list.items[0].world, g->transform()->localToWorldMatrix());
  // Bounds [0,1]^3 turned a quarter about y and doubled: x from 3 to 5, z from 3 to 5.
  EXPECT_NEAR(list.items[0].worldMin.x, 3, 1e-4);
  EXPECT_NEAR(list.items[0].worldMax.x, 5, 1e-4);
  // The quarter turn carries local +x to -z, so world z is 5 - 2x and runs from 5 down to 3.
  EXPECT_NEAR(list.items[0].worldMin.z, 3, 1e-4);
  EXPECT_NEAR(list.items[0].worldMax.z, 5, 1e-4);
  // The turn leaves y alone: 4 + 2 * 1 = 6.
  EXPECT_NEAR(list.items[0].worldMax.y, 6, 1e-4);
}

TEST_F(DrawListTest, ObjectAwaitingDestructionIsDrawnUntilTheFrameEnds) {
  GameObject* g = object("Doomed", Vec3(0, 0, 5));
  e.destroy(g);
  // destroy() only marks the object. It leaves the list when the next frame() completes the
  // removal.
  EXPECT_EQ(collectDrawList(e).items.size(), 1u);
  e.frame();
  EXPECT_TRUE(collectDrawList(e).items.empty());
}

TEST_F(DrawListTest, FirstLiveLightLightsTheScene) {
  EXPECT_EQ(collectDrawList(e).light, nullptr);
  GameObject* off = e.createObject("Off sun");
  // Created first but disabled, so a search that took the first light without looking at its state
  // would return this one.
  off->addComponent<DirectionalLight>()->setEnabled(false);
  GameObject* sun = e.createObject("Sun");
  auto* l = sun->addComponent<DirectionalLight>();
  sun->transform()->setEulerAngles(Vec3(90, 0, 0));  // pointing straight down
  EXPECT_EQ(collectDrawList(e).light, l);
  // An unturned light points along +z, and 90 degrees about x carries +z to -y.
  EXPECT_NEAR(l->direction().y, -1.0f, 1e-5f);
}

TEST(MeshTest, ValidityAndBounds) {
  auto base = triangleMesh();
  EXPECT_TRUE(base->valid());
  EXPECT_EQ(base->boundsMin, Vec3(0));
  EXPECT_EQ(base->boundsMax, Vec3(1, 0, 1));
  struct Case {
    const char* what;
    std::function<void(Mesh&)> spoil;
  };
  const Case cases[] = {
      {"normals short", [](Mesh& m) { m.normals.pop_back(); }},
      {"uvs short", [](Mesh& m) { m.uvs.pop_back(); }},
      {"colours short", [](Mesh& m) { m.colors = {Vec4(1)}; }},
      {"index out of range", [](Mesh& m) { m.indices[1] = 3; }},
      {"not triangles", [](Mesh& m) { m.indices.push_back(0); }},
      {"submesh past the end",
       [](Mesh& m) {
         m.submeshes = {{0, 6}};
       }},
      {"no vertices", [](Mesh& m) { m = Mesh(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils its own copy. changed() is not called afterwards, so valid() has to look at
    // the arrays as they are now and not at an answer kept from the base mesh.
    Mesh m = *base;
    c.spoil(m);
    EXPECT_FALSE(m.valid());
  }
}

TEST(MeshTest, EveryEditGetsANewVersion) {
  Mesh a, b;
  // Two meshes that were never edited already differ, so a version number also tells one mesh from
  // another.
  EXPECT_NE(a.version(), b.version());
  const auto v = a.version();
  a.changed();
  EXPECT_GT(a.version(), v);
  // The raised number must not land on one that another mesh holds, which could happen if each
  // mesh counted for itself.
  EXPECT_NE(a.version(), b.version());
  Texture t("t", 2, 2, {1, 2, 3, 4}), u("u", 2, 2);
  EXPECT_NE(t.version(), u.version());
  const auto tv = t.version();
  t.setPixel(-1, 5, {9, 9, 9, 9});  // wraps to (1, 1)
  EXPECT_EQ(t.pixel(1, 1), (std::array<std::uint8_t, 4>{9, 9, 9, 9}));
  // The write changed one pixel and left the opposite corner as it was.
  EXPECT_EQ(t.pixel(0, 0), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  t.changed();
  EXPECT_GT(t.version(), tv);
}

}  // namespace
