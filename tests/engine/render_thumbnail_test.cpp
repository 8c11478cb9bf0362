// The CPU thumbnail renderer on hand-made squares.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/thumbnail.h"

namespace fontanal::engine {
namespace {

// A unit square in the x-y plane facing -z.
std::shared_ptr<Mesh> square() {
  auto m = std::make_shared<Mesh>("square");
  m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->indices = {0, 2, 1, 0, 3, 2};
  m->changed();
  return m;
}

GameObject* quad(Engine& e, GameObject* parent, const Vec3& at, float size, std::shared_ptr<Material> mat) {
  GameObject* g = e.createObject("quad", parent->transform());
  g->transform()->setLocalPosition(at);
  g->transform()->setLocalScale(Vec3(size));
  g->addComponent<MeshRenderer>(square(), std::move(mat));
  return g;
}

std::array<std::uint8_t, 4> at(const Texture& t, float u, float v) {
  return t.pixel(static_cast<int>(u * static_cast<float>(t.width)), static_cast<int>(v * static_cast<float>(t.height)));
}

TEST(Thumbnail, NearerSurfacesHideFartherOnesOnAClearBackground) {
  Engine e;
  GameObject* root = e.createObject("piece");
  auto red = std::make_shared<Material>("red", Vec4(1, 0, 0, 1));
  red->unlit = true;
  auto blue = std::make_shared<Material>("blue", Vec4(0, 0, 1, 1));
  blue->unlit = true;
  // Seen from -z: the small red square in front of the big blue one. Drawn
  // far one last, so only the depth test keeps the red in front.
  quad(e, root, Vec3(0, 0, 0), 1, red);
  quad(e, root, Vec3(0, 0, 5), 3, blue);
  ThumbnailView view;
  view.eye = Vec3(0, 0, -1);
  view.margin = 0.1f;
  const auto t = renderThumbnail(*root, 60, view);
  ASSERT_EQ(t->width, 60);
  ASSERT_TRUE(t->valid());
  EXPECT_EQ(at(*t, 0.5f, 0.5f), (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << "the near square in the middle";
  EXPECT_EQ(at(*t, 0.2f, 0.5f), (std::array<std::uint8_t, 4>{0, 0, 255, 255})) << "the far one around it";
  EXPECT_EQ(at(*t, 0.02f, 0.02f)[3], 0) << "the margin stays clear";
  // The picture is fitted to what it shows: the blue square spans 80 %.
  EXPECT_EQ(at(*t, 0.12f, 0.5f)[3], 255);
  EXPECT_EQ(at(*t, 0.08f, 0.5f)[3], 0);
}

TEST(Thumbnail, LightShadesFacesAndNothingToDrawIsClear) {
  Engine e;
  GameObject* root = e.createObject("piece");
  auto grey = std::make_shared<Material>("grey", Vec4(1));
  quad(e, root, Vec3(0), 1, grey);
  ThumbnailView view;
  view.eye = Vec3(0, 0, -1);
  view.ambient = 0.4f;
  view.light = Vec3(0, 0, -1);  // straight at the face
  const std::uint8_t lit = at(*renderThumbnail(*root, 16, view), 0.5f, 0.5f)[0];
  view.light = Vec3(0, 1, 0);  // grazing: ambient only
  const std::uint8_t dim = at(*renderThumbnail(*root, 16, view), 0.5f, 0.5f)[0];
  EXPECT_EQ(lit, 255);
  EXPECT_NEAR(dim, 102, 1);

  // Inactive objects draw nothing.
  root->transform()->children()[0]->gameObject()->setActive(false);
  const auto none = renderThumbnail(*root, 16, view);
  for (std::size_t k = 3; k < none->pixels.size(); k += 4) ASSERT_EQ(none->pixels[k], 0);
}

}  // namespace
}  // namespace fontanal::engine
