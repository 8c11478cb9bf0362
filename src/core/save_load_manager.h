#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/piece_configuration.h"
#include "core/save.h"
#include "core/shared/save_load_manager.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// The play scene's manager: builds the board from a level file at its start
// step, clears it, and collects it back into a record to write the board
// snapshot and the authoring copies. Pieces are the objects tagged "Pieza".
class SaveLoadManager : public engine::Behaviour, public shared::SaveLoadManager {
 public:
  // Piece templates in scan order: a template whose name another template's
  // name contains must come after that one. Empty: the engine's registry order.
  std::vector<engine::Template> templates;
  std::vector<engine::Ref<engine::GameObject>> respawns;  // pieces found by the last search
  int contadorFuentes = 0;  // water targets counted by this scene's builds
  Save save;                // the record read last
  bool solution = false;    // a solution board is on the table
  engine::Ref<engine::GameObject> solutionButton;
  engine::Ref<engine::GameObject> backButton;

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
  // Authoring copies under "Assets/Resources/" relative to the working folder.
  void salvarEscena();
  void salvarEscenaSolucion();

  std::string lastError;  // why the last write failed

  // The configuration behaviour of `family` on a piece's root; null if it has none.
  static PieceConfiguration* configurationOf(const engine::GameObject& piece, NameFamily family);

  FONTANAL_DECLARE_OPERATIONS();

 private:
  std::vector<std::string> templateNames() const;
  bool readBoardFile(const std::filesystem::path& path);
  bool readBoardResource(const std::string& name);
  bool buildFrom(const std::optional<std::vector<std::uint8_t>>& bytes);
  bool writeBoardFile(const std::filesystem::path& path);
};

}  // namespace fontanal
