#pragma once
#include <array>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "pieces/water_wiring.h"

namespace fontanal {

class InletBase;

// The water control of a plain piece. When it starts it keeps the inlets the
// piece has and destroys the others with their side's cascade, tells each
// kept inlet which outlets it opens, tells the body which inlets exist, and
// then switches the inlets' trigger volumes on.
class AguaControl : public engine::Behaviour, public WaterWiring {
 public:
  std::array<engine::Ref<engine::GameObject>, 7> origen;    // inlet objects origen1 .. origen6
  std::array<engine::Ref<engine::GameObject>, 5> cascadas;  // cascade objects cascada1 .. cascada4
  engine::Ref<engine::GameObject> aguas;                    // the water body
  engine::Ref<engine::GameObject> esferaCentro;             // the centre object on the piece's top

  void start() override;

 protected:
  // Number of inlets this control has (6, or 5 for pools).
  virtual int inlets() const { return 6; }
  // Whether a missing centre inlet retags the centre object "Map1".
  virtual bool retagsCentre() const { return true; }
  // Extra values a variant hands to inlet k (1..5) after the common ones.
  virtual void handExtra(InletBase& /*inlet*/, int /*k*/) {}
  virtual void beforeWiring() {}

 private:
  void destroyObject(engine::Ref<engine::GameObject>& o);
};

}  // namespace fontanal
