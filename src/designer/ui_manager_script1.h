#pragma once
#include <cstddef>
#include <functional>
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
  // handle so the maker can move it whatever its kind, and (see addDesignerTop)
  // a top that other pieces can be dropped on.
  static engine::GameObject* placeMovable(engine::Engine& e, const engine::Template& t, const engine::Vec3& pos);
  // Designer scenes change no tags, so the tops that become drop surfaces only
  // in play (fountains) are none there, and the carry ray, stopped by such a
  // piece's body, could never aim at a stack on it. This adds a thin drop
  // surface on the top, 3.8 above the root (the next level's drop point is 4.2
  // higher), on layer "Guia", which no water probe and no climb test sees.
  // Pieces whose tops refuse drops in play (pools, coloured pieces, side
  // bricks) and pieces whose top is tagged already get none.
  static void addDesignerTop(engine::Engine& e, engine::GameObject* piece);
  static int designerTopLayer();
  // Places an older board as the older loaders do: every entry up to the
  // first without a name or a real position, once for every template whose
  // name its name contains (not just the first), each clone by placeMovable.
  // `last` is left at the last template used; `placed` hears of every clone.
  static void placeOlderBoard(engine::Engine& e, const std::vector<engine::Template>& templates, const Save& save,
                              engine::Template& last,
                              const std::function<void(engine::GameObject* clone, std::size_t entry)>& placed = {});

  FONTANAL_DECLARE_OPERATIONS();
};

}  // namespace fontanal
