// Colours and symbols that read at a glance: on a full 7x7 board, on a wide
// and an upright screen, every target's and fountain's symbol covers at
// least 20 pixels each way, and every pool and target carries its colour on
// its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "content/templates/palette.h"
#include "engine/camera.h"
#include "engine/render/mesh_renderer.h"
#include "play_scene.h"

namespace {

using namespace fontanal;
using namespace fontanal::engine;
using fontanal::testing::Piece;

class ReadableColours : public fontanal::testing::PlayScene,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

// Four fountains and four pools of the four colours, the pools in the far
// corners and along the far edge where the view makes them smallest.
std::vector<Piece> fullBoard() {
  const char* names[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};
  std::vector<Piece> p;
  const float far[4][2] = {{-60, 60}, {60, 60}, {0, 60}, {60, -60}};
  for (int c = 1; c <= 4; ++c) {
    p.push_back({std::string("Hierba1_3") + names[c], -60, -60.0f + 30.0f * static_cast<float>(c - 1), 0, "Y"});
    p.push_back({"CubFuenteG1Col" + std::to_string(c), far[c - 1][0], far[c - 1][1]});
  }
  p.push_back({"CuFuenteT2Col2", 20, 20});  // a coloured target
  return p;
}

TEST_P(ReadableColours, SymbolsAreAtLeastTwentyPixelsAndBodiesShowTheirColour) {
  const auto [w, h] = GetParam();
  e().setScreenSize(w, h);
  writeLevel(352, fullBoard());
  open(352);
  frames(2);
  Camera* cam = e().mainCamera();
  ASSERT_NE(cam, nullptr);
  int symbols = 0;
  float smallest = std::numeric_limits<float>::max();
  for (GameObject* piece : pieces()) {
    for (MeshRenderer* r : piece->getComponentsInChildren<MeshRenderer>()) {
      if (r->gameObject()->name() != "simbolo") continue;
      ++symbols;
      const Mat4& m = r->gameObject()->transform()->localToWorldMatrix();
      Vec2 lo(1e9f), hi(-1e9f);
      const Vec3 bmin = r->mesh()->boundsMin, bmax = r->mesh()->boundsMax;
      for (float x : {bmin.x, bmax.x})
        for (float z : {bmin.z, bmax.z}) {
          const Vec3 s = cam->worldToScreenPoint(Vec3(m * Vec4(x, 0, z, 1)));
          lo = glm::min(lo, Vec2(s));
          hi = glm::max(hi, Vec2(s));
        }
      const float size = std::min(hi.x - lo.x, hi.y - lo.y);
      smallest = std::min(smallest, size);
      EXPECT_GE(size, 20.0f) << piece->name() << " at " << w << "x" << h;
    }
    // A pool's or target's colour on its body, not only on its symbol.
    if (piece->name().rfind("CubFuenteG", 0) == 0 || piece->name().rfind("CuFuente", 0) == 0) {
      const int colour = piece->name().back() - '0';
      bool band = false;
      for (MeshRenderer* r : piece->getComponentsInChildren<MeshRenderer>())
        band |= r->gameObject()->name() == "bandaColor" && r->material() &&
                r->material()->color == content::Palette::waterColour(colour);
      EXPECT_TRUE(band) << piece->name();
    }
  }
  EXPECT_EQ(symbols, 9);
  RecordProperty("smallestSymbolPx", static_cast<int>(smallest));
}

INSTANTIATE_TEST_SUITE_P(Screens, ReadableColours, ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}));

}  // namespace
