/*
 * Builds a demonstration scene in code: camera, sun, shared textures and materials, then a 5 x 5
 * board carrying blocks, a water channel, a fountain, a column, a ball and a pond. The builder is
 * registered with the engine under a scene name. Small helpers turn board indices into world
 * positions, pair textures with tints, and make a rendered object from a mesh, materials and a
 * transform; the heights in the builder are worked out from the board constants.
 */
#include "content/catalog.h"

#include <string>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/texture_builder.h"
#include "content/texture_scroller.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"

#if __has_include("content/showcase_ui.h")
#include "content/showcase_ui.h"
// Set only when the UI header is found, so the scene still compiles without it.
#define FONTANAL_SHOWCASE_UI 1
#endif

namespace fontanal::content {

using namespace engine;

namespace {

// Board geometry: cells 20 apart, cell tops at -0.25, a piece's root (the
// centre of its 19 x 7.6 x 19 body) at 3.95, each level 8 higher.
constexpr float kCell = 20.0f;
constexpr float kCellTop = -0.25f;
// Puts a body's underside at 3.95 - 3.8 = 0.15, which is 0.4 above the cell top; a level of 8
// leaves the same 0.4 between stacked bodies 7.6 high.
constexpr float kRootY = 3.95f;
constexpr float kLevel = 8.0f;
const Vec3 kBody(19.0f, 7.6f, 19.0f);

// Indices 0 to 4 run from -20 to 60 in x and z, so the board's middle is at (20, 20). The height
// is a body's centre, not its base: cellCentre(0, 4, 1) is (-20, 11.95, 60).
Vec3 cellCentre(int i, int j, int level = 0) {
  return Vec3(-20.0f + kCell * static_cast<float>(i), kRootY + kLevel * static_cast<float>(level),
              -20.0f + kCell * static_cast<float>(j));
}

std::shared_ptr<Material> mat(const char* name, std::shared_ptr<Texture> tex, const Vec4& tint = Vec4(1),
                              const Vec2& tiles = Vec2(1)) {
  auto m = std::make_shared<Material>(name, tint, std::move(tex));
  m->mainTextureScale = tiles;
  return m;
}

GameObject* shape(Engine& e, const std::string& name, std::shared_ptr<Mesh> mesh,
                  std::vector<std::shared_ptr<Material>> mats, const Vec3& pos, const Vec3& scale = Vec3(1),
                  Transform* parent = nullptr) {
  // With a parent, pos is an offset in the parent's space; without one it is a world position. The
  // scale is local either way.
  GameObject* g = e.createObject(name, parent);
  if (parent)
    g->transform()->setLocalPosition(pos);
  else
    g->transform()->setPosition(pos);
  g->transform()->setLocalScale(scale);
  auto* r = g->addComponent<MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setMaterials(std::move(mats));
  return g;
}

void buildShowcase(Engine& e) {
  GameObject* cam = e.createObject("Main Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->nearClipPlane = 1.0f;
  camera->backgroundColor = Vec4(0.58f, 0.78f, 0.95f, 1.0f);
  {
    const Vec3 target(20.0f, 0.0f, 18.0f);
    // The rotation must come first, because the next line reads forward() to back the camera 128
    // units away from the target.
    cam->transform()->setEulerAngles(Vec3(45.0f, 20.0f, 0.0f));
    cam->transform()->setPosition(target - cam->transform()->forward() * 128.0f);
  }

  GameObject* sun = e.createObject("Sun");
  auto* light = sun->addComponent<DirectionalLight>();
  light->color = Vec3(1.0f, 0.96f, 0.88f);
  light->intensity = 0.9f;
  light->ambientColor = Vec3(0.46f, 0.5f, 0.58f);
  light->shadowStrength = 0.8f;
  sun->transform()->setEulerAngles(Vec3(42.0f, 70.0f, 0.0f));

  const auto grassTex = TextureBuilder::grass();
  const auto earthTex = TextureBuilder::earth();
  const auto brickTex = TextureBuilder::brick();
  const auto stoneTex = TextureBuilder::stone();
  const auto waterTex = TextureBuilder::water();

  const auto grass = mat("grass", grassTex);
  const auto earth = mat("earth", earthTex);
  // The brick texture holds 2 bricks by 4 courses, so doubling it puts about 4 bricks across a
  // 19-wide face and 3.2 courses up its 7.6 height.
  const auto brick = mat("brick", brickTex, Vec4(1), Vec2(2, 2));
  const auto stone = mat("stone", stoneTex);
  // Warm paving for the cells, so grey stone pieces stand out on them.
  const auto tileA = mat("tile light", stoneTex, Vec4(1.18f, 1.08f, 0.88f, 1), Vec2(2));
  const auto tileB = mat("tile dark", stoneTex, Vec4(1.05f, 0.95f, 0.78f, 1), Vec2(2));
  const auto meadow = mat("meadow", grassTex, Vec4(0.72f, 0.82f, 0.68f, 1), Vec2(24, 24));
  // The channels, the fountain pool and the pond all use this one material, so a change to its
  // tint or opacity reaches them all.
  auto water = mat("water", waterTex, Vec4(0.85f, 0.95f, 1.0f, 0.82f));
  water->transparent = true;
  water->specular = 0.6f;
  water->shininess = 60.0f;

  // Meadow around the board, and the board's plinth.
  GameObject* ground =
      shape(e, "Meadow", MeshBuilder::plane(Vec2(800, 800), Vec2(1), 4), {meadow}, Vec3(20, -6.0f, 20));
  ground->getComponent<MeshRenderer>()->castShadows = false;
  // Its top meets the cells' undersides (-2.25) exactly.
  shape(e, "Plinth", MeshBuilder::roundedBox(Vec3(106, 6, 106), 1.5f, 2, false, 12.0f), {earth}, Vec3(20, -5.25f, 20));

  // 5 x 5 cells, tops at -0.25, in a light and dark stone checker.
  const auto cellMesh = MeshBuilder::roundedBox(Vec3(19.4f, 2.0f, 19.4f), 0.5f, 1, false, 19.4f);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      // Cells 19.4 wide at a spacing of 20 leave joints of 0.6. Only x and z are taken from here,
      // since the height belongs to a piece's body.
      const Vec3 c = cellCentre(i, j);
      shape(e, "Cell" + std::to_string(i) + std::to_string(j), cellMesh, {(i + j) % 2 ? tileB : tileA},
            Vec3(c.x, kCellTop - 1.0f, c.z));
    }

  // Blocks of each surface.
  // Built at full size so the sides keep the texture's proportions.
  const auto body = MeshBuilder::roundedBox(kBody, 0.8f, 2, false, kBody.x);
  // The split top makes the sides submesh 0 and the upper face submesh 1, so users of this mesh
  // must list earth before grass.
  const auto grassBody = MeshBuilder::roundedBox(kBody, 0.8f, 2, true, kBody.x);
  shape(e, "Grass block", grassBody, {earth, grass}, cellCentre(0, 0));
  shape(e, "Brick block", body, {brick}, cellCentre(4, 0));
  shape(e, "Stone block", body, {stone}, cellCentre(4, 1));
  shape(e, "Earth block", body, {earth}, cellCentre(0, 4));
  shape(e, "Grass block above", grassBody, {earth, grass}, cellCentre(0, 4, 1));
  shape(e, "Brick pillar base", body, {brick}, cellCentre(3, 3));

  // A channel: straight, round a corner, straight again, full of flowing water.
  const ChannelProfile profile;
  // The root carries position and yaw but no scale; body and water are children at its origin,
  // each stretching a unit-cube mesh by kBody. Both are made from the same profile, so the water
  // fits the groove, with its surface 0.36 * 7.6 = 2.74 above the centre.
  auto channelPiece = [&](const std::string& name, bool curve, int i, int j, float yaw) {
    GameObject* root = e.createObject(name);
    root->transform()->setPosition(cellCentre(i, j));
    root->transform()->setEulerAngles(Vec3(0, yaw, 0));
    shape(e, name + " body", curve ? MeshBuilder::channelCurve(profile) : MeshBuilder::channelStraight(profile),
          {stone}, Vec3(0), kBody, root->transform());
    GameObject* w = shape(e, name + " water",
                          curve ? MeshBuilder::channelWaterCurve(profile) : MeshBuilder::channelWaterStraight(profile),
                          {water}, Vec3(0), kBody, root->transform());
    w->getComponent<MeshRenderer>()->castShadows = false;
    w->addComponent<TextureScroller>()->speed = Vec2(0.0f, -0.35f);
  };
  channelPiece("Channel A", false, 1, 0, 0);
  channelPiece("Channel B", false, 1, 1, 0);
  // Takes the run from B on its -z side and turns it out through +x toward cell (2, 2), where C's
  // yaw of 90 lays its length along x.
  channelPiece("Channel corner", true, 1, 2, 0);
  channelPiece("Channel C", false, 2, 2, 90);

  // A fountain basin with its pool and a jet, on a grass block.
  {
    const Vec3 c = cellCentre(2, 4);
    shape(e, "Fountain base", grassBody, {earth, grass}, c);
    // Half the block's height (3.8) plus half the basin's (2.0) stands the basin on the grass.
    GameObject* basin = shape(e, "Fountain basin", MeshBuilder::fountainBasin(0.07f, -0.2f, 28), {stone},
                              c + Vec3(0, 3.8f + 2.0f, 0), Vec3(16, 4, 16));
    (void)basin;
    // The radius leaves out the rim's 0.07 and the side count matches the basin's; change them
    // together or the edges part. The surface is 0.9 above the basin's centre, between its floor
    // at -0.2 * 4 = -0.8 and its rim at 2.
    GameObject* pool = shape(e, "Fountain water", MeshBuilder::disc(0.5f - 0.07f, 28), {water},
                             c + Vec3(0, 3.8f + 2.0f + 0.9f, 0), Vec3(16, 1, 16));
    pool->getComponent<MeshRenderer>()->castShadows = false;
    pool->addComponent<TextureScroller>()->speed = Vec2(0.05f, 0.08f);
    // Spans 5.8 to 10.8 above the block's centre: the foot is hidden under the pool at 6.7, and
    // the top ends inside the ball, whose underside is at 10.2.
    shape(e, "Fountain spout", MeshBuilder::cylinder(0.5f, 1, 16), {stone}, c + Vec3(0, 3.8f + 4.5f, 0),
          Vec3(2.2f, 5.0f, 2.2f));
    shape(e, "Fountain ball", MeshBuilder::sphere(0.5f, 20, 12),
          {mat("ball", TextureBuilder::white(), Vec4(0.95f, 0.82f, 0.3f, 1))}, c + Vec3(0, 3.8f + 8.0f, 0), Vec3(3.2f));
  }

  // A column on the brick base, and a ball at rest on the board.
  shape(e, "Column", MeshBuilder::cylinder(0.5f, 1, 20), {stone}, cellCentre(3, 3) + Vec3(0, 3.8f + 7.0f, 0),
        Vec3(8, 14, 8));
  shape(e, "Red ball", MeshBuilder::sphere(0.5f, 20, 12),
        {mat("red", TextureBuilder::white(), Vec4(0.9f, 0.25f, 0.2f, 1))}, cellCentre(3, 1) + Vec3(0, 1.0f, 0),
        Vec3(9.0f));

  // A pond: water sunk into a cell.
  {
    const Vec3 c = cellCentre(3, 0);
    // The width is the cell's flat top, 19.4 less two edge radii of 0.5. The plane lies 0.05 above
    // that top, since at equal height the two surfaces would flicker through each other.
    GameObject* pond = shape(e, "Pond", MeshBuilder::plane(Vec2(18.4f, 18.4f), Vec2(1.5f, 1.5f), 1), {water},
                             Vec3(c.x, kCellTop + 0.05f, c.z));
    pond->getComponent<MeshRenderer>()->castShadows = false;
    pond->addComponent<TextureScroller>()->speed = Vec2(0.04f, 0.1f);
  }

#ifdef FONTANAL_SHOWCASE_UI
  GameObject* canvas = e.createObject("Canvas");
  canvas->setLayer(layers::kUI);
  addShowcaseUi(e, canvas);
#endif
}

}  // namespace

void registerShowcase(Engine& e) { e.registerScene("Showcase", buildShowcase); }

}  // namespace fontanal::content
