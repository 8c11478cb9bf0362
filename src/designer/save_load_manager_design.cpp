#include "designer/save_load_manager_design.h"

#include <cmath>
#include <iostream>

#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/piece_configuration.h"
#include "core/save_load_manager.h"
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
  if (!bytes) return;
  LevelFileRead r = readLevelFile(*bytes);
  if (!r) return;
  const Save& save = *r.save;
  for (std::size_t i = 0; i < save.pieza.size(); ++i) {
    if (!save.pieza[i] || !save.hasPosition(i)) break;
    const Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) break;
    const std::string& name = *save.pieza[i];
    const std::string code = save.codeAt(i);
    if (name.find("Cub") != std::string::npos) ++contadorFuentes;
    for (const Template& t : templates) {
      if (t.name.empty() || name.find(t.name) == std::string::npos) continue;
      ultimaPlantilla = t;
      GameObject* clone = UIManagerScript1::placeMovable(engine(), t, pos);
      if (!clone || code != "Y") continue;
      PieceConfiguration* c = SaveLoadManager::configurationOf(*clone, NameFamily::ControlPieza);
      if (!c) c = SaveLoadManager::configurationOf(*clone, NameFamily::ControlFijo);
      if (c) {
        PieceFlags f = c->flags();
        f.esPiezaFija = true;
        c->setFlags(f);
      }
    }
  }
}

void SaveLoadManagerDesign::start() { shared::ControladorJuego::requiredFuentes = contadorFuentes; }

Save SaveLoadManagerDesign::collect() {
  Save s;
  respawns.clear();
  for (GameObject* go : engine().findObjectsWithTag("Pieza")) {
    if (go->destroyRequested()) continue;
    respawns.emplace_back(go);
    const Vec3 p = go->transform()->position();
    const PieceConfiguration* c = SaveLoadManager::configurationOf(*go, NameFamily::ControlFijo);
    s.pieza.emplace_back(go->name());
    s.positionx.push_back(p.x);
    s.positiony.push_back(p.y);
    s.positionz.push_back(p.z);
    s.fijo.emplace_back(c && c->flags().esPiezaFija ? "Y" : "N");
  }
  s.level = shared::ControladorJuego::nivelActual;
  return s;
}

bool SaveLoadManagerDesign::write(const fs::path& path) {
  checkSalvar = true;
  std::string why;
  if (!files::writeAtomic(path, writeLevelFile(collect()), &why)) {
    lastError = why;
    std::cerr << "authoring copy: could not save " << path.string() << ": " << why << "\n";
    return false;
  }
  lastError.clear();
  return true;
}

void SaveLoadManagerDesign::salvarEscena() {
  write(*joinFileName(authoringFolder(engine().storage().designerDir()), authoringBoardCopyName(shared::ControladorJuego::nivelActual)));
}

void SaveLoadManagerDesign::salvarEscenaSolucion() {
  write(*joinFileName(authoringFolder(engine().storage().designerDir()),
                      olderAuthoringSolutionCopyName(shared::ControladorJuego::nivelActual)));
}

}  // namespace fontanal
