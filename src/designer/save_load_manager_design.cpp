/*
 * Rebuilds a packaged older board while the object is created and writes the board on the table
 * back as an authoring copy. The water targets are counted from the file's names before any piece
 * is cloned, held in contadorFuentes, and published as the shared requirement at the start step.
 * Both save operations go through write, which collects the tagged pieces afresh, so edits made
 * since loading are included.
 */
#include "designer/save_load_manager_design.h"

#include <iostream>

#include "core/board_builder.h"
#include "core/board_plan.h"
#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/piece_configuration.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "designer/ui_manager_script1.h"
#include "engine/files.h"

namespace fontanal {

using namespace engine;
namespace fs = std::filesystem;

FONTANAL_OPERATIONS(SaveLoadManagerDesign, FONTANAL_OP(SaveLoadManagerDesign, salvarEscena),
                    FONTANAL_OP(SaveLoadManagerDesign, salvarEscenaSolucion))

void SaveLoadManagerDesign::awake() {
  contadorFuentes = 0;
  checkCargar = true;
  const int n = shared::ControladorJuego::nivelActual;
  const std::string asset =
      shared::UIManagerSelScript::var_solucion == 1 ? olderSolutionResourceName(n) : olderBoardResourceName(n);
  const auto bytes = engine().storage().loadResource(asset);
  // With no asset, or one that cannot be read, the table stays empty and the count stays 0, which
  // start then publishes as the requirement.
  if (!bytes) return;
  LevelFileRead r = readLevelFile(*bytes);
  if (!r) return;
  const Save& save = *r.save;
  // Every "Cub" piece counts as a target, matched or not.
  for (std::size_t i = 0, n = buildableEntries(save); i < n; ++i)
    if (save.pieza[i]->find("Cub") != std::string::npos) ++contadorFuentes;
  // The callback runs once per clone, and an entry can yield several, so `i` leads back to the
  // entry's code. ControlPieza is tried before ControlFijo; a piece with neither ignores its "Y".
  UIManagerScript1::placeOlderBoard(engine(), templates, save, ultimaPlantilla, [&](GameObject* clone, std::size_t i) {
    if (save.codeAt(i) != "Y") return;
    PieceConfiguration* c = board_builder::configurationOf(*clone, NameFamily::ControlPieza);
    if (!c) c = board_builder::configurationOf(*clone, NameFamily::ControlFijo);
    if (c) {
      PieceFlags f = c->flags();
      f.esPiezaFija = true;
      c->setFlags(f);
    }
  });
}

void SaveLoadManagerDesign::start() { shared::ControladorJuego::requiredFuentes = contadorFuentes; }

Save SaveLoadManagerDesign::collect() {
  board_builder::Collect how;
  // Only a fixed ControlFijo piece is written as fixed.
  how.code = [](const GameObject& go) -> std::string {
    const PieceConfiguration* c = board_builder::configurationOf(go, NameFamily::ControlFijo);
    return c && c->flags().esPiezaFija ? "Y" : "N";
  };
  return board_builder::collect(engine(), how, &respawns);
}

bool SaveLoadManagerDesign::write(const fs::path& path) {
  checkSalvar = true;
  std::string why;
  if (!files::writeAtomic(path, writeLevelFile(collect()), &why)) {
    lastError = why;
    std::cerr << "authoring copy: could not save " << path.string() << ": " << why << "\n";
    return false;
  }
  // Cleared on success, so a non-empty lastError always belongs to the latest write.
  lastError.clear();
  return true;
}

void SaveLoadManagerDesign::salvarEscena() {
  write(*files::join(authoringFolder(engine().storage().designerDir()),
                     authoringBoardCopyName(shared::ControladorJuego::nivelActual)));
}

void SaveLoadManagerDesign::salvarEscenaSolucion() {
  write(*files::join(authoringFolder(engine().storage().designerDir()),
                     olderAuthoringSolutionCopyName(shared::ControladorJuego::nivelActual)));
}

}  // namespace fontanal
