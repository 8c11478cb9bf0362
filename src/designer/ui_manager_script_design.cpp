/*
 * Runs the level designer: its buttons choose a colour and toggles, place pieces on a start cell,
 * delete or retexture them, and save or test the board. A placement goes from the requested name
 * to a template, then to a clone that receives its colour and flags before its start step. Saving
 * collects the tagged pieces into a record and writes it to the path for the current level and
 * platform. A test play saves first, then opens the play scene; on return, awake rebuilds the
 * board from that same file. The hint line is rewritten after changes to the choices it shows.
 */
#include "designer/ui_manager_script_design.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "board/move_bloque_design2.h"
#include "core/board_builder.h"
#include "core/designer_codes.h"
#include "core/geometry.h"
#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/parts.h"
#include "core/piece_configuration.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_script_design.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "designer/ui_manager_script1.h"
#include "engine/files.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "play/ui_manager_script.h"

namespace fontanal {

using namespace engine;
namespace fs = std::filesystem;
using D = UIManagerScriptDesign;

FONTANAL_OPERATIONS(UIManagerScriptDesign, FONTANAL_OP(D, Laterales), FONTANAL_OP(D, LateralesFuente),
                    FONTANAL_OP(D, Normales), FONTANAL_OP(D, FuentesH), FONTANAL_OP(D, FuentesP),
                    FONTANAL_OP(D, FuentesT), FONTANAL_OP(D, Hierbas), FONTANAL_OP(D, Piedras), FONTANAL_OP(D, Tierras),
                    FONTANAL_OP(D, PFuentes), FONTANAL_OP(D, PEleva), FONTANAL_OP(D, PEleva1), FONTANAL_OP(D, CubetasA),
                    FONTANAL_OP(D, CubetasB), FONTANAL_OP(D, CubetasB1), FONTANAL_OP(D, CubetasB2),
                    FONTANAL_OP(D, CubetasB3), FONTANAL_OP(D, CubetasC), FONTANAL_OP(D, CubetasD),
                    FONTANAL_OP(D, CubetasE), FONTANAL_OP(D, CubetasF), FONTANAL_OP(D, CubetasG),
                    FONTANAL_OP(D, CubetasH), FONTANAL_OP(D, doDesactivaPaneles), FONTANAL_OP(D, IncluirPieza),
                    FONTANAL_OP(D, IncluirPiezaColor), FONTANAL_OP(D, IncluirPiezaColor2), FONTANAL_OP(D, PiezaColor),
                    FONTANAL_OP(D, PiezaFija), FONTANAL_OP(D, doTextura2), FONTANAL_OP(D, doTextura3),
                    FONTANAL_OP(D, doTextura4), FONTANAL_OP(D, doTextura5), FONTANAL_OP(D, doTextura6),
                    FONTANAL_OP(D, doTextura7), FONTANAL_OP(D, BorrarPieza), FONTANAL_OP(D, BorrarPieza6x6),
                    FONTANAL_OP(D, BorrarPieza7x7), FONTANAL_OP(D, t2All), FONTANAL_OP(D, t3All), FONTANAL_OP(D, t4All),
                    FONTANAL_OP(D, t5All), FONTANAL_OP(D, t6All), FONTANAL_OP(D, t7All), FONTANAL_OP(D, board5x5),
                    FONTANAL_OP(D, board6x6), FONTANAL_OP(D, board7x7), FONTANAL_OP(D, RotacionDerecha),
                    FONTANAL_OP(D, RotacionIzquierda), FONTANAL_OP(D, botonMenuDown), FONTANAL_OP(D, botonHomeDown),
                    FONTANAL_OP(D, botonNextDown), FONTANAL_OP(D, botonProbarDown), FONTANAL_OP(D, salvarEscena),
                    FONTANAL_OP(D, salvarSolucion))

const std::array<const char*, UIManagerScriptDesign::kNumPanels> UIManagerScriptDesign::kPanels = {
    "Laterales", "LateralesFuente", "Normales", "FuentesH", "FuentesP", "FuentesT", "Hierbas",   "Piedras",
    "Tierras",   "PFuentes",        "PEleva",   "PEleva1",  "CubetasA", "CubetasB", "CubetasB1", "CubetasB2",
    "CubetasB3", "CubetasC",        "CubetasD", "CubetasE", "CubetasF", "CubetasG", "CubetasH"};

namespace {

const Vec4 kBlue(0.29f, 0.56f, 1.0f, 1.0f);
const Vec4 kWhite(1.0f);

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Tints the graphic of the first button found in the object or below it, or the object's own
// graphic when there is no such button. A missing object or graphic is skipped, so a scene may
// leave buttons unassigned.
void paint(const Ref<GameObject>& go, bool on) {
  if (!go) return;
  ui::Graphic* g = nullptr;
  if (auto* b = go->getComponentInChildren<ui::Button>(true)) g = b->graphic();
  if (!g) g = go->getComponent<ui::Graphic>();
  if (g) g->color = on ? kBlue : kWhite;
}

// Translates the engine's platform into the type the level path functions take. Anything but
// Android and iPhone becomes Other.
PlatformIdentity identityOf(const Storage& s) {
  PlatformIdentity id;
  id.platform = s.platform == PlatformId::Android  ? fontanal::Platform::Android
                : s.platform == PlatformId::IPhone ? fontanal::Platform::IPhone
                                                   : fontanal::Platform::Other;
  id.authoring = s.authoring;
  return id;
}

// Colour buttons and suffixes, by colour number 0..8.
struct ColourEntry {
  Ref<GameObject> D::*button;
  const char* suffix;
};
// PiezaColor indexes this table by colour number, so the row order is part of the meaning: 4
// selects botonPRojo and makes "Ro" the current suffix.
const ColourEntry kColours[9] = {
    {&D::botonPNoColor, ""},    {&D::botonPAzul, "Azul"}, {&D::botonPVerde, "Verde"},
    {&D::botonPZ, "Z"},         {&D::botonPRojo, "Ro"},   {&D::botonPAmarillo, "Ama"},
    {&D::botonPNaranja, "Nar"}, {&D::botonPRosa, "RR"},   {&D::botonPMarino, "Ma"},
};

// Which configuration behaviour each toggle's flag goes to: the first of its
// list that the new piece carries.
using F = NameFamily;
// Ties a designer toggle to a piece flag through member pointers, so placeOne can handle all the
// toggles in one loop.
struct ToggleRule {
  bool D::*toggle;
  bool PieceFlags::*flag;
  std::vector<NameFamily> order;
};
// The orders differ between toggles, and a piece with none of the listed families ignores the
// toggle: textura5 does nothing to a piece that carries just cambiaMascara, while textura2 reaches
// it.
const std::vector<ToggleRule>& toggleRules() {
  static const std::vector<ToggleRule> rules = {
      {&D::piezaFija,
       &PieceFlags::esPiezaFija,
       {F::ControlPieza, F::ControlPiezaPfuente, F::ControlFijo, F::ControlPiezaCubetaB, F::cambiaMascara,
        F::ControlPiezaFuente}},
      {&D::textura2,
       &PieceFlags::esTextura2,
       {F::ControlPieza, F::ControlFijo, F::cambiaMascara, F::ControlPiezaFuente, F::ControlPiezaPfuente}},
      {&D::textura3,
       &PieceFlags::esTextura3,
       {F::ControlPieza, F::ControlFijo, F::cambiaMascara, F::ControlPiezaFuente, F::ControlPiezaPfuente}},
      {&D::textura4,
       &PieceFlags::esTextura4,
       {F::ControlPieza, F::ControlFijo, F::cambiaMascara, F::ControlPiezaFuente, F::ControlPiezaC}},
      {&D::textura5, &PieceFlags::esTextura5, {F::ControlPieza, F::ControlFijo, F::ControlPiezaFuente}},
      {&D::textura6, &PieceFlags::esTextura6, {F::ControlPieza, F::ControlFijo, F::ControlPiezaFuente}},
      {&D::textura7, &PieceFlags::esTextura7, {F::ControlPieza, F::ControlFijo, F::ControlPiezaFuente}},
  };
  return rules;
}

PieceConfiguration* configOf(const GameObject& piece, NameFamily f) { return board_builder::configurationOf(piece, f); }

}  // namespace

// The turn requests are static and outlive the scene's objects, so one left pending would
// otherwise turn the next rig.
void UIManagerScriptDesign::resetStatics() {
  giroDerecha = false;
  giroIzda = false;
}

// Sets the opening state: blue selected, with its button and suffix in step, and the 5x5 floor.
// The view is centred before the test for a returning test play, because rebuildFrom may choose a
// larger board and centre again.
void UIManagerScriptDesign::awake() {
  paint(botonPAzul, true);
  board = 5;
  nombrePieza1 = "Azul";
  engine::setActive(suelo5x5, true);
  engine::setActive(suelo6x6, false);
  engine::setActive(suelo7x7, false);
  centreView();
  if (shared::UIManagerScriptDesign::probando) {
    // Back from a test play: the board the maker was editing, as saved for it.
    shared::UIManagerScriptDesign::probando = false;
    // The flag is already down here, so the next ordinary opening of the designer starts with an
    // empty table. A file that cannot be read leaves the 5x5 board as set above.
    rebuildFrom(levelPath());
  }
  refreshHint();
}

// Adds the file's pieces to the table without clearing it, so it expects an empty one. It returns
// false when the file cannot be read, and true once it has been read, even if no piece could be
// placed.
bool UIManagerScriptDesign::rebuildFrom(const fs::path& path) {
  const auto bytes = files::readAll(path);
  if (!bytes) return false;
  const LevelFileRead r = readLevelFile(*bytes);
  if (!r) return false;
  const Save& save = *r.save;
  float lowest = geometry::kLastCell;
  for (std::size_t i = 0; i < save.pieza.size(); ++i) {
    // The first entry without a name or position ends the rebuild; what was placed before it
    // stays.
    if (!save.pieza[i] || !save.hasPosition(i)) break;
    const std::string& name = *save.pieza[i];
    const Template* t = templateFor(name);
    // An unknown name costs just its own entry, unlike a missing name, which stops the loop.
    if (!t) continue;
    const Vec3 pos(save.positionx[i], save.positiony[i], save.positionz[i]);
    GameObject* g = UIManagerScript1::placeMovable(engine(), *t, pos);
    if (!g) continue;
    lowest = std::min({lowest, pos.x, pos.z});
    // As the board builder does: the saved name, its colour, its code's flags,
    // all before the piece's start step.
    g->setName(name);
    const NameFamily family = nameFamilyOf(name);
    // A colour of 0 means the name carries no colour, and the colour the template came with is
    // kept.
    if (const int c = colourOf(name))
      for (PieceConfiguration* cfg : g->getComponents<PieceConfiguration>()) cfg->setColor(c);
    if (PieceConfiguration* cfg = configOf(*g, family)) cfg->setFlags(applyCode(family, save.codeAt(i), cfg->flags()));
  }
  // The size is inferred from the lowest x or z in use. The margin of 1 absorbs rounding: a piece
  // exactly on kFirstCell6 fails the first test and passes the second, giving 6. With no pieces,
  // lowest is still kLastCell and the result is 5.
  setBoard(lowest < geometry::kFirstCell6 - 1 ? 7 : lowest < geometry::kFirstCell5 - 1 ? 6 : 5);
  return true;
}

void UIManagerScriptDesign::centreView() {
  GameObject* p = pivote.get();
  if (!p) return;
  // All sizes share the last cell and grow at the low end, so the middle moves with the size and
  // the pivot has to follow it.
  const float first = board == 7 ? geometry::kFirstCell7 : board == 6 ? geometry::kFirstCell6 : geometry::kFirstCell5;
  const float mid = (first + geometry::kLastCell) * 0.5f;
  p->transform()->setPosition(Vec3(mid, 0, mid));
  // A screen height of 0 is taken as 1, which keeps the division defined.
  const float aspect =
      static_cast<float>(engine().screenWidth()) / static_cast<float>(std::max(1, engine().screenHeight()));
  if (GameObject* c = camara.get()) c->transform()->setLocalPosition(cameraPlace(board, aspect, vista, kPitch));
}

Vec3 UIManagerScriptDesign::cameraPlace(int cells, float aspect, const Vec4& free, float pitchDeg) {
  // The camera looks down at `pitchDeg`; it moves back along its view axis
  // until the board (plinth to a stacked piece's top) fits the free part of
  // the screen, and sideways / up along its own axes so the board sits in
  // the middle of that part (the pivot's yaw turns all of it together).
  const float half = geometry::kCell * static_cast<float>(cells) * 0.5f + 3.0f;
  const float sp = std::sin(glm::radians(pitchDeg)), cp = std::cos(glm::radians(pitchDeg));
  const Vec3 right(1, 0, 0), up(0, cp, sp), forward(0, -sp, cp);
  // Half of a 60 degree vertical view. The fit holds for a camera with that angle; a change to the
  // camera's angle needs the same change here.
  const float tanHalf = std::tan(glm::radians(30.0f));
  // Converts the free rectangle from fractions of the screen, 0 to 1, to the -1 to 1 range of the
  // projection below: a left edge at 0.25 becomes -0.5.
  const float x0 = 2 * free.x - 1, y0 = 2 * free.y - 1, x1 = 2 * free.z - 1, y1 = 2 * free.w - 1;
  Vec3 corners[8];
  // The three low bits of i choose the side on x, y and z. For i = 5 the corner is (half, -5,
  // half).
  for (int i = 0; i < 8; ++i) corners[i] = Vec3(i & 1 ? half : -half, i & 2 ? 12.0f : -5.0f, i & 4 ? half : -half);
  // Extent on one screen axis for a shift s along `axis`.
  auto extent = [&](float r, const Vec3& axis, float s, float k, float& lo, float& hi) {
    lo = 1e9f;
    hi = -1e9f;
    for (const Vec3& q : corners) {
      // A perspective projection: the offset along the axis, less the camera's shift, over the
      // depth times the view's half width at depth 1. The axes are perpendicular to `forward`, so
      // a shift leaves the depth unchanged, and the two screen directions can be solved
      // separately.
      const float v = (glm::dot(q, axis) - s) / ((glm::dot(q, forward) + r) * k);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  // Finds by bisection the shift that puts the middle of the projected board at `want`. A larger
  // shift moves the board toward lower screen values, so a middle that is too high raises the
  // lower bound. With r = 40 the first trial is 0, and if that is too high the next is 20. Forty
  // halvings take the interval well below what matters on screen.
  auto centre = [&](float r, const Vec3& axis, float k, float want) {
    float a = -r, b = r;
    for (int it = 0; it < 40; ++it) {
      const float m = (a + b) * 0.5f;
      float lo, hi;
      extent(r, axis, m, k, lo, hi);
      ((lo + hi) * 0.5f > want ? a : b) = m;
    }
    return (a + b) * 0.5f;
  };
  // Distances are tried from near to far, so the first fit is the closest view in steps of 2. Both
  // shifts are solved again at each distance, since perspective changes how far the board appears
  // from the middle.
  for (float r = 40.0f; r < 3000.0f; r += 2.0f) {
    const float sx = centre(r, right, tanHalf * aspect, (x0 + x1) * 0.5f);
    const float sy = centre(r, up, tanHalf, (y0 + y1) * 0.5f);
    float lx, hx, ly, hy;
    extent(r, right, sx, tanHalf * aspect, lx, hx);
    extent(r, up, sy, tanHalf, ly, hy);
    // The small tolerance lets through a board that touches an edge but misses the exact bound by
    // rounding.
    if (lx >= x0 - 1e-3f && hx <= x1 + 1e-3f && ly >= y0 - 1e-3f && hy <= y1 + 1e-3f)
      return right * sx + up * sy - forward * r;
  }
  // Reached when no distance fits, as with a free part of no width. The camera then looks at the
  // pivot from far back.
  return -forward * 3000.0f;
}

// ---------------------------------------------------------------- panels

void UIManagerScriptDesign::doDesactivaPaneles() {
  for (auto& p : paneles) engine::setActive(p, false);
}
// Closes the panels before opening one, so at most one is open. An index out of range leaves them
// all closed.
void UIManagerScriptDesign::showPanel(int index) {
  doDesactivaPaneles();
  if (index >= 0 && index < kNumPanels) engine::setActive(paneles[static_cast<std::size_t>(index)], true);
}
// The number each of these operations passes is the position of its name in kPanels, as with
// CubetasB and 13. Reordering that list means renumbering them.
void UIManagerScriptDesign::Laterales() { showPanel(0); }
void UIManagerScriptDesign::LateralesFuente() { showPanel(1); }
void UIManagerScriptDesign::Normales() { showPanel(2); }
void UIManagerScriptDesign::FuentesH() { showPanel(3); }
void UIManagerScriptDesign::FuentesP() { showPanel(4); }
void UIManagerScriptDesign::FuentesT() { showPanel(5); }
void UIManagerScriptDesign::Hierbas() { showPanel(6); }
void UIManagerScriptDesign::Piedras() { showPanel(7); }
void UIManagerScriptDesign::Tierras() { showPanel(8); }
void UIManagerScriptDesign::PFuentes() { showPanel(9); }
void UIManagerScriptDesign::PEleva() { showPanel(10); }
void UIManagerScriptDesign::PEleva1() { showPanel(11); }
void UIManagerScriptDesign::CubetasA() { showPanel(12); }
void UIManagerScriptDesign::CubetasB() { showPanel(13); }
void UIManagerScriptDesign::CubetasB1() { showPanel(14); }
void UIManagerScriptDesign::CubetasB2() { showPanel(15); }
void UIManagerScriptDesign::CubetasB3() { showPanel(16); }
void UIManagerScriptDesign::CubetasC() { showPanel(17); }
void UIManagerScriptDesign::CubetasD() { showPanel(18); }
void UIManagerScriptDesign::CubetasE() { showPanel(19); }
void UIManagerScriptDesign::CubetasF() { showPanel(20); }
void UIManagerScriptDesign::CubetasG() { showPanel(21); }
void UIManagerScriptDesign::CubetasH() { showPanel(22); }

// ---------------------------------------------------------------- placing

float UIManagerScriptDesign::spawnCell(int parte) {
  // The value serves as both x and z, so the start cell lies on the board's diagonal. The results
  // -20, -40 and -60 are the same cells deleteCell gives for boards of 5, 6 and 7.
  if (parte == 7 || parte == 11) return -40.0f;
  if (parte == 8) return -60.0f;
  return -20.0f;
}

const Template* UIManagerScriptDesign::templateFor(const std::string& name) const {
  // The first template, in list order, that the name holds: the one the
  // board builder clones for it. The list runs longest name first, so a
  // coloured "CuFuenteT2Col1" is never taken for the plain "CuFuenteT2".
  for (const Template& t : templates)
    if (!t.name.empty() && name.find(t.name) != std::string::npos) return &t;
  return nullptr;
}

void UIManagerScriptDesign::IncluirPieza(const std::string& pieza) {
  // Remembered even when no template matches, so the hint shows what was asked for.
  nombrePieza = pieza;
  // One piece per press: the one a level file holding this name builds.
  if (const Template* t = templateFor(pieza)) placeOne(*t);
  // Comes after the placement, which decides whether the hint has to say that the start cell is
  // full.
  refreshHint();
}

void UIManagerScriptDesign::placeOne(const Template& t) {
  // A copy, because a pending colour mark may replace the template while `t` is still needed for
  // its name.
  Template pick = t;
  std::string marked;
  if (has(t.name, "Cub") || has(t.name, "CuF")) {
    // Only a piece without a colour of its own takes the pending mark, so a
    // name carries one colour suffix at most. It is cloned from the template
    // the marked name will build when the level loads.
    if (numCol != 0 && colourOf(t.name) == 0) {
      // With "CuFuenteT2" and the mark "Col1" the name becomes "CuFuenteT2Col1". If no template
      // fits the marked name, the plain one is kept, but the clone still gets the marked name and
      // colour.
      marked = t.name + nombreCol;
      if (const Template* u = templateFor(marked)) pick = *u;
    }
    // The mark lasts for one fountain or pool, whether or not it could be used. It is spent before
    // the full cell test, so a refused piece uses it up too.
    numCol = 0;
  }
  ultimaPlantilla = pick;
  const float c = spawnCell(shared::UIManagerSelScript0::parte);
  // New pieces appear on one cell; past a full stack they would only pile up
  // there (and every one overlaps every other), so a full cell refuses more.
  int onSpawn = 0;
  for (const GameObject* go : engine().findObjectsWithTag("Pieza")) {
    // Pieces already marked for destruction may still be listed; counting them would refuse a new
    // piece straight after a delete.
    if (go->destroyRequested()) continue;
    const Vec3 p = go->transform()->position();
    // Half a cell of tolerance on x and z, with the height ignored, so a whole stack counts toward
    // the limit.
    if (std::fabs(p.x - c) < geometry::kCell * 0.5f && std::fabs(p.z - c) < geometry::kCell * 0.5f) ++onSpawn;
  }
  if (onSpawn >= geometry::kMaxStackLevels) {
    spawnLleno = true;
    std::cerr << "designer: the start cell already holds " << onSpawn << " pieces; move one away first\n";
    return;
  }
  spawnLleno = false;
  // In the designer every piece can be moved, pools and fountains included:
  // its body is made a handle. Play scenes build pieces afresh from the file.
  GameObject* g = UIManagerScript1::placeMovable(engine(), pick, Vec3(c, geometry::kGroundRootY, c));
  if (!g) return;
  // The saved name comes from the object, so the clone must carry the marked name for its colour
  // to be there when the level is loaded again.
  if (!marked.empty()) {
    g->setName(marked);
    // The pool takes the marked colour here as it will when the level is
    // built, so the water it accepts in the designer is the one it will accept.
    const int colour = colourOf(marked);
    for (PieceConfiguration* cfg : g->getComponents<PieceConfiguration>()) cfg->setColor(colour);
  }
  // The flags go in before the piece's start step, so it shows them.
  for (const ToggleRule& r : toggleRules()) {
    // Toggles stay on after a placement and apply to the following pieces as well. The break below
    // gives each flag to a single behaviour, the first family in the rule's order that the piece
    // has.
    if (!(this->*r.toggle)) continue;
    for (NameFamily f : r.order)
      if (PieceConfiguration* cfg = configOf(*g, f)) {
        // The flags are read, changed and written back whole, so those set by an earlier rule or
        // by the template survive.
        PieceFlags fl = cfg->flags();
        fl.*r.flag = true;
        cfg->setFlags(fl);
        break;
      }
  }
}

std::string UIManagerScriptDesign::coloredRequest(const std::string& nombre) const {
  // With blue selected, "CubFuenteGC2" becomes "CubFuenteGB2". The comparison is on the whole
  // name, so a longer name falls through to the general case.
  if (has(nombre, "CubFuenteGC") && nombrePieza1 == "Azul") {
    // The blue pools of this kind are the "GB" ones.
    for (char d : {'1', '2', '3', '4'})
      if (nombre == std::string("CubFuenteGC") + d) return std::string("CubFuenteGB") + d;
  }
  const std::string asked = nombre + nombrePieza1;
  // The catalogue names violet and red fountains "Violeta" and "Rojo", not
  // by the designer's short marks "Z" and "Ro": without this the violet and
  // red colour buttons would place nothing.
  if (!templateFor(asked)) {
    // The long word is used just when the short mark finds no template and the long one does.
    // Otherwise the short form is returned, and IncluirPieza places nothing if that has no
    // template either.
    const std::string full = nombrePieza1 == "Z" ? "Violeta" : nombrePieza1 == "Ro" ? "Rojo" : "";
    if (!full.empty() && templateFor(nombre + full)) return nombre + full;
  }
  return asked;
}

void UIManagerScriptDesign::IncluirPiezaColor(const std::string& nombre) { IncluirPieza(coloredRequest(nombre)); }

void UIManagerScriptDesign::IncluirPiezaColor2(const std::string& nombre) {
  // Four colours have a mark; the others give 0. The text is then "Col0", but placeOne tests
  // numCol first and never attaches it.
  numCol = nombrePieza1 == "Azul"    ? 1
           : nombrePieza1 == "Verde" ? 2
           : nombrePieza1 == "Z"     ? 3
           : nombrePieza1 == "Ro"    ? 4
                                     : 0;
  nombreCol = "Col" + std::to_string(numCol);
  IncluirPieza(nombre);
}

// Clears all nine buttons before painting the chosen one. A number outside 0 to 8 leaves none
// painted and keeps the previous suffix, so later pieces still use the last valid colour.
void UIManagerScriptDesign::PiezaColor(int color) {
  colorPieza = color;
  for (const ColourEntry& c : kColours) paint(this->*c.button, false);
  if (color >= 0 && color <= 8) {
    paint(this->*kColours[color].button, true);
    nombrePieza1 = kColours[color].suffix;
  }
  refreshHint();
}

namespace {
// The button is painted from the flag after the flip, so the two cannot drift apart. The change
// affects pieces placed from now on, not those on the table.
void toggle(bool& flag, const Ref<GameObject>& button) {
  flag = !flag;
  paint(button, flag);
}
}  // namespace

void UIManagerScriptDesign::PiezaFija() {
  toggle(piezaFija, botonPFija);
  refreshHint();
}
void UIManagerScriptDesign::doTextura2() {
  toggle(textura2, botonPTextura2);
  refreshHint();
}
void UIManagerScriptDesign::doTextura3() {
  toggle(textura3, botonPTextura3);
  refreshHint();
}
void UIManagerScriptDesign::doTextura4() {
  toggle(textura4, botonPTextura4);
  refreshHint();
}
void UIManagerScriptDesign::doTextura5() {
  toggle(textura5, botonPTextura5);
  refreshHint();
}
void UIManagerScriptDesign::doTextura6() {
  toggle(textura6, botonPTextura6);
  refreshHint();
}
void UIManagerScriptDesign::doTextura7() {
  toggle(textura7, botonPTextura7);
  refreshHint();
}

// ---------------------------------------------------------------- deleting

float UIManagerScriptDesign::deleteCell(int b) { return b == 5 ? -20.0f : b == 6 ? -40.0f : b == 7 ? -60.0f : 0.0f; }

// Removes the whole stack on the cell (c, c), since y is not compared. The match on x and z is
// exact, so a piece even slightly off the cell stays. The respawns list is refilled with the
// pieces found, including those being destroyed.
void UIManagerScriptDesign::deleteAt(float c) {
  respawns.clear();
  for (GameObject* go : engine().findObjectsWithTag("Pieza")) {
    respawns.emplace_back(go);
    const Vec3 p = go->transform()->position();
    if (p.x == c && p.z == c) engine().destroy(go);
  }
}

void UIManagerScriptDesign::BorrarPieza() { deleteAt(deleteCell(board)); }
// This and the next delete at a fixed cell whatever board is shown, while BorrarPieza follows the
// current size.
void UIManagerScriptDesign::BorrarPieza6x6() { deleteAt(-40.0f); }
void UIManagerScriptDesign::BorrarPieza7x7() { deleteAt(-60.0f); }

// ---------------------------------------------------------------- bulk textures

void UIManagerScriptDesign::bulk(int texture) {
  // What operation `texture` writes on a matched piece; `stone` for the stone
  // fountain group, which keeps plants, 4, 6 and 7 out of t2All and t3All.
  auto write = [texture](PieceFlags& f, bool stone) {
    switch (texture) {
      case 2:
        f.esTextura2 = true;
        f.esTextura3 = f.esTextura5 = false;
        if (!stone) f.esTextura4 = f.esTextura6 = f.esTextura7 = false;
        break;
      // Unlike t2All, this leaves textures 6 and 7 as they are, even outside the stone group.
      case 3:
        f.esTextura3 = true;
        f.esTextura2 = f.esTextura5 = false;
        if (!stone) f.esTextura4 = false;
        break;
      // From here on a texture is added without clearing the others: t2All followed by t5All
      // leaves a matched piece with both flags set.
      case 4:
        f.esTextura4 = true;
        break;
      case 5:
        f.esTextura5 = true;
        break;
      case 6:
        f.esTextura6 = true;
        break;
      case 7:
        f.esTextura7 = true;
        break;
      default:
        break;
    }
  };
  // Rewrites the flags of the piece's `family` behaviour; `onlyFixed`: only
  // when it is already fixed; `fix`: also fixes it.
  auto apply = [&](GameObject& piece, NameFamily family, bool onlyFixed, bool fix, bool stone = false) {
    PieceConfiguration* c = configOf(piece, family);
    if (!c) return;
    PieceFlags f = c->flags();
    // Tested before anything is written, so a movable piece in such a group keeps its textures.
    if (onlyFixed && !f.esPiezaFija) return;
    write(f, stone);
    if (fix) f.esPiezaFija = true;
    c->setFlags(f);
  };
  auto any = [](const std::string& n, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
      if (has(n, p)) return true;
    return false;
  };

  respawns.clear();
  for (GameObject* go : engine().findObjectsWithTag("Pieza")) {
    respawns.emplace_back(go);
    const std::string n = go->name();
    encontrado = false;
    // The groups are tried in order and a match here ends the search for the piece. These pieces
    // are textured whether fixed or not, and become fixed.
    if (any(n, {"Bloque1", "Bloque2", "Bloque3", "Bloque4", "LadrilloFuente"})) {
      apply(*go, F::ControlPiezaFuente, false, true);
      continue;
    }
    // The pillar and fixed-block groups are both tested before the search stops.
    if (has(n, "BloquePilars")) {
      apply(*go, F::ControlFijo, false, true);
      encontrado = true;
    }
    if (has(n, "BloqueFijo")) {
      apply(*go, F::ControlFijo, true, false);
      encontrado = true;
    }
    // "BloquePilars" also contains "BloqueP", so without this stop a pillar would go on into the
    // ControlPieza group below.
    if (encontrado) continue;
    if (has(n, "LadrilloLat")) {
      apply(*go, F::cambiaMascara, false, true);
      continue;
    }
    if (any(n, {"Bloque7_", "Bloque8", "BloqueP", "BloqueCurva"})) {
      apply(*go, F::ControlPieza, true, false);
      continue;
    }
    // The stone group is the last one, takes part when already fixed, and is passed over by t4All.
    if (texture != 4 && has(n, "PiedraFuente5")) apply(*go, F::ControlPiezaPfuente, true, false, true);
  }
}

void UIManagerScriptDesign::t2All() { bulk(2); }
void UIManagerScriptDesign::t3All() { bulk(3); }
void UIManagerScriptDesign::t4All() { bulk(4); }
void UIManagerScriptDesign::t5All() { bulk(5); }
void UIManagerScriptDesign::t6All() { bulk(6); }
void UIManagerScriptDesign::t7All() { bulk(7); }

// ---------------------------------------------------------------- board, view, navigation

void UIManagerScriptDesign::setBoard(int cells) {
  // Stored first, because centreView and refreshHint below read the size from this field.
  board = cells;
  engine::setActive(suelo5x5, cells == 5);
  engine::setActive(suelo6x6, cells == 6);
  engine::setActive(suelo7x7, cells == 7);
  // The drag limits change together with the floor, so pieces can be carried over the cells now
  // shown. Pieces already outside a smaller board are not moved.
  MoveBloqueDesign2::setBoardBounds(cells);
  centreView();
  refreshHint();
}
void UIManagerScriptDesign::board5x5() { setBoard(5); }
void UIManagerScriptDesign::board6x6() { setBoard(6); }
void UIManagerScriptDesign::board7x7() { setBoard(7); }

// Raises a request and returns; RotateCamera4::update performs the turn and lowers the flag.
void UIManagerScriptDesign::RotacionDerecha() { giroDerecha = true; }
void UIManagerScriptDesign::RotacionIzquierda() { giroIzda = true; }

void UIManagerScriptDesign::botonMenuDown() { UIManagerScript::loadOrReport(engine(), UIManagerScript::kMenuScene); }
void UIManagerScriptDesign::botonHomeDown() { UIManagerScript::loadOrReport(engine(), UIManagerScript::kMenuScene); }
void UIManagerScriptDesign::botonNextDown() { UIManagerScript::doNextLevel(engine()); }

void UIManagerScriptDesign::botonProbarDown() {
  // A failed save stops the test: the play scene reads the file, so it would otherwise run an
  // older board or none.
  if (!doSalvar(false)) return;
  // Its menu comes back here, to this board.
  shared::UIManagerScriptDesign::probando = true;
  // The play scene of the part (level selection's var_design 0), reading the
  // designer's copy first (part selection's design mode on).
  shared::UIManagerSelScript::var_design = 0;
  shared::UIManagerSelScript::var_solucion = 0;
  shared::UIManagerSelScript0::var_design = 1;
  // Comes last, so the scene being opened finds all the shared choices already set.
  UIManagerScript::loadOrReport(engine(), std::string(playSceneOfPart(shared::UIManagerSelScript0::parte)));
}

// ---------------------------------------------------------------- saving

PieceConfiguration* UIManagerScriptDesign::designerBehaviour(const GameObject& piece, NameFamily* family) {
  // The first family in the list that the piece carries decides its code, so the list's order
  // matters for a piece with several configurations. When none is found, `family` is still set, to
  // NoConfiguration, and callers can read it without testing the result.
  for (NameFamily f : kDesignerBehaviourOrder)
    if (PieceConfiguration* c = configOf(piece, f)) {
      if (family) *family = f;
      return c;
    }
  if (family) *family = NameFamily::NoConfiguration;
  return nullptr;
}

Save UIManagerScriptDesign::designerRecord() {
  board_builder::Collect how;
  how.code = [](const GameObject& go) {
    NameFamily family;
    const PieceConfiguration* c = designerBehaviour(go, &family);
    // A piece without a configuration is coded from default flags, so it still gets an entry in
    // the record.
    return designerCodeFor(family, c ? c->flags() : PieceFlags{});
  };
  return board_builder::collect(engine(), how);
}

// Saving and the rebuild after a test play both take their path from here, so the board read back
// is the one just written, as long as the current level is unchanged.
fs::path UIManagerScriptDesign::levelPath() const {
  const Storage& s = engine().storage();
  return designerLevelPath(shared::ControladorJuego::nivelActual, identityOf(s), s.userDataDir(), s.designerDir());
}

fs::path UIManagerScriptDesign::solutionPath() const {
  const Storage& s = engine().storage();
  return designerSolutionPath(shared::ControladorJuego::nivelActual, identityOf(s), s.userDataDir(), s.designerDir());
}

bool UIManagerScriptDesign::writeRecord(const fs::path& path) {
  checkSalvar = true;
  const std::vector<std::uint8_t> bytes = writeLevelFile(designerRecord());
  // Replaced atomically: a write that fails leaves the old file whole.
  std::string why;
  if (!files::writeAtomic(path, bytes, &why)) {
    // doSalvar shows this reason to the maker, so an empty one is replaced by a general sentence.
    lastError = why.empty() ? std::string("the file could not be written") : why;
    std::cerr << "designer: could not save " << path.string() << ": " << lastError << "\n";
    return false;
  }
  lastError.clear();
  return true;
}

// Saves the table as the level or as its solution; the same pieces are collected either way, and
// just the path and the wording differ. The result tells botonProbarDown whether it may go on.
bool UIManagerScriptDesign::doSalvar(bool solucion) {
  const fs::path path = solucion ? solutionPath() : levelPath();
  const bool ok = writeRecord(path);
  const std::string what = solucion ? "Solution" : "Level";
  const std::string n = std::to_string(shared::ControladorJuego::nivelActual);
  // The maker sees where the file went, or plainly that it did not.
  if (ok)
    showMessage(what + " " + n + " saved as " + path.filename().string() + "  (" + path.parent_path().string() + ")",
                false);
  else
    showMessage("NOT SAVED: " + what + " " + n + " (" + path.filename().string() + "): " + lastError, true);
  return ok;
}

void UIManagerScriptDesign::showMessage(const std::string& text, bool failed) {
  // The text and the outcome are kept before the label is looked up, so they are available even in
  // a scene without one.
  mensajeTexto = text;
  mensajeFallo = failed;
  GameObject* m = mensaje.get();
  if (!m) return;
  // Activated first, so a label that was hidden shows the new message.
  m->setActive(true);
  if (auto* t = m->getComponentInChildren<ui::Text>()) t->text = text;
  if (auto* g = m->getComponent<ui::Graphic>())
    g->color = failed ? Vec4(1.0f, 0.78f, 0.74f, 0.97f) : Vec4(0.80f, 0.96f, 0.80f, 0.97f);
}
void UIManagerScriptDesign::salvarEscena() { doSalvar(false); }
void UIManagerScriptDesign::salvarSolucion() { doSalvar(true); }

// ---------------------------------------------------------------- hint

void UIManagerScriptDesign::refreshHint() {
  GameObject* h = hint.get();
  if (!h) return;
  auto* text = h->getComponent<ui::Text>();
  if (!text) return;
  std::string line = "Last piece: " + (nombrePieza.empty() ? std::string("none") : nombrePieza);
  line += "   Colour: " + (nombrePieza1.empty() ? std::string("none") : nombrePieza1);
  std::string on;
  if (piezaFija) on += " fixed";
  // The first two places are fillers that let the index be the texture number. With piezaFija,
  // textura2 and textura4 on, the hint reads "Toggles: fixed T2 plants".
  const bool tex[8] = {false, false, textura2, textura3, textura4, textura5, textura6, textura7};
  for (int k = 2; k <= 7; ++k)
    if (tex[k]) on += k == 4 ? " plants" : " T" + std::to_string(k);
  line += "   Toggles:" + (on.empty() ? std::string(" none") : on);
  line += "   Board " + std::to_string(board) + "x" + std::to_string(board);
  line += "   Level " + std::to_string(shared::ControladorJuego::nivelActual);
  // The notice stays through later refreshes until a placement finds room on the start cell.
  if (spawnLleno) line += "   Start cell full: move a piece away first";
  text->text = line;
}

}  // namespace fontanal
