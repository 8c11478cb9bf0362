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

namespace fontanal::engine::ui {
class Animator;
class Text;
}

namespace fontanal {

// The play scene's manager: builds the board from a level file at its start
// step, clears it, and collects it back into a record to write the board
// snapshot and the authoring copies. Pieces are the objects tagged "Pieza".
// It also carries the level flow around the puzzle (restart, closing the
// complete box, the rate prompt, enabling and disabling the controls) and the
// solutions (credits, the two boxes, swapping to the solved board and back).
// Every scene object it refers to may be absent: what is missing is skipped.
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

  // ---- level flow: the heads-up display's controls and the boxes
  engine::Ref<engine::GameObject> MenuButton, SoundButton, MusicButton, RestartButton, NextButton;
  engine::Ref<engine::GameObject> botonNumSol;  // credit badge (image)
  engine::Ref<engine::GameObject> numSol;       // number on the badge (label)
  engine::Ref<engine::GameObject> lightBulb;    // bulb image on the solution button
  engine::Ref<engine::GameObject> barra, barra1;  // two labels tinted with the controls
  engine::Ref<engine::GameObject> cajaComplete, cajaRate;
  engine::Ref<engine::ui::Animator> completeOff;  // the complete box's animator
  int nivelPack = 0;  // the open level's position 1..50 in its part
  // The game's store page, opened when the player agrees to rate.
  std::string storeUrl;

  // ---- solutions
  int solucionadoAntes = 0;  // the open level's solution is paid for (1)
  engine::Ref<engine::GameObject> textNumSombra, textNumS;  // credit count labels
  engine::Ref<engine::GameObject> cajaSolution, cajaNoMore;
  engine::Ref<engine::ui::Animator> solutionOff, noMoreOff;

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

  // ---- level flow
  void doRestartLevel();
  void botonCompleteOff();
  void doActivarBotones();
  void doDesactivarBotones();
  // The rate prompt on its levels, once each, until the player has rated.
  void doProcessRate();
  void showRateUs();
  void doNotNow();
  void doRate();
  static bool rateLevel(int nivel);

  // ---- solutions
  void doRecuperarSoluciones();
  void showSolution();
  void okSolution();
  void cancelSolution();
  void closeNoMore();  // the no-credits box's close button
  void doSolucionLevel();
  void doTestSolution();
  void doOcultarAviso();  // hides the notice label
  // A line for the player when something they asked for cannot be done.
  engine::Ref<engine::ui::Text> aviso;
  static constexpr int kMaxCredits = 1'000'000;

  std::string lastError;  // why the last write failed

  // The configuration behaviour of `family` on a piece's root; null if it has none.
  static PieceConfiguration* configurationOf(const engine::GameObject& piece, NameFamily family);

  FONTANAL_DECLARE_OPERATIONS();

 private:
  std::vector<std::string> templateNames() const;
  bool readBoardFile(const std::filesystem::path& path);
  bool readBoardResource(const std::string& name);
  // Builds a file's bytes; `what` names it in the reason when it is refused.
  bool buildFrom(const std::vector<std::uint8_t>& bytes, const std::string& what);
  bool writeBoardFile(const std::filesystem::path& path);
  void showCredits();
  // Shows or hides a box, playing it in or out on its animator first.
  static void playBox(engine::GameObject* box, engine::ui::Animator* anim, bool in);
};

}  // namespace fontanal
