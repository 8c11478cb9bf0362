/*
 * Builds the small scene objects that templates are assembled from. The visible and trigger
 * builders both go through one helper that creates, parents and places an object, then add their
 * own components. The stock meshes are created on first use and shared by later callers.
 */
#include "content/templates/template_kit.h"

#include "content/procedural/mesh_builder.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal::content::kit {

using namespace engine;

GameObject* shape(Engine& e, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  GameObject* parent, const Vec3& localPos, const Vec3& localScale, const Vec3& euler) {
  GameObject* g = group(e, name, parent, localPos, localScale);
  g->transform()->setLocalEulerAngles(euler);
  g->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return g;
}

GameObject* group(Engine& e, const std::string& name, GameObject* parent, const Vec3& localPos,
                  const Vec3& localScale) {
  // Placement is local to the parent: a y of 0.45 under a piece root of scale 10 is 4.5 world
  // units.
  GameObject* g = e.createObject(name, parent ? parent->transform() : nullptr);
  g->transform()->setLocalPosition(localPos);
  g->transform()->setLocalScale(localScale);
  return g;
}

GameObject* waterObject(Engine& e, const std::string& name, GameObject* parent, const Vec3& localPos, float r) {
  GameObject* g = group(e, name, parent, localPos);
  g->setLayer(layers::kObjeto);
  // The tag starts as "color1" for every caller, since no colour is passed in.
  g->setTag("color1");
  auto* s = g->addComponent<SphereCollider>();
  s->setRadius(r);
  s->setTrigger(true);
  g->setActive(false);
  return g;
}

std::shared_ptr<Mesh> unitBox() {
  // Callers share this one mesh, so editing its vertices would alter every object drawing it.
  static auto m = MeshBuilder::box(Vec3(1));
  return m;
}
std::shared_ptr<Mesh> unitSphere() {
  static auto m = MeshBuilder::sphere(1.0f, 14, 8);
  return m;
}
std::shared_ptr<Mesh> unitCylinder() {
  static auto m = MeshBuilder::cylinder(1.0f, 1.0f, 14);
  return m;
}
std::shared_ptr<Mesh> unitPlane() {
  static auto m = MeshBuilder::plane(Vec2(1), Vec2(1));
  return m;
}

// For example, kind "X" with colour 2 gives "fx.X.2"; the colour's range isn't checked.
std::string fx(const std::string& kind, int colour) { return "fx." + kind + "." + std::to_string(colour); }

}  // namespace fontanal::content::kit
