#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/material.h"

namespace fontanal {

// Pieces that find water without inlets of their own: small spheres at the
// four sides are tested for water objects; water found at side k shows
// `agua` k and, after `espera`, opens the outlets of the other open sides.
// Test points are in world units from the piece's position. The outlets
// opened for side k carry the colour (tag) of the water found there, and
// the side water shows it, as every other channel hands its colour on.
//
//   member         the scan runs                 ground condition       extras
//   ControlRecta   every frame                   yes                    waterfall below side 3 (fed at side 1)
//   ControlGrifo   every frame                   tested, not required   probe marker `esferita`
//   ControlBloque  when water enters its volume  yes                    none
class SideScanBase : public engine::Behaviour {
 public:
  std::array<bool, 5> ladoK{};  // lado1 .. lado4: open sides (ladoK: `lado` is the straight's waterfall side)
  float distancia = 8.0f;
  float sphereRadius = 1.0f;
  std::uint32_t mascara = 0;
  std::uint32_t mascaraSuelo = 0;
  std::array<engine::Ref<engine::GameObject>, 5> agua;    // agua1 .. agua4
  std::array<engine::Ref<engine::GameObject>, 5> esfera;  // esfera1 .. esfera4
  float espera = 0.5f;
  std::array<bool, 5> check{};           // check1 .. check4
  std::array<bool, 5> checkCollision{};  // checkCollision1 .. checkCollision4
  engine::Vec3 vector1{0};
  bool checkSuelo = false;
  std::array<std::string, 5> colorLado;  // tag of the water last found at side k ("" none yet)
  // The side water's material by colour 1..4; unset ones keep the template's.
  std::array<std::shared_ptr<engine::Material>, 5> materialAguaK;

  void start() override;

  // Delayed calls, one per side where the water came in.
  void doActivarEsfera1() { open(1); }
  void doActivarEsfera2() { open(2); }
  void doActivarEsfera3() { open(3); }
  void doActivarEsfera4() { open(4); }

  engine::Vec3 sidePoint(int k) const;
  engine::Vec3 groundPoint() const;
  // Colour number 1..4 of the water last found at side k; 0 unknown.
  int colourAt(int k) const;

  FONTANAL_DECLARE_OPERATIONS();

 protected:
  // One scan of ground and sides; `groundRequired` false runs the sides
  // whatever the ground test found.
  void scan(bool groundRequired);
  void open(int k);
  // Records the colour of the water found at side k (probe at vector1).
  void noteColour(int k);
  // Hooks for the members' extras.
  virtual void probed(int /*k*/, const engine::Vec3& /*p*/) {}
  virtual void opened(int /*k*/) {}
  virtual void groundLost() {}
  virtual void dried() {}

 private:
  void allOff();
  bool groundRequired_ = true;
};

}  // namespace fontanal
