#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/piece_configuration.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "pieces/water_wiring.h"

namespace fontanal {

// What the piece configuration behaviours share: the code flags, the
// materials they choose from, the plant templates, the water control they
// clone, and the helpers that apply them. Each behaviour keeps its own rules
// (which flags, which objects, which plants) in its own start step.
class PieceConfigBase : public engine::Behaviour, public PieceConfiguration {
 public:
  bool esPiezaFija = false;
  bool esTextura2 = false, esTextura3 = false, esTextura4 = false;
  bool esTextura5 = false, esTextura6 = false, esTextura7 = false;
  std::shared_ptr<engine::Material> materialFijo;
  // materialTextura2 .. materialTextura6, for textures 2, 3, 5, 6 and 7:
  // texture 4 is the plants, not a material, so the slots skip it. Index with
  // materialSlot(texture), never with the texture number.
  std::array<std::shared_ptr<engine::Material>, 7> materialTextura;
  static constexpr int materialSlot(int texture) { return texture < 4 ? texture : texture - 1; }

  engine::Template plantaOrigen;  // inlet-side plant
  engine::Template plantaLado;    // plain-side plant
  engine::Template plantaArriba;  // top plant
  engine::Template plantaUnica;   // single plant

  engine::Template aguaControl;          // the water-control template
  engine::Ref<engine::GameObject> Agua;  // its clone

  PieceFlags flags() const override;
  void setFlags(const PieceFlags& f) override;

  // Designer scenes change no tag or layer.
  static bool designScene();

 protected:
  // Clones the water control at the piece's origin with the given local scale.
  WaterWiring* cloneWaterControl(float scale);
  WaterWiring* wiring() const;
  // Sets `m` on the object's renderer when both exist.
  static void setMaterial(engine::GameObject* o, const std::shared_ptr<engine::Material>& m);
  // Fixed material then textures 2, 3, 5, 6, 7, each set flag replacing the one before.
  void applyMaterialsInOrder(engine::GameObject* o, bool withFixed, bool allTextures) const;
  // A plant clone, child of the piece, at a local position, turned about y.
  engine::GameObject* plant(const engine::Template& t, const engine::Vec3& pos, float turnY, const engine::Vec3& scale);
  // A side plant on side k (1..4); the low-piece rule when `lowRule`.
  void sidePlant(const engine::Template& t, int k, bool lowRule);
  void topPlant();
  engine::GameObject* root() const;
  bool rootNameHas(const std::string& s) const;
};

}  // namespace fontanal
