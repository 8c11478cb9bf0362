#pragma once
#include <string>
#include <vector>

#include "core/save.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// Loads the older board "gamesave" + N without codes and writes its
// authoring copy with names and positions only.
class UIManagerScript1 : public engine::Behaviour {
 public:
  std::vector<engine::Template> templates;
  engine::Template ultimaPlantilla;
  std::vector<engine::Ref<engine::GameObject>> respawns;
  bool checkSalvar = false;
  bool checkCargar = false;

  void awake() override { doCargarEscena(); }
  void doCargarEscena();
  void salvarEscena();
  void botonMenuDown();
  // The board with names and positions, no codes.
  Save collect();

  // Clones a piece for an authoring scene, unrotated, with its body as a
  // handle so the maker can move it whatever its kind.
  static engine::GameObject* placeMovable(engine::Engine& e, const engine::Template& t, const engine::Vec3& pos);

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
