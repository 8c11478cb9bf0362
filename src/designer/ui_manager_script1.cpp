/*
 * Loads an older board at creation, saves the table as names and positions, and supplies the piece
 * placement that the other designer scenes share. Placement runs from placeOlderBoard, which picks
 * templates, to placeMovable, which clones one piece and makes its body a handle, to
 * addDesignerTop, which gives it a drop surface where one is needed. The shared steps are static
 * and take the engine as an argument, so callers need no instance of this class.
 */
#include "designer/ui_manager_script1.h"

#include <algorithm>
#include <iostream>

#include "core/board_builder.h"
#include "core/board_plan.h"
#include "core/geometry.h"
#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/shared/controlador_juego.h"
#include "engine/collider.h"
#include "engine/files.h"
#include "play/ui_manager_script.h"

namespace fontanal {

using namespace engine;
namespace fs = std::filesystem;

FONTANAL_OPERATIONS(UIManagerScript1, FONTANAL_OP(UIManagerScript1, doCargarEscena),
                    FONTANAL_OP(UIManagerScript1, salvarEscena), FONTANAL_OP(UIManagerScript1, botonMenuDown))

int UIManagerScript1::designerTopLayer() { return layers::fromName("Guia"); }

void UIManagerScript1::addDesignerTop(Engine& e, GameObject* piece) {
  for (NameFamily f : {NameFamily::ControlPiezaCubetaB, NameFamily::ControlPiezaC, NameFamily::cambiaMascara})
    if (board_builder::configurationOf(*piece, f)) return;
  // A template whose top is a drop surface already needs none.
  for (Transform* c : piece->transform()->children())
    if (c->gameObject()->compareTag("Map")) return;
  // The top is a child of the piece, so world sizes are divided by the piece's scale: at scale 2,
  // a height of 3.8 becomes 1.9 locally. The y scale is used for all three axes, which assumes a
  // uniform scale. The floor of 0.001 prevents a division by zero.
  const float scale = std::max(1e-3f, piece->transform()->lossyScale().y);
  GameObject* top = e.createObject("techoDiseno", piece->transform());
  top->setTag("Map");
  top->setLayer(designerTopLayer());
  top->transform()->setLocalPosition(Vec3(0, geometry::kDropSurfaceAbove / scale, 0));
  auto* box = top->addComponent<BoxCollider>();
  // Just above the body's top face, so rays from above meet it first; as wide
  // as the body, so no neighbour's probe reaches it.
  box->setSize(Vec3(geometry::kBodyWidth / scale, 0.1f / scale, geometry::kBodyWidth / scale));
  box->setCenter(Vec3(0, 0.05f / scale, 0));
}

GameObject* UIManagerScript1::placeMovable(Engine& e, const Template& t, const Vec3& pos) {
  GameObject* g = e.instantiate(t, pos, Vec3(0));
  if (!g) return nullptr;
  if (Transform* body = g->transform()->find("objeto")) body->gameObject()->setLayer(layers::kBloque);
  addDesignerTop(e, g);
  return g;
}

void UIManagerScript1::doCargarEscena() {
  checkCargar = true;
  const auto bytes = engine().storage().loadResource(olderBoardResourceName(shared::ControladorJuego::nivelActual));
  if (!bytes) return;
  LevelFileRead r = readLevelFile(*bytes);
  if (!r) return;
  placeOlderBoard(engine(), templates, *r.save, ultimaPlantilla);
}

void UIManagerScript1::placeOlderBoard(Engine& e, const std::vector<Template>& templates, const Save& save,
                                       Template& last, const std::function<void(GameObject*, std::size_t)>& placed) {
  // Entries below this count have a name and a position, so the loop can read them without
  // testing.
  const std::size_t n = buildableEntries(save);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    for (const Template& t : templates) {
      // An empty template name would be found in every string and clone a piece for each entry.
      // There is no break after a match: "CuFuenteT2Col1" yields two clones at one position if
      // "CuFuenteT2" is also in the list.
      if (t.name.empty() || save.pieza[i]->find(t.name) == std::string::npos) continue;
      last = t;
      GameObject* clone = placeMovable(e, t, pos);
      if (clone && placed) placed(clone, i);
    }
  }
}

Save UIManagerScript1::collect() { return board_builder::collect(engine(), {}, &respawns); }

void UIManagerScript1::salvarEscena() {
  checkSalvar = true;
  const fs::path path = *files::join(authoringFolder(engine().storage().designerDir()),
                                     authoringBoardCopyName(shared::ControladorJuego::nivelActual));
  std::string why;
  // A failed write is reported on the error stream alone; this class keeps no reason for its
  // caller.
  if (!files::writeAtomic(path, writeLevelFile(collect()), &why))
    std::cerr << "authoring copy: could not save " << path.string() << ": " << why << "\n";
}

void UIManagerScript1::botonMenuDown() { UIManagerScript::loadOrReport(engine(), UIManagerScript::kMenuScene); }

}  // namespace fontanal
