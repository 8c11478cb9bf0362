/*
 * Flattens the scene into a sorted list of draw items, one per drawable submesh, and picks the
 * light along the way. One pass over the active objects sends opaque and transparent items to
 * separate lists. Each is then sorted by view depth, and the transparent ones are appended behind
 * the opaque.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal::engine {

namespace {
void worldBounds(const Mat4& m, const Vec3& lo, const Vec3& hi, Vec3& outLo, Vec3& outHi) {
  // Centre and half extent through the absolute matrix: exact for a box.
  const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
  const Vec3 wc = Vec3(m * Vec4(c, 1));
  Vec3 we(0);
  // m[k][r] is column k, row r. A cube of half size 0.5 turned 45 degrees about y gets 0.5 * 0.707
  // * 2 = 0.707 along x and z.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) we[r] += std::abs(m[k][r]) * e[k];
  outLo = wc - we;
  outHi = wc + we;
}
}  // namespace

DrawList collectDrawList(const Engine& engine) { return collectDrawList(engine, engine.mainCamera()); }

DrawList collectDrawList(const Engine& engine, const Camera* camera) {
  DrawList list;
  list.camera = camera;
  // Without a camera, depth is measured along world +z from the origin.
  Vec3 eye(0), forward(0, 0, 1);
  if (camera) {
    eye = camera->transform()->position();
    forward = camera->transform()->forward();
  }
  std::vector<DrawItem> transparent;
  for (const auto& o : engine.objects()) {
    // Objects whose destruction is pending are still drawn: they go at the end of the frame.
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      // The first live light in object order wins; those on inactive objects are never reached.
      if (!list.light)
        if (auto* l = dynamic_cast<const DirectionalLight*>(c.get()); l && l->live()) list.light = l;
      const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
      if (!r || !r->visible() || !r->mesh() || !r->mesh()->valid()) continue;
      Mat4 world = o->transform()->localToWorldMatrix();
      // Multiplied from the left, so the offset is in world units, unaffected by the object's
      // rotation or scale.
      if (r->drawOffset != Vec3(0)) world = glm::translate(Mat4(1), r->drawOffset) * world;
      Vec3 lo, hi;
      worldBounds(world, r->mesh()->boundsMin, r->mesh()->boundsMax, lo, hi);
      for (std::size_t s = 0; s < r->mesh()->submeshCount(); ++s) {
        if (r->mesh()->submesh(s).count == 0) continue;
        // Submeshes beyond the material list reuse its last entry: three submeshes with two
        // materials take 0, 1, 1.
        const std::size_t mi = std::min(s, r->materials().empty() ? 0 : r->materials().size() - 1);
        if (r->materials().empty() || !r->materials()[mi]) continue;
        const std::shared_ptr<Material>& m = r->materials()[mi];
        DrawItem it;
        it.renderer = r;
        it.mesh = r->mesh();
        it.material = m;
        it.submesh = s;
        it.world = world;
        it.uvOffset = m->mainTextureOffset;
        it.uvScale = m->mainTextureScale;
        it.transparent = m->transparent;
        it.castShadows = r->castShadows && m->castShadows && !m->transparent;
        it.worldMin = lo;
        it.worldMax = hi;
        it.worldCenter = (lo + hi) * 0.5f;
        // Distance along the view direction, not from the eye; negative behind the camera. Such
        // items stay in the list.
        it.viewDepth = glm::dot(it.worldCenter - eye, forward);
        (it.transparent ? transparent : list.items).push_back(std::move(it));
      }
    }
  }
  // Nearest first, so that nearer surfaces can hide later ones by depth test. The stable sort
  // keeps scene order at equal depth.
  std::stable_sort(list.items.begin(), list.items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
  // Farthest first, as blending needs what lies behind to be drawn already.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
  // Taken before the append: items from this index on are the transparent ones.
  list.opaqueCount = list.items.size();
  for (auto& t : transparent) list.items.push_back(std::move(t));
  return list;
}

}  // namespace fontanal::engine
