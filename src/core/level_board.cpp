/*
 * Reads a level's board or its solution from a designer copy or the packaged resources, puts its
 * pieces on the table, and writes the table back to disk. Loads of either kind end in buildFrom,
 * which parses the bytes into save and lets doProcesoPiezas plan and clone the pieces. Saving runs
 * the other way: collect turns the table into a record and writeBoardFile encodes and stores it.
 * The water target count grows with each build, and start turns it into the level's requirement
 * once the opening board is up. Collecting or clearing refills respawns with the pieces found.
 */
#include "core/level_board.h"

#include <iostream>
#include <utility>

#include "core/board_builder.h"
#include "core/board_plan.h"
#include "core/geometry.h"
#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/save_load_manager.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/files.h"
#include "engine/storage.h"

namespace fontanal {

namespace fs = std::filesystem;
using engine::GameObject;

FONTANAL_OPERATIONS(LevelBoard, FONTANAL_OP(LevelBoard, doBorradoPiezas), FONTANAL_OP(LevelBoard, salvarEscena),
                    FONTANAL_OP(LevelBoard, salvarEscenaSolucion))

PlatformIdentity platformIdentityOf(const engine::Storage& s) {
  // The board snapshot is saved and reloaded through this same identity, so both reach the same
  // path.
  PlatformIdentity id;
  switch (s.platform) {
    case engine::PlatformId::Android:
      id.platform = Platform::Android;
      break;
    case engine::PlatformId::IPhone:
      id.platform = Platform::IPhone;
      break;
    case engine::PlatformId::Other:
      id.platform = Platform::Other;
      break;
  }
  id.authoring = s.authoring;
  return id;
}

namespace {

// Design mode is part selection's var_design (UIManagerSelScript0), the hidden
// developer switch; level selection's var_design of the same name says which
// scene opens and is not read here (docs/architecture.md, "Two var_design").
bool designerCopiesFirst(const engine::Storage& s) {
  // The designerCopies switch wins outright: when it is set, neither the platform nor design mode
  // is consulted.
  return shared::SaveLoadManager::designerCopies ||
         readsDesignerCopies(platformIdentityOf(s), shared::UIManagerSelScript0::var_design != 0);
}

}  // namespace

// The board must be built before the requirement is set, because the build fills the count that
// setRequirement reads.
void LevelBoard::start() { setRequirement(buildOpeningBoard()); }

bool LevelBoard::buildOpeningBoard() {
  // Builds add to this count, so it has to be zero before the opening board is read.
  contadorFuentes = 0;
  return shared::UIManagerSelScript::var_solucion != 0 ? doCargarSolucion() : doCargarEscena();
}

void LevelBoard::setRequirement(bool read) {
  // The one place in the play scene where the requirement is set: later builds
  // of the scene count again but leave it.
  shared::ControladorJuego::requiredFuentes = contadorFuentes;
  // A board with nothing to fill (a damaged file that still parses, an empty
  // one) would complete at the first check and raise the progress: like an
  // unreadable file, it never completes.
  if (read && contadorFuentes == 0)
    std::cerr << "fontanal: level " << shared::ControladorJuego::nivelActual
              << " has no water target; it cannot be completed\n";
  // The completion check passes when the targets filled reach the number required, and with none
  // required 0 >= 0 already holds. This flag is what stops it.
  shared::ControladorJuego::nivelLeido = read && contadorFuentes > 0;
}

// ---------------------------------------------------------------- choosing the source

bool LevelBoard::doCargarEscena() { return loadBoard(Board::Level); }
bool LevelBoard::doCargarEscenaDesign() { return loadDesignerCopy(Board::Level); }
bool LevelBoard::doCargarEscenaResources() { return loadPackaged(Board::Level); }
bool LevelBoard::doCargarSolucion() { return loadBoard(Board::Solution); }
bool LevelBoard::doCargarSolucionDesign() { return loadDesignerCopy(Board::Solution); }
bool LevelBoard::doCargarSolucionResources() { return loadPackaged(Board::Solution); }

bool LevelBoard::loadBoard(Board which) {
  return designerCopiesFirst(engine().storage()) ? loadDesignerCopy(which) : loadPackaged(which);
}

bool LevelBoard::loadDesignerCopy(Board which) {
  const engine::Storage& s = engine().storage();
  const int n = shared::ControladorJuego::nivelActual;
  const PlatformIdentity id = platformIdentityOf(s);
  const fs::path path = which == Board::Level ? designerLevelPath(n, id, s.userDataDir(), s.designerDir())
                                              : designerSolutionPath(n, id, s.userDataDir(), s.designerDir());
  // Only a missing copy falls back to the packaged board. A copy that exists but cannot be read or
  // parsed makes the load fail.
  if (!engine::files::exists(path)) return loadPackaged(which);
  return readBoardFile(path);
}

bool LevelBoard::loadPackaged(Board which) {
  const int n = shared::ControladorJuego::nivelActual;
  return readBoardResource(which == Board::Level ? levelResourceName(n) : solutionResourceName(n));
}

bool LevelBoard::readBoardFile(const fs::path& path) {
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

bool LevelBoard::readBoardResource(const std::string& name) {
  auto bytes = engine().storage().loadResource(name);
  if (!bytes) {
    std::cerr << "fontanal: level file " << name << " is not among the game's files\n";
    return false;
  }
  return buildFrom(*bytes, name);
}

bool LevelBoard::buildFrom(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  // Parsing comes before any change of state, so a refused file leaves save, the table and the
  // count as they were.
  LevelFileRead r = readLevelFile(bytes);
  if (!r) {
    std::cerr << "fontanal: level file " << what << " refused: " << r.error << "\n";
    return false;
  }
  save = std::move(*r.save);
  // A record without pieces still counts as read and returns true; on the opening board,
  // setRequirement then marks the level as not completable because its count is 0.
  if (save.pieza.empty()) std::cerr << "fontanal: level file " << what << " holds no pieces\n";
  doProcesoPiezas();
  return true;
}

// ---------------------------------------------------------------- building

std::vector<std::string> LevelBoard::templateNames() const {
  // An empty list means the engine's own templates. Order matters in both cases, as the first
  // template whose name matches an entry is the one cloned.
  if (templates.empty()) return engine().templateNames();
  std::vector<std::string> names;
  names.reserve(templates.size());
  for (const engine::Template& t : templates) names.push_back(t.name);
  return names;
}

PieceConfiguration* LevelBoard::configurationOf(const GameObject& piece, NameFamily family) {
  return board_builder::configurationOf(piece, family);
}

void LevelBoard::doProcesoPiezas() {
  // Taken before the build, so that the new clones are not counted as pieces already there.
  // Standing pieces use up room first: a cell with 5 of them takes 2 more from the record, and a
  // third goes to refusedStack.
  const std::vector<engine::Vec3> standing = board_builder::standingPositions(engine());
  const BoardPlan plan = planBoard(save, templateNames(), standing);
  // Added rather than assigned, so a second build without a reset counts on top of the first.
  contadorFuentes += plan.waterTargets;
  board_builder::build(engine(), plan);
  if (plan.refusedStack > 0)
    std::cerr << "fontanal: level " << save.level << ": " << plan.refusedStack
              << " piece(s) refused: a cell holds at most " << geometry::kMaxStackLevels << " levels\n";
  if (plan.refusedBoard > 0)
    std::cerr << "fontanal: level " << save.level << ": " << plan.refusedBoard
              << " piece(s) refused: a board holds at most " << geometry::kMaxBoardPieces << " pieces\n";
}

// ---------------------------------------------------------------- collecting and clearing

Save LevelBoard::collect() {
  board_builder::Collect how;
  // A piece caught in mid-move is recorded where it will come down, not at its passing position.
  how.atLanding = true;
  how.code = [](const GameObject& go) {
    // The code rule follows the piece's name, and the flags come from the behaviour of that same
    // family. A piece without that behaviour is coded from default flags.
    const NameFamily family = nameFamilyOf(go.name());
    const PieceConfiguration* c = board_builder::configurationOf(go, family);
    return boardCodeFor(family, c ? c->flags() : PieceFlags{});
  };
  return board_builder::collect(engine(), how, &respawns);
}

// Cleared pieces stay findable until the frame ends, but standingPositions skips them, so a board
// built in the same frame finds their cells free.
void LevelBoard::doBorradoPiezas() { board_builder::clear(engine(), &respawns); }

// ---------------------------------------------------------------- writing

bool LevelBoard::writeBoardFile(const fs::path& path) {
  // Replaced atomically: a failed write leaves the old file as it was.
  const std::vector<std::uint8_t> bytes = writeLevelFile(collect());
  std::string why;
  if (!engine::files::writeAtomic(path, bytes, &why)) {
    lastError = why;
    return false;
  }
  // An empty lastError means the latest write succeeded, so an older failure must not linger here.
  lastError.clear();
  return true;
}

bool LevelBoard::doSalvarTablero() {
  const engine::Storage& s = engine().storage();
  // Checked before collecting, so a refused save leaves respawns untouched.
  if (s.readOnly) {
    // Another instance owns the data folder; its snapshot is not ours to replace.
    lastError = "another instance of the game is using the data folder";
    return false;
  }
  return writeBoardFile(boardSnapshotPath(platformIdentityOf(s), s.userDataDir(), s.designerDir()));
}

// The snapshot's pieces are added to whatever stands on the table; nothing is cleared here. A
// missing snapshot has no packaged fallback.
bool LevelBoard::doCargarTablero() {
  const engine::Storage& s = engine().storage();
  return readBoardFile(boardSnapshotPath(platformIdentityOf(s), s.userDataDir(), s.designerDir()));
}

void LevelBoard::writeAuthoringCopy(const std::string& fileName) {
  // The result is dropped because the callers return nothing; a failed write shows in lastError.
  writeBoardFile(*engine::files::join(authoringFolder(engine().storage().designerDir()), fileName));
}

void LevelBoard::salvarEscena() { writeAuthoringCopy(authoringBoardCopyName(shared::ControladorJuego::nivelActual)); }

void LevelBoard::salvarEscenaSolucion() {
  writeAuthoringCopy(authoringSolutionCopyName(shared::ControladorJuego::nivelActual));
}

}  // namespace fontanal
