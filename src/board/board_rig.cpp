#include "board/board_rig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/move_bloque.h"
#include "board/rotate_camera3.h"
#include "board/swipe_handler2.h"
#include "board/swipe_handler3.h"
#include "core/geometry.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

using namespace engine;

namespace {

constexpr float kPitch = 58.0f;       // camera looks down this much: the grid reads, stacks still show
constexpr float kAreaDepth = -40.0f;  // the rotation area, well under the board

std::shared_ptr<Mesh> quad() {
  static std::shared_ptr<Mesh> m = [] {
    auto q = std::make_shared<Mesh>("guia.quad");
    q->positions = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    q->normals.assign(4, Vec3(0, 1, 0));
    q->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    q->indices = {0, 1, 2, 0, 2, 3};
    q->changed();
    return q;
  }();
  return m;
}

// A small upright diamond for the markers.
std::shared_ptr<Mesh> diamond() {
  static std::shared_ptr<Mesh> m = [] {
    auto d = std::make_shared<Mesh>("guia.diamond");
    d->positions = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    const std::uint32_t ring[4] = {2, 3, 4, 5};
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t a = ring[i], b = ring[(i + 1) % 4];
      d->indices.insert(d->indices.end(), {0, b, a, 1, a, b});
    }
    d->recalculateNormals();
    d->changed();
    return d;
  }();
  return m;
}

}  // namespace

std::shared_ptr<Material> glow(const char* name, const Vec4& c) {
  auto m = std::make_shared<Material>(name, c);
  m->transparent = c.a < 1;
  m->unlit = true;
  m->doubleSided = true;
  return m;
}

GameObject* marker(Engine& e, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                   const Vec3& scale, float lift) {
  GameObject* g = e.createObject(name);
  g->setLayer(layers::kIgnoreRaycast);
  g->transform()->setPosition(Vec3(0, -1000, 0));
  GameObject* look = e.createObject("forma", g->transform());
  look->setLayer(layers::kIgnoreRaycast);
  look->transform()->setLocalPosition(Vec3(0, lift, 0));
  look->transform()->setLocalScale(scale);
  look->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return g;
}

namespace {

// Where the board may lie on screen, in normalized device units: clear of the
// heads-up display's top row (and, on a phone, the level title under it) and
// of the bottom controls, with a margin at the sides.
struct ScreenBand {
  float xMax, yMin, yMax;
};
ScreenBand bandFor(float aspect) {
  return aspect < 1 ? ScreenBand{0.93f, -0.70f, 0.62f} : ScreenBand{0.90f, -0.68f, 0.68f};
}

// The camera's placement over the board centre: its distance along the view
// axis and a lift along its own up axis that moves the board down the screen
// (between a tall title block and shorter bottom controls).
struct CameraFit {
  float distance, lift;
};

CameraFit fitCamera(int cells, float aspect) {
  const float half = geometry::kCell * static_cast<float>(cells) * 0.5f + 3.0f;  // the plinth's edge
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float sp = std::sin(glm::radians(kPitch)), cp = std::cos(glm::radians(kPitch));
  const ScreenBand band = bandFor(std::max(0.2f, aspect));
  // The board's box: from under the plinth to a stacked piece's top.
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = Vec3(i & 1 ? half : -half, i & 2 ? 10.0f : -5.0f, i & 4 ? half : -half);
  auto extent = [&](float r, float lift, float& xs, float& lo, float& hi) {
    xs = 0;
    lo = 1e9f;
    hi = -1e9f;
    for (const Vec3& p : corners) {
      const float depth = r + p.z * cp - p.y * sp;  // along the view axis
      const float up = p.y * cp + p.z * sp - lift;
      xs = std::max(xs, std::fabs(p.x) / (depth * tanHalf * aspect));
      lo = std::min(lo, up / (depth * tanHalf));
      hi = std::max(hi, up / (depth * tanHalf));
    }
  };
  for (float r = 60.0f; r < 2000.0f; r += 1.0f) {
    float xs, lo, hi;
    extent(r, 0, xs, lo, hi);
    if (xs > band.xMax || hi - lo > band.yMax - band.yMin) continue;
    // Centre the board in the band: the lift that brings the middle of its
    // extent to the band's middle (found by halving, the map is monotonic).
    float a = -r, b = r;
    for (int k = 0; k < 40; ++k) {
      const float m = (a + b) * 0.5f;
      extent(r, m, xs, lo, hi);
      ((lo + hi) * 0.5f > (band.yMin + band.yMax) * 0.5f ? a : b) = m;
    }
    const float lift = (a + b) * 0.5f;
    extent(r, lift, xs, lo, hi);
    if (xs <= band.xMax && lo >= band.yMin - 1e-3f && hi <= band.yMax + 1e-3f) return {r, lift};
  }
  return {geometry::kCell * static_cast<float>(cells) * 2.0f, 0};
}

}  // namespace

float boardCameraDistance(int cells, float aspect) { return fitCamera(std::clamp(cells, 5, 7), aspect).distance; }

BoardRig addBoardRig(Engine& e, const BoardRigOptions& o) {
  using namespace geometry;
  const int cells = std::clamp(o.cells, 5, 7);
  const float first = firstCell(cells);
  const float mid = (first + kLastCell) * 0.5f;
  BoardRig rig;

  // Camera on two pivots over the board centre.
  rig.pivoteBotones = e.createObject("PivoteCamara");
  rig.pivoteBotones->transform()->setPosition(Vec3(mid, 0, mid));
  rig.botones = rig.pivoteBotones->addComponent<RotateCamera3>();
  rig.botones->speed = 7;  // a quarter turn in about half a second
  rig.esferaCamera = e.createObject("EsferaCamera", rig.pivoteBotones->transform());
  rig.camera = e.createObject("Main Camera", rig.esferaCamera->transform());
  rig.camera->setTag("MainCamera");
  auto* cam = rig.camera->addComponent<Camera>();
  const float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(std::max(1, e.screenHeight()));
  const CameraFit fit = fitCamera(cells, aspect);
  const float r = fit.distance;
  cam->farClipPlane = std::max(1000.0f, r * 4);
  const float sp = std::sin(glm::radians(kPitch)), cp = std::cos(glm::radians(kPitch));
  rig.camera->transform()->setLocalPosition(Vec3(0, r * sp, -r * cp) + fit.lift * Vec3(0, cp, sp));
  rig.camera->transform()->setLocalEulerAngles(Vec3(kPitch, 0, 0));

  // The rotation area: far under the board and much wider, so a touch beside
  // the board finds it while board rays meet cells and pieces first.
  rig.areaGiro = e.createObject("AreaGiro");
  rig.areaGiro->setLayer(layers::kEntrada);
  rig.areaGiro->transform()->setPosition(Vec3(mid, kAreaDepth, mid));
  rig.areaGiro->addComponent<BoxCollider>()->setSize(Vec3(4000, 1, 4000));

  GameObject* swipeObj = e.createObject("SwipeHandler");
  rig.swipe = o.circularSwipes ? swipeObj->addComponent<SwipeHandler3>() : swipeObj->addComponent<SwipeHandler2>();
  rig.swipe->EsferaCamera = rig.esferaCamera;
  // Half a screen width of finger travel turns about a quarter at 60 frames
  // a second, on a phone and on a desktop window alike; a flick needs about
  // a third of the screen in a fifth of a second.
  rig.swipe->multiplicador = 110.0f * 1280.0f / static_cast<float>(std::max(320, e.screenWidth()));
  rig.swipe->smoothSpeed = 8;
  rig.swipe->flickType = FlickType::MoveOne;

  // Drop surfaces of the cells: thin solid boxes a hair above the floor.
  if (o.dropSurfaces)
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        const float x = first + kCell * static_cast<float>(i), z = first + kCell * static_cast<float>(j);
        GameObject* c = e.createObject("Celda_" + std::to_string(i) + "_" + std::to_string(j));
        c->setTag("Map");
        c->transform()->setPosition(Vec3(x, kCellSurfaceY, z));
        c->addComponent<BoxCollider>()->setSize(Vec3(kCell, 0.6f, kCell));
      }

  // Guide planes and markers.
  GameObject* plano =
      marker(e, "planoGuia", quad(), glow("guia.valid", Vec4(1, 1, 0.55f, 0.55f)), Vec3(18, 1, 18), 0.35f);
  GameObject* plano1 =
      marker(e, "planoGuia1", quad(), glow("guia.refused", Vec4(1, 0.25f, 0.2f, 0.55f)), Vec3(18, 1, 18), 0.35f);
  GameObject* puntero = marker(e, "esferaGuia", diamond(), glow("guia.pointer", Vec4(1, 1, 1, 0.8f)), Vec3(0.8f));
  GameObject* sonda = marker(e, "esferita", diamond(), glow("guia.probe", Vec4(0.4f, 0.9f, 1, 0.6f)), Vec3(0.5f));
  plano->setActive(false);
  plano1->setActive(false);
  sonda->setActive(false);  // shown only when debugging the probes
  GameObject* dragObj = e.createObject("MoveBloque");
  MoveBloque* d = dragObj->addComponent<MoveBloque>();
  d->planoGuia = plano;
  d->planoGuia1 = plano1;
  d->esferaGuia = puntero;
  d->esferita = sonda;
  d->minX = d->minZ = first;
  d->minX2 = d->minZ2 = first;
  d->distancia = kDistancia;
  d->subeRayo = kSubeRayo;
  d->arribay = kArribaY;
  d->factorDiferencia = 0.1f;
  d->factorDiferencia1 = 0.02f;
  rig.drag = d;
  return rig;
}

}  // namespace fontanal
