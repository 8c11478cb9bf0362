#pragma once
#include "pieces/piece_config_base.h"

namespace fontanal {

// Configuration of a plain piece (channels, grass and brick blocks with water).
class ControlPieza : public PieceConfigBase {
 public:
  engine::Ref<engine::GameObject> objeto;  // body and collision object
  std::array<bool, 7> origen{};            // origen1 .. origen6
  std::array<int, 5> dirCentro{};          // dirCentro1 .. dirCentro4
  bool activarFuente = true;
  bool excepcionMap1 = false;

  NameFamily family() const override { return NameFamily::ControlPieza; }
  void awake() override;
  void start() override;

 protected:
  // The values both plain and coloured pieces hand over.
  void handPlainValues(WaterWiring& w) const;
  // Side plants by the inlet rule of each behaviour.
  void sidePlants(bool inletSidePlantOnlyForDirOne);
};

}  // namespace fontanal
