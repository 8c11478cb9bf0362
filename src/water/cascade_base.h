#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/material.h"

namespace fontanal {

// What the cascades of a water control share: the side they serve and its
// constants, the colour the feeding inlet gives them, their lips, spheres
// and end plane, and the ground probe. Positions of clones and spheres are
// in the cascade's local units (world scale 10), probes in world units.
class CascadeBase : public engine::Behaviour {
 public:
  // Per-side constants (side 1 = -x, 2 = +z, 3 = +x, 4 = -z).
  struct Side {
    engine::Vec3 neighbour;  // neighbour probe offset (world)
    float turn;              // rotation of clones about y
    engine::Vec3 exit;       // exit sphere (local x, z)
    engine::Vec3 wayOut;     // way-out probe offset (world)
    engine::Vec3 junction;   // junction marker (local x, z)
    float junctionTurn;
    engine::Vec3 axis;  // outward unit direction
  };
  static const Side& sideConstants(int side);

  std::array<bool, 5> cascadaK{};  // cascada1 .. cascada4: the side served
  int color = 1;
  engine::Ref<engine::GameObject> esferaSalida;
  engine::Ref<engine::GameObject> esferaFiltrante;
  engine::Ref<engine::GameObject> plano, planoCurvo;
  engine::Ref<engine::GameObject> planoFin;                         // may be absent
  std::array<std::shared_ptr<engine::Material>, 5> materialColorK;  // materialColor1 .. materialColor4
  std::uint32_t mascaraSuelo = 0;
  std::uint32_t mascaraDefault = 0;
  float sphereRadius = 2.0f;
  float sphereRadius1 = 2.0f;
  int altura = 0, altura_old = 0, color_old = 1;
  engine::Ref<engine::GameObject> cascada;  // the current falling-water clone
  engine::Vec3 landingPoint{0};

  // The side whose flag is set (the last one when several are).
  int side() const {
    int s = 0;
    for (int k = 1; k <= 4; ++k)
      if (cascadaK[k]) s = k;
    return s == 0 ? 4 : s;
  }

 protected:
  // The index of the first depth whose probe finds ground, or `none`.
  // The last answer is kept while nothing in the collision world changes
  // near the probes, so a cascade at rest costs one stamp look-up a frame.
  int measure(const float* depths, int count, int none) {
    // Nothing changed anywhere in the collision world, the cascade did not
    // move and is asked the same: the same answer. Most frames of most
    // cascades end here, so the check stays in line.
    const LastMeasure& m = last_;
    if (m.valid && m.clock == engine().collisionChangeClock() && m.pose == transform()->changeStamp() &&
        m.depths == depths && m.count == count && m.none == none && m.mask == mascaraSuelo &&
        m.radius == sphereRadius && m.side == side()) {
      landingPoint = m.landing;
      return m.result;
    }
    return measureAgain(depths, count, none);
  }
  engine::GameObject* cloneChild(const engine::Template& t, const engine::Vec3& localPos, float turnY,
                                 std::optional<engine::Vec3> localScale = std::nullopt);
  engine::Vec3 outward(float o, float y) const;
  void showEndPlane();
  // Landing test: shows the filtering sphere when the fall ends on a closed top.
  void placeFilteringSphere(float outwardDistance, float y);
  void placeExitSphere(float y);
  std::string colourTag() const { return "color" + std::to_string(color); }

 private:
  int measureAgain(const float* depths, int count, int none);
  struct LastMeasure {
    bool valid = false;
    std::uint64_t clock = 0;  // the world's change clock when last checked
    std::uint64_t stamp = 0;  // the probes' cells' change stamp then
    engine::Vec3 base{0};
    std::uint64_t pose = 0;  // the transform's change stamp then
    int side = 0;
    const float* depths = nullptr;
    int count = 0, none = 0;
    std::uint32_t mask = 0;
    float radius = 0;
    int result = 0;
    engine::Vec3 landing{0};
  } last_;
};

}  // namespace fontanal
