/*
 * Shared steps of the piece behaviours: clone the water control and find it again, choose
 * materials by flag, and place plants. The clone is reached later through Agua, so handing values
 * over after awake relies on cloneWaterControl having filled it. A missing object, material or
 * clone ends a step quietly.
 */
#include "pieces/piece_config_base.h"

#include "core/shared/ui_manager_sel_script.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

using namespace engine;

PieceFlags PieceConfigBase::flags() const {
  PieceFlags f;
  f.esPiezaFija = esPiezaFija;
  f.esTextura2 = esTextura2;
  f.esTextura3 = esTextura3;
  f.esTextura4 = esTextura4;
  f.esTextura5 = esTextura5;
  f.esTextura6 = esTextura6;
  f.esTextura7 = esTextura7;
  return f;
}

void PieceConfigBase::setFlags(const PieceFlags& f) {
  esPiezaFija = f.esPiezaFija;
  esTextura2 = f.esTextura2;
  esTextura3 = f.esTextura3;
  esTextura4 = f.esTextura4;
  esTextura5 = f.esTextura5;
  esTextura6 = f.esTextura6;
  esTextura7 = f.esTextura7;
}

// Level selection's var_design (a designer scene is open), not part
// selection's design mode of the same name.
bool PieceConfigBase::designScene() { return shared::UIManagerSelScript::var_design != 0; }

// Returns null when the clone fails or carries no WaterWiring; in the second case the clone still
// stays in Agua.
WaterWiring* PieceConfigBase::cloneWaterControl(float scale) {
  GameObject* g = engine().instantiate(aguaControl, Vec3(0), Vec3(0), transform());
  if (!g) return nullptr;
  g->transform()->setLocalPosition(Vec3(0));
  g->transform()->setLocalScale(Vec3(scale));
  Agua = g;
  return g->getComponent<WaterWiring>();
}

WaterWiring* PieceConfigBase::wiring() const {
  GameObject* g = Agua.get();
  return g ? g->getComponent<WaterWiring>() : nullptr;
}

void PieceConfigBase::setMaterial(GameObject* o, const std::shared_ptr<Material>& m) {
  if (!o || !m) return;
  if (auto* r = o->getComponent<MeshRenderer>()) r->setMaterial(m);
}

// The last set flag with a material wins. With textures 2 and 5 set, slot 2 is applied and then
// slot 4 replaces it; if slot 4 is empty, slot 2 stays.
void PieceConfigBase::applyMaterialsInOrder(GameObject* o, bool withFixed, bool allTextures) const {
  if (withFixed && esPiezaFija) setMaterial(o, materialFijo);
  if (esTextura2) setMaterial(o, materialTextura[materialSlot(2)]);
  if (esTextura3) setMaterial(o, materialTextura[materialSlot(3)]);
  if (!allTextures) return;
  if (esTextura5) setMaterial(o, materialTextura[materialSlot(5)]);
  if (esTextura6) setMaterial(o, materialTextura[materialSlot(6)]);
  if (esTextura7) setMaterial(o, materialTextura[materialSlot(7)]);
}

GameObject* PieceConfigBase::plant(const Template& t, const Vec3& pos, float turnY, const Vec3& scale) {
  GameObject* g = engine().instantiate(t, transform()->position(), Vec3(0), transform());
  if (!g) return nullptr;
  // These local values replace the world position and turn given to instantiate.
  g->transform()->setLocalPosition(pos);
  g->transform()->setLocalEulerAngles(Vec3(0, turnY, 0));
  g->transform()->setLocalScale(scale);
  return g;
}

void PieceConfigBase::sidePlant(const Template& t, int k, bool lowRule) {
  static const Vec3 kPos[5] = {{}, {-1.01f, 0, 0}, {0, 0, 1.01f}, {1.01f, 0, 0}, {0, 0, -1.01f}};
  static constexpr float kTurn[5] = {0, -90, 0, 90, 180};
  // The height is the piece's world y, and 4.0 itself is not low. At y 3.5 a plant sits at -0.06
  // with height scale 0.8; at 4.0 it sits at -0.66 with scale 2.
  const bool low = lowRule && transform()->position().y < 4.0f;
  Vec3 p = kPos[k];
  p.y = low ? -0.06f : -0.66f;
  plant(t, p, kTurn[k], low ? Vec3(1, 0.8f, 1) : Vec3(1, 2, 1));
}

void PieceConfigBase::topPlant() {
  GameObject* g = plant(plantaArriba, Vec3(0, 0.3f, 0), 0, Vec3(2, 1, 2));
  // plant() turns about y only, so the tilt about x is set afterwards.
  if (g) g->transform()->setLocalEulerAngles(Vec3(-90, 0, 0));
}

GameObject* PieceConfigBase::root() const { return gameObject(); }

// Matches anywhere in the name and by case, so "Bloque" also matches "BloqueFijo".
bool PieceConfigBase::rootNameHas(const std::string& s) const { return root()->name().find(s) != std::string::npos; }

}  // namespace fontanal
