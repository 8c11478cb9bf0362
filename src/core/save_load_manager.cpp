#include "core/save_load_manager.h"

#include <cmath>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/parts.h"
#include "core/piece_in_flight.h"
#include "engine/files.h"
#include "engine/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace fontanal {

namespace fs = std::filesystem;
using engine::GameObject;

FONTANAL_OPERATIONS(SaveLoadManager, FONTANAL_OP(SaveLoadManager, doBorradoPiezas),
                    FONTANAL_OP(SaveLoadManager, salvarEscena), FONTANAL_OP(SaveLoadManager, salvarEscenaSolucion),
                    FONTANAL_OP(SaveLoadManager, doRestartLevel), FONTANAL_OP(SaveLoadManager, botonCompleteOff),
                    FONTANAL_OP(SaveLoadManager, doActivarBotones), FONTANAL_OP(SaveLoadManager, doDesactivarBotones),
                    FONTANAL_OP(SaveLoadManager, doProcessRate), FONTANAL_OP(SaveLoadManager, showRateUs),
                    FONTANAL_OP(SaveLoadManager, doNotNow), FONTANAL_OP(SaveLoadManager, doRate),
                    FONTANAL_OP(SaveLoadManager, doRecuperarSoluciones), FONTANAL_OP(SaveLoadManager, showSolution),
                    FONTANAL_OP(SaveLoadManager, okSolution), FONTANAL_OP(SaveLoadManager, cancelSolution),
                    FONTANAL_OP(SaveLoadManager, closeNoMore), FONTANAL_OP(SaveLoadManager, doSolucionLevel),
                    FONTANAL_OP(SaveLoadManager, doTestSolution),
                    FONTANAL_OP(SaveLoadManager, doOcultarAviso))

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

// Design mode is part selection's var_design (UIManagerSelScript0), the hidden
// developer switch; level selection's var_design of the same name says which
// scene opens and is not read here (docs/architecture.md, "Two var_design").
bool designerCopiesFirst(const engine::Storage& s) {
  return shared::SaveLoadManager::designerCopies ||
         readsDesignerCopies(identityOf(s), shared::UIManagerSelScript0::var_design != 0);
}

// Colours of the controls: enabled, disabled, and the badge and paid
// solution button (bytes 0..255).
const engine::Vec4 kLight(0.9f, 0.9f, 0.9f, 1.0f);
const engine::Vec4 kGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr engine::Vec4 bytes(int r, int g, int b, int a) {
  return engine::Vec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                      static_cast<float>(a) / 255.0f);
}
const engine::Vec4 kBadgeOff = bytes(85, 163, 112, 255);
const engine::Vec4 kBadgeOn = bytes(146, 248, 180, 255);  // also the paid solution button

void show(const engine::Ref<GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
void setInteractable(const engine::Ref<GameObject>& go, bool on) {
  if (!go) return;
  if (auto* b = go->getComponentInChildren<engine::ui::Button>(true)) b->interactable = on;
}
void tint(const engine::Ref<GameObject>& go, const engine::Vec4& c) {
  if (!go) return;
  if (auto* g = go->getComponent<engine::ui::Graphic>()) g->color = c;
}
void setText(const engine::Ref<GameObject>& go, const std::string& t) {
  if (!go) return;
  if (auto* label = go->getComponent<engine::ui::Text>()) label->text = t;
}

ControladorJuego* controllerOf(const engine::Engine& e) { return e.findObjectOfType<ControladorJuego>(); }

}  // namespace

void SaveLoadManager::start() {
  contadorFuentes = 0;
  solution = false;
  bool read = false;
  if (shared::UIManagerSelScript::var_solucion != 0) {
    read = doCargarSolucion();
  } else {
    read = doCargarEscena();
    // The completion controller's start step frees the pieces; the rate
    // prompt may lock them again, so it must come after. Should the
    // controller not have started yet, the rule waits for the end of this
    // frame, after every start step.
    ControladorJuego* cj = controllerOf(engine());
    if (cj && !cj->started())
      invoke("doProcessRate", 0.0f);
    else
      doProcessRate();
  }

  // The one place in the play scene where the requirement is set: later builds
  // of the scene count again but leave it.
  shared::ControladorJuego::requiredFuentes = contadorFuentes;
  // A board with nothing to fill (a damaged file that still parses, an empty
  // one) would complete at the first check and raise the progress: like an
  // unreadable file, it never completes.
  if (read && contadorFuentes == 0)
    std::cerr << "fontanal: level " << shared::ControladorJuego::nivelActual
              << " has no water target; it cannot be completed\n";
  shared::ControladorJuego::nivelLeido = read && contadorFuentes > 0;
  if (solutionButton) solutionButton->setActive(true);
  if (backButton) backButton->setActive(false);
  doRecuperarSoluciones();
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
  std::string why;
  auto bytes = engine::files::readAll(path, engine::files::kDefaultReadLimit, &why);
  if (!bytes) {
    std::cerr << "fontanal: level file refused: " << why << "\n";
    return false;
  }
  return buildFrom(*bytes, path.string());
}

bool SaveLoadManager::readBoardResource(const std::string& name) {
  auto bytes = engine().storage().loadResource(name);
  if (!bytes) {
    std::cerr << "fontanal: level file " << name << " is not among the game's files\n";
    return false;
  }
  return buildFrom(*bytes, name);
}

bool SaveLoadManager::buildFrom(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  LevelFileRead r = readLevelFile(bytes);
  if (!r) {
    std::cerr << "fontanal: level file " << what << " refused: " << r.error << "\n";
    return false;
  }
  save = std::move(*r.save);
  if (save.pieza.empty()) std::cerr << "fontanal: level file " << what << " holds no pieces\n";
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
  // No board holds more than seven levels on a cell, nor more pieces than a
  // full 7x7 board of such stacks: a file asking for more is refused past
  // that, rather than piling up pieces without end.
  std::map<std::pair<long long, long long>, int> perCell;
  int built = 0, refusedStack = 0, refusedBoard = 0;
  for (const GameObject* go : engine().findObjectsWithTag(kPiezaTag)) {
    if (go->destroyRequested()) continue;
    const engine::Vec3 p = go->transform()->position();
    ++perCell[{std::llround(p.x / geometry::kCell), std::llround(p.z / geometry::kCell)}];
    ++built;
  }
  for (std::size_t i = 0; i < save.pieza.size(); ++i) {
    // An entry without a name or a real position ends the build; the pieces
    // built so far stay.
    if (!save.pieza[i] || !save.hasPosition(i)) break;
    const engine::Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) break;
    const std::string& name = *save.pieza[i];
    const std::string code = save.codeAt(i);
    if (std::fabs(pos.x) > 1e6f || std::fabs(pos.z) > 1e6f) continue;  // no cell there
    int& onCell = perCell[{std::llround(pos.x / geometry::kCell), std::llround(pos.z / geometry::kCell)}];
    if (onCell >= geometry::kMaxStackLevels) {
      ++refusedStack;
      continue;
    }
    if (built >= geometry::kMaxBoardPieces) {
      ++refusedBoard;
      continue;
    }
    ++onCell;
    ++built;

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
  if (refusedStack > 0)
    std::cerr << "fontanal: level " << save.level << ": " << refusedStack << " piece(s) refused: a cell holds at most "
              << geometry::kMaxStackLevels << " levels\n";
  if (refusedBoard > 0)
    std::cerr << "fontanal: level " << save.level << ": " << refusedBoard << " piece(s) refused: a board holds at most "
              << geometry::kMaxBoardPieces << " pieces\n";
}

// ---------------------------------------------------------------- collecting and clearing

Save SaveLoadManager::collect() {
  Save s;
  respawns.clear();
  std::vector<std::pair<const GameObject*, engine::Vec3>> inFlight;
  for (const PieceInFlight* mover : engine().findObjectsOfType<PieceInFlight>()) {
    engine::Vec3 landing(0);
    if (const GameObject* go = mover->pieceInFlight(landing)) inFlight.emplace_back(go, landing);
  }
  for (GameObject* go : engine().findObjectsWithTag(kPiezaTag)) {
    // A piece cleared this frame is still findable until the frame ends; it is
    // no longer on the board.
    if (go->destroyRequested()) continue;
    respawns.emplace_back(go);
    engine::Vec3 p = go->transform()->position();
    for (const auto& [piece, landing] : inFlight)
      if (piece == go) p = landing;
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
    // Destruction waits for the end of the frame, but a board built in its
    // place this frame must not see this one's water: switched off now, its
    // colliders leave the world before the next trigger pass. Marked for
    // destruction first, its inlets go without touching the counts.
    go->setActive(false);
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
  if (s.readOnly) {
    // Another instance owns the data folder; its snapshot is not ours to replace.
    lastError = "another instance of the game is using the data folder";
    return false;
  }
  return writeBoardFile(boardSnapshotPath(identityOf(s), s.userDataDir(), s.designerDir()));
}

bool SaveLoadManager::doCargarTablero() {
  const engine::Storage& s = engine().storage();
  return readBoardFile(boardSnapshotPath(identityOf(s), s.userDataDir(), s.designerDir()));
}

void SaveLoadManager::salvarEscena() {
  const int n = shared::ControladorJuego::nivelActual;
  writeBoardFile(*joinFileName(authoringFolder(engine().storage().designerDir()), authoringBoardCopyName(n)));
}

void SaveLoadManager::salvarEscenaSolucion() {
  const int n = shared::ControladorJuego::nivelActual;
  writeBoardFile(*joinFileName(authoringFolder(engine().storage().designerDir()), authoringSolutionCopyName(n)));
}

}  // namespace fontanal

namespace fontanal {

// ---------------------------------------------------------------- level flow

void SaveLoadManager::doRestartLevel() {
  using C = shared::ControladorJuego;
  show(cajaComplete, false);
  C::piezasMovibles = true;
  C::numFuentes = 0;
  C::misionComplete = false;
  C::primeraVez = false;
  // The completion of the run being left goes with it: its clone, and the box
  // still due to come up.
  if (ControladorJuego* cj = controllerOf(engine())) cj->quitaCompletado();

  show(solutionButton, true);
  show(botonNumSol, true);
  show(backButton, false);
  show(NextButton, false);
  doActivarBotones();

  // requiredFuentes keeps the value the scene started with.
  doBorradoPiezas();
  doCargarEscena();
}

void SaveLoadManager::botonCompleteOff() {
  show(solutionButton, false);
  show(botonNumSol, false);
  show(backButton, false);
  if (completeOff) completeOff->setBool("completeOff", true);
  setInteractable(MenuButton, true);
  nivelPack = levelInPart(shared::ControladorJuego::nivelActual, shared::UIManagerSelScript0::parte);
  if (nivelPack == 50) {
    // The last level of the part has no next level: the solution comes back.
    show(NextButton, false);
    show(solutionButton, true);
    show(botonNumSol, true);
  } else {
    show(NextButton, true);
  }
}

void SaveLoadManager::doDesactivarBotones() {
  for (const auto* b : {&MenuButton, &SoundButton, &MusicButton, &RestartButton, &solutionButton})
    setInteractable(*b, false);
  for (const auto* g : {&barra, &barra1, &numSol, &lightBulb}) tint(*g, kGrey);
  tint(botonNumSol, kBadgeOff);
}

void SaveLoadManager::doActivarBotones() {
  for (const auto* b : {&MenuButton, &SoundButton, &MusicButton, &RestartButton, &solutionButton})
    setInteractable(*b, true);
  for (const auto* g : {&barra, &barra1, &numSol, &lightBulb}) tint(*g, kLight);
  tint(botonNumSol, kBadgeOn);
}

bool SaveLoadManager::rateLevel(int nivel) {
  static constexpr int kLevels[] = {10,  20,  30,  40,  60,  70,  80,  90,  110, 120, 130, 140, 160, 170,
                                    180, 190, 260, 270, 280, 290, 410, 420, 430, 440, 460, 470, 480, 490};
  for (int l : kLevels)
    if (l == nivel) return true;
  return false;
}

void SaveLoadManager::doProcessRate() {
  engine::Preferences& prefs = engine().prefs();
  if (prefs.getInt("RateDone", 0) == 1) return;
  const int nivel = shared::ControladorJuego::nivelActual;
  const std::string key = "RateMostrado" + std::to_string(nivel);
  if (!rateLevel(nivel) || prefs.getInt(key, 0) != 0) return;
  shared::ControladorJuego::piezasMovibles = false;
  doDesactivarBotones();
  invoke("showRateUs", 2.0f);
  prefs.setInt(key, 1);
}

void SaveLoadManager::showRateUs() { show(cajaRate, true); }

void SaveLoadManager::doNotNow() {
  show(cajaRate, false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::doRate() {
  engine().prefs().setInt("RateDone", 1);
  if (!storeUrl.empty()) engine().openUrl(storeUrl);
  show(cajaRate, false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

// ---------------------------------------------------------------- solutions

void SaveLoadManager::showCredits() {
  const std::string n = std::to_string(numSoluciones);
  setText(textNumSombra, n);
  setText(textNumS, n);
}

void SaveLoadManager::doRecuperarSoluciones() {
  engine::Preferences& prefs = engine().prefs();
  numSoluciones = prefs.getIntIn("NumSoluciones", 6, 0, kMaxCredits);
  showCredits();
  solucionadoAntes = prefs.getInt("Sol" + std::to_string(shared::ControladorJuego::nivelActual), 0);
  if (solucionadoAntes == 1) tint(solutionButton, kBadgeOn);
}

void SaveLoadManager::playBox(GameObject* box, engine::ui::Animator* anim, bool in) {
  if (anim) anim->setBool("completeOff", !in);
  if (box) box->setActive(in);
}

void SaveLoadManager::showSolution() {
  // A second press while asking or showing would pay or swap twice.
  if (solution || (cajaSolution && cajaSolution->activeSelf()) || (cajaNoMore && cajaNoMore->activeSelf())) return;
  shared::ControladorJuego::piezasMovibles = false;
  doDesactivarBotones();
  if (solucionadoAntes == 1) {
    doSolucionLevel();
  } else if (numSoluciones <= 0) {
    playBox(cajaNoMore.get(), noMoreOff.get(), true);
  } else {
    playBox(cajaSolution.get(), solutionOff.get(), true);
  }
}

void SaveLoadManager::okSolution() {
  if (cajaSolution && !cajaSolution->activeSelf()) return;  // already answered
  playBox(cajaSolution.get(), solutionOff.get(), false);
  if (!solution) doSolucionLevel();
}

void SaveLoadManager::cancelSolution() {
  playBox(cajaSolution.get(), solutionOff.get(), false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::closeNoMore() {
  playBox(cajaNoMore.get(), noMoreOff.get(), false);
  shared::ControladorJuego::piezasMovibles = true;
  doActivarBotones();
}

void SaveLoadManager::doSolucionLevel() {
  using C = shared::ControladorJuego;
  if (!solution) {
    solution = true;
    C::chequearFuentes = false;
    C::piezasMovibles = false;
    // The player's board must be safe in the snapshot before it is cleared.
    // The write is atomic; when it fails, the old snapshot (maybe another
    // level's) stays, so nothing is swapped or spent and play goes on.
    if (!doSalvarTablero()) {
      std::cerr << "fontanal: the solution is not shown: the board could not be kept first (" << lastError << ")\n";
      if (auto* t = aviso.get()) {
        t->text = "The solution cannot be shown now: your board could not be saved first.";
        t->gameObject()->setActive(true);
        invoke("doOcultarAviso", 5.0f);
      }
      solution = false;
      C::chequearFuentes = true;
      C::piezasMovibles = true;
      doActivarBotones();
      return;
    }
    C::numFuentes = 0;  // the player's board is counted afresh when it returns
    tint(solutionButton, kBadgeOn);
    show(solutionButton, false);
    show(botonNumSol, false);
    show(backButton, true);
    doBorradoPiezas();
    if (solucionadoAntes != 1) {
      // The credit and the paid mark reach the file in one replacement: a
      // crash between two writes would take the credit and leave the level
      // unpaid, to be charged again.
      engine::Preferences::Batch together(engine().prefs());
      --numSoluciones;
      engine().prefs().setInt("NumSoluciones", numSoluciones);
      showCredits();
      engine().prefs().setInt("Sol" + std::to_string(C::nivelActual), 1);
      solucionadoAntes = 1;
    }
    doCargarSolucion();
  } else {
    C::chequearFuentes = true;
    C::piezasMovibles = true;
    show(solutionButton, true);
    show(botonNumSol, true);
    show(backButton, false);
    solution = false;
    doBorradoPiezas();
    doCargarTablero();
    doActivarBotones();
  }
}

void SaveLoadManager::doOcultarAviso() {
  if (auto* t = aviso.get()) t->gameObject()->setActive(false);
}

void SaveLoadManager::doTestSolution() {
  // The pools of the board it replaces go without counting down: count afresh.
  shared::ControladorJuego::numFuentes = 0;
  doBorradoPiezas();
  doCargarSolucion();
  doActivarBotones();
}

}  // namespace fontanal
