#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/save.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The older authoring loader: builds the packaged older board "gamesave" + N
// (or its solution "solu" + N) when created, counting every name with "Cub"
// as a water target, and writes authoring copies of the board under
// "Assets/Resources/" with "Y" for fixed blocks only.
class SaveLoadManagerDesign : public engine::Behaviour {
 public:
  std::vector<engine::Template> templates;  // scan order
  engine::Template ultimaPlantilla;         // the template last matched
  std::vector<engine::Ref<engine::GameObject>> respawns;
  int contadorFuentes = 0;
  bool checkSalvar = false;
  bool checkCargar = false;
  std::string lastError;  // why the last write failed

  void awake() override;
  // The requirement is set here, after every creation step: the completion
  // controller clears it at its own creation step, in no fixed order with ours.
  void start() override;

  void salvarEscena();
  void salvarEscenaSolucion();
  // The board as the authoring copies hold it.
  Save collect();

  FONTANAL_DECLARE_OPERATIONS();

 private:
  bool write(const std::filesystem::path& path);
};

}  // namespace fontanal
