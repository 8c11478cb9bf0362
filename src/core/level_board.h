#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/piece_configuration.h"
#include "core/save.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

struct PlatformIdentity;
namespace engine {
class Storage;
}

// The board on the table and its level files: at its start step it builds
// the open level's board (or its solution's) from a level file, sets the
// requirement, and later clears the board and collects it back into a record
// to write the board snapshot and the authoring copies. The play scene's
// manager, SaveLoadManager, is one, with the level flow and the solutions on
// top. The rules of what gets built are planBoard's (core/board_plan.h).
class LevelBoard : public engine::Behaviour {
 public:
  // Piece templates in scan order: a template whose name another template's
  // name contains must come after that one. Empty: the engine's registry order.
  std::vector<engine::Template> templates;
  std::vector<engine::Ref<engine::GameObject>> respawns;  // pieces found by the last search
  int contadorFuentes = 0;                                // water targets counted by this scene's builds
  Save save;                                              // the record read last
  std::string lastError;                                  // why the last write failed

  void start() override;

  // Each build returns whether a board file was read. A missing or unreadable
  // file builds nothing; a file that fails part way keeps what was built.
  bool doCargarEscena();
  bool doCargarEscenaDesign();
  bool doCargarEscenaResources();
  bool doCargarSolucion();
  bool doCargarSolucionDesign();
  bool doCargarSolucionResources();
  // Builds the pieces of `save`, stopping at the first entry without a usable
  // name and position.
  void doProcesoPiezas();
  // The pieces on the table as a record.
  Save collect();
  void doBorradoPiezas();
  // Board snapshot; false when it could not be written or read.
  bool doSalvarTablero();
  bool doCargarTablero();
  // Authoring copies under "Assets/Resources/" in the designer's folder.
  void salvarEscena();
  void salvarEscenaSolucion();

  // The configuration behaviour of `family` on a piece's root; null if it has none.
  static PieceConfiguration* configurationOf(const engine::GameObject& piece, NameFamily family);

  FONTANAL_DECLARE_OPERATIONS();

 protected:
  // The first two steps of the start step: the count starts again and the
  // level's board, or its solution's when the scene was opened for it, is
  // built. Returns whether a board file was read.
  bool buildOpeningBoard();
  // Sets the requirement from what the opening build counted.
  void setRequirement(bool read);

 private:
  enum class Board { Level, Solution };
  bool loadBoard(Board which);
  bool loadDesignerCopy(Board which);
  bool loadPackaged(Board which);
  std::vector<std::string> templateNames() const;
  bool readBoardFile(const std::filesystem::path& path);
  bool readBoardResource(const std::string& name);
  // Builds a file's bytes; `what` names it in the reason when it is refused.
  bool buildFrom(const std::vector<std::uint8_t>& bytes, const std::string& what);
  bool writeBoardFile(const std::filesystem::path& path);
  void writeAuthoringCopy(const std::string& fileName);
};

// The platform as the level files see it.
PlatformIdentity platformIdentityOf(const engine::Storage& storage);

}  // namespace fontanal
