#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/piece_names.h"
#include "core/save.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

class PieceConfiguration;

// The level designer's screen: a palette of piece buttons in 23 panels shown
// one at a time, the colour buttons, the fixed and texture toggles, the
// delete, bulk texture, board size and turn buttons, and saving the board as
// the designer level or solution of the current level.
class UIManagerScriptDesign : public engine::Behaviour {
 public:
  // Requests to turn the camera rig a quarter turn; RotateCamera4 reads and clears them.
  static inline bool giroDerecha = false;
  static inline bool giroIzda = false;
  static void resetStatics();

  // The palette panels, in handler order; panel i is named "Panel" + kPanels[i].
  static constexpr int kNumPanels = 23;
  static const std::array<const char*, kNumPanels> kPanels;

  // Toggle and colour buttons; each shows blue when on or selected, white otherwise.
  engine::Ref<engine::GameObject> botonPFija, botonPTextura2, botonPTextura3, botonPTextura4, botonPTextura5,
      botonPTextura6, botonPTextura7;
  engine::Ref<engine::GameObject> botonPNoColor, botonPAzul, botonPVerde, botonPZ, botonPRojo, botonPAmarillo,
      botonPNaranja, botonPRosa, botonPMarino;
  std::array<engine::Ref<engine::GameObject>, kNumPanels> paneles;  // PanelLaterales .. PanelCubetasH

  int colorPieza = 0;
  std::string nombrePieza1;  // colour suffix of the selected colour
  bool piezaFija = false;
  bool textura2 = false, textura3 = false, textura4 = false;  // textura4: plants
  bool textura5 = false, textura6 = false, textura7 = false;
  std::string nombrePieza;                  // the piece name last requested
  std::vector<engine::Template> templates;  // every piece the designer can place, in scan order
  engine::Template ultimaPlantilla;         // the template last matched
  std::vector<engine::Ref<engine::GameObject>> respawns;
  std::string click = "Click";
  bool checkSalvar = false;
  engine::Ref<engine::GameObject> suelo5x5, suelo6x6, suelo7x7;
  int board = 5;
  std::string nombreCol;  // colour mark of the next pool: "Col" + numCol
  int numCol = 0;
  bool encontrado = false;

  // Beyond the palette: a line naming the selected piece and toggles.
  engine::Ref<engine::GameObject> hint;  // carries a ui::Text
  // The camera rig's pivot, kept over the middle of the chosen board.
  engine::Ref<engine::GameObject> pivote;
  // The camera under it, placed for the largest board; smaller boards bring it closer.
  engine::Ref<engine::GameObject> camara;
  std::string lastError;  // why the last save failed; empty after a good one
  // The part of the screen the board may use (x0, y0, x1, y1 as fractions,
  // origin bottom left): what the bars, tabs and palette leave free. The
  // screen's layout sets it and calls centreView.
  engine::Vec4 vista{0, 0, 1, 1};
  static constexpr float kPitch = 52.0f;  // the camera's downward look, degrees
  // The camera's place under the pivot for a board of `cells` in `free`.
  static engine::Vec3 cameraPlace(int cells, float aspect, const engine::Vec4& free, float pitchDeg);
  // Pivot over the middle of the chosen floor, camera fitted to `vista`.
  void centreView();
  // The line that tells the maker what the last save did (file name, or why not).
  engine::Ref<engine::GameObject> mensaje;  // carries a ui::Graphic and a ui::Text child
  std::string mensajeTexto;
  bool mensajeFallo = false;

  void awake() override;

  // Palette panels.
  void Laterales();
  void LateralesFuente();
  void Normales();
  void FuentesH();
  void FuentesP();
  void FuentesT();
  void Hierbas();
  void Piedras();
  void Tierras();
  void PFuentes();
  void PEleva();
  void PEleva1();
  void CubetasA();
  void CubetasB();
  void CubetasB1();
  void CubetasB2();
  void CubetasB3();
  void CubetasC();
  void CubetasD();
  void CubetasE();
  void CubetasF();
  void CubetasG();
  void CubetasH();
  void doDesactivaPaneles();
  void showPanel(int index);

  // Placing. Every press places one piece: the template a level file
  // holding the requested name would build.
  void IncluirPieza(const std::string& pieza);
  const engine::Template* templateFor(const std::string& name) const;
  void IncluirPiezaColor(const std::string& nombre);
  void IncluirPiezaColor2(const std::string& nombre);
  // The name IncluirPiezaColor asks for with the selected colour.
  std::string coloredRequest(const std::string& nombre) const;
  // The cell a new piece appears on: by part, not by board size.
  static float spawnCell(int parte);
  // The last placing was refused: the start cell holds a full stack.
  bool spawnLleno = false;

  void PiezaColor(int color);
  void PiezaFija();
  void doTextura2();
  void doTextura3();
  void doTextura4();
  void doTextura5();
  void doTextura6();
  void doTextura7();

  // Deleting the pieces on a spawn cell, whatever their height.
  void BorrarPieza();
  void BorrarPieza6x6();
  void BorrarPieza7x7();
  static float deleteCell(int board);

  // Bulk texture operations.
  void t2All();
  void t3All();
  void t4All();
  void t5All();
  void t6All();
  void t7All();

  void board5x5();
  void board6x6();
  void board7x7();
  void RotacionDerecha();
  void RotacionIzquierda();
  void botonMenuDown();
  void botonHomeDown();
  void botonNextDown();
  // Saves the level and opens it in its play scene in design mode.
  void botonProbarDown();

  // Saving the level or the solution; a file that cannot be written leaves
  // the old file and the board as they were (reason in lastError and on
  // standard error).
  void salvarEscena();
  void salvarSolucion();
  // The same, saying whether the file was written.
  bool doSalvar(bool solucion);
  // The board as the designer writes it.
  Save designerRecord();
  // Places the pieces of a level file as the board builder would (names,
  // colours, codes) and picks the board size they stand on; false when the
  // file cannot be read.
  bool rebuildFrom(const std::filesystem::path& path);
  void showMessage(const std::string& text, bool failed);
  // The configuration behaviour whose rule gives a piece's designer code
  // (null: none, written "N").
  static PieceConfiguration* designerBehaviour(const engine::GameObject& piece, NameFamily* family = nullptr);

  FONTANAL_DECLARE_OPERATIONS();

 private:
  void placeOne(const engine::Template& t);
  void setBoard(int cells);
  void deleteAt(float c);
  // Tests every piece's name against the bulk groups and rewrites matched flags.
  void bulk(int texture);
  bool writeRecord(const std::filesystem::path& path);
  void refreshHint();

  std::filesystem::path levelPath() const;
  std::filesystem::path solutionPath() const;
};

}  // namespace fontanal
