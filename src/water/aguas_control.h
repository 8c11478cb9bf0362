#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

class InletBase;

// The water inside one piece: whether it is fed, through which inlet, in
// which colour, and whether filling has finished. When the source inlet loses
// its water the body probes its other inlets and hands the piece to the first
// one with water standing at it.
//
// The three bodies differ only in the rules tabulated by `Rules`:
//   body             water object handed to   probe counts         pending search
//   AguasControl     inlet 5                  any volume           run by the inlet at once
//   AguasControl3    inlets 1 and 5           any volume           run by the inlet at once
//   AguasControlB    inlet 5                  tag == colorCubeta   run by the body next frame
class AguasControl : public engine::Behaviour {
 public:
  struct Rules {
    bool handsWaterTo1;
    bool colourFilter;
    bool searchInFrame;
  };

  int hayOrigen = 0;  // 0 empty, 1..6 source inlet, 9 search pending
  std::string hayColor;
  bool llenadoTerminado = false;
  std::array<bool, 7> origen{};                         // inlet k exists
  std::array<engine::Ref<engine::GameObject>, 7> orig;  // the inlet objects
  std::uint32_t mascaraObjeto = engine::layers::bit(engine::layers::kObjeto);
  float sphereRadius = 0.4f;
  bool encontrado = false;
  std::string tag1;
  engine::Ref<engine::GameObject> otherObject;
  bool checkCollision = false;
  std::array<bool, 6> checkCollisionK{};  // checkCollision1 .. checkCollision5

  void start() override;
  // Searches inlets 1..5 in order for water standing at them.
  void doBuscarOrigen();

  // Body probe point of side k (1..5), world units.
  engine::Vec3 probePoint(int k) const;

 protected:
  virtual Rules rules() const { return {false, false, false}; }
  // Whether a volume with this tag counts for the probe.
  virtual bool counts(const std::string& /*tag*/) const { return true; }
};

}  // namespace fontanal
