#include "core/save_load_manager.h"

#include <cmath>

#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/files.h"

namespace fontanal {

namespace fs = std::filesystem;
using engine::GameObject;

FONTANAL_OPERATIONS(SaveLoadManager, FONTANAL_OP(SaveLoadManager, doBorradoPiezas),
                    FONTANAL_OP(SaveLoadManager, salvarEscena), FONTANAL_OP(SaveLoadManager, salvarEscenaSolucion))

namespace {

constexpr const char* kPiezaTag = "Pieza";

PlatformIdentity identityOf(const engine::Storage& s) {
  PlatformIdentity id;
  switch (s.platform) {
    case engine::PlatformId::Android: id.platform = Platform::Android; break;
    case engine::PlatformId::IPhone: id.platform = Platform::IPhone; break;
    case engine::PlatformId::Other: id.platform = Platform::Other; break;
  }
  id.authoring = s.authoring;
  return id;
}

bool designerCopiesFirst(const engine::Storage& s) {
  return readsDesignerCopies(identityOf(s), shared::UIManagerSelScript0::var_design != 0);
}

}  // namespace

void SaveLoadManager::start() {
  contadorFuentes = 0;
  solution = false;
  const bool read = shared::UIManagerSelScript::var_solucion != 0 ? doCargarSolucion() : doCargarEscena();
  // (The rate prompt after a level board joins here with the level flow.)

  // The one place in the play scene where the requirement is set: later builds
  // of the scene count again but leave it.
  shared::ControladorJuego::requiredFuentes = contadorFuentes;
  shared::ControladorJuego::nivelLeido = read;
  if (solutionButton) solutionButton->setActive(true);
  if (backButton) backButton->setActive(false);
  // (Reading the solution credits joins here with the solutions.)
}

// ---------------------------------------------------------------- choosing the source

bool SaveLoadManager::doCargarEscena() {
  return designerCopiesFirst(engine().storage()) ? doCargarEscenaDesign() : doCargarEscenaResources();
}

bool SaveLoadManager::doCargarEscenaDesign() {
  const engine::Storage& s = engine().storage();
  const fs::path path =
      designerLevelPath(shared::ControladorJuego::nivelActual, identityOf(s), s.userDataDir(), s.designerDir());
  if (!engine::files::exists(path)) return doCargarEscenaResources();
  return readBoardFile(path);
}

bool SaveLoadManager::doCargarEscenaResources() {
  return readBoardResource(levelResourceName(shared::ControladorJuego::nivelActual));
}

bool SaveLoadManager::doCargarSolucion() {
  return designerCopiesFirst(engine().storage()) ? doCargarSolucionDesign() : doCargarSolucionResources();
}

bool SaveLoadManager::doCargarSolucionDesign() {
  const engine::Storage& s = engine().storage();
  const fs::path path =
      designerSolutionPath(shared::ControladorJuego::nivelActual, identityOf(s), s.userDataDir(), s.designerDir());
  if (!engine::files::exists(path)) return doCargarSolucionResources();
  return readBoardFile(path);
}

bool SaveLoadManager::doCargarSolucionResources() {
  return readBoardResource(solutionResourceName(shared::ControladorJuego::nivelActual));
}

bool SaveLoadManager::readBoardFile(const fs::path& path) {
  // The whole file is read and closed before anything is built, so no failure
  // later on can leave it open.
  return buildFrom(engine::files::readAll(path));
}

bool SaveLoadManager::readBoardResource(const std::string& name) {
  return buildFrom(engine().storage().loadResource(name));
}

bool SaveLoadManager::buildFrom(const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes) return false;
  LevelFileRead r = readLevelFile(*bytes);
  if (!r) return false;
  save = std::move(*r.save);
  doProcesoPiezas();
  return true;
}

// ---------------------------------------------------------------- building

std::vector<std::string> SaveLoadManager::templateNames() const {
  if (templates.empty()) return engine().templateNames();
  std::vector<std::string> names;
  names.reserve(templates.size());
  for (const engine::Template& t : templates) names.push_back(t.name);
  return names;
}

PieceConfiguration* SaveLoadManager::configurationOf(const GameObject& piece, NameFamily family) {
  for (PieceConfiguration* c : piece.getComponents<PieceConfiguration>())
    if (c->family() == family) return c;
  return nullptr;
}

void SaveLoadManager::doProcesoPiezas() {
  const std::vector<std::string> names = templateNames();
  for (std::size_t i = 0; i < save.pieza.size(); ++i) {
    // An entry without a name or a real position ends the build; the pieces
    // built so far stay.
    if (!save.pieza[i] || !save.hasPosition(i)) break;
    const engine::Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) break;
    const std::string& name = *save.pieza[i];
    const std::string code = save.codeAt(i);

    // A target counts whether or not a template matches it.
    if (isWaterTarget(name)) ++contadorFuentes;
    const int colour = colourOf(name);

    const auto match = matchTemplate(name, names);
    if (!match) continue;
    GameObject* clone = engine().instantiate(names[*match], pos, engine::Vec3(0));
    if (!clone) continue;
    // Colour and flags go in after the clone's creation step and before its
    // start step, where the configuration behaviour applies them.
    if (colour != 0) {
      clone->setName(name);
      for (PieceConfiguration* c : clone->getComponents<PieceConfiguration>()) c->setColor(colour);
    }
    if (code != "N") {
      const NameFamily family = nameFamilyOf(name);
      if (PieceConfiguration* c = configurationOf(*clone, family)) c->setFlags(applyCode(family, code, c->flags()));
    }
  }
}

// ---------------------------------------------------------------- collecting and clearing

Save SaveLoadManager::collect() {
  Save s;
  respawns.clear();
  for (GameObject* go : engine().findObjectsWithTag(kPiezaTag)) {
    // A piece cleared this frame is still findable until the frame ends; it is
    // no longer on the board.
    if (go->destroyRequested()) continue;
    respawns.emplace_back(go);
    const engine::Vec3 p = go->transform()->position();
    const NameFamily family = nameFamilyOf(go->name());
    const PieceConfiguration* c = configurationOf(*go, family);
    s.pieza.emplace_back(go->name());
    s.positionx.push_back(p.x);
    s.positiony.push_back(p.y);
    s.positionz.push_back(p.z);
    s.fijo.emplace_back(boardCodeFor(family, c ? c->flags() : PieceFlags{}));
  }
  s.level = shared::ControladorJuego::nivelActual;
  return s;
}

void SaveLoadManager::doBorradoPiezas() {
  respawns.clear();
  for (GameObject* go : engine().findObjectsWithTag(kPiezaTag)) {
    respawns.emplace_back(go);
    engine().destroy(go);
  }
}

// ---------------------------------------------------------------- writing

bool SaveLoadManager::writeBoardFile(const fs::path& path) {
  // Replaced atomically: a failed write leaves the old file as it was.
  const std::vector<std::uint8_t> bytes = writeLevelFile(collect());
  std::string why;
  if (!engine::files::writeAtomic(path, bytes, &why)) {
    lastError = why;
    return false;
  }
  lastError.clear();
  return true;
}

bool SaveLoadManager::doSalvarTablero() {
  const engine::Storage& s = engine().storage();
  return writeBoardFile(boardSnapshotPath(identityOf(s), s.userDataDir(), s.designerDir()));
}

bool SaveLoadManager::doCargarTablero() {
  const engine::Storage& s = engine().storage();
  return readBoardFile(boardSnapshotPath(identityOf(s), s.userDataDir(), s.designerDir()));
}

void SaveLoadManager::salvarEscena() {
  const int n = shared::ControladorJuego::nivelActual;
  writeBoardFile(*joinFileName(fs::path(kAuthoringFolder), authoringBoardCopyName(n)));
}

void SaveLoadManager::salvarEscenaSolucion() {
  const int n = shared::ControladorJuego::nivelActual;
  writeBoardFile(*joinFileName(fs::path(kAuthoringFolder), authoringSolutionCopyName(n)));
}

}  // namespace fontanal
