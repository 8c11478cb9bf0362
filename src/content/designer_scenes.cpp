/*
 * Builds the two level designer scenes in code and works out the piece palette they show.
 * designerPalette sorts the template names into panels and turns them into buttons, with
 * paletteLabel shortening the names. buildDesigner then makes the 3D world, in one scene also the
 * older loader and the completion controller, then the designer behaviour, and last the screen,
 * which wires all of these together. Buttons reach their targets through operation names held as
 * strings, and the panel index ties together titles, handlers, tabs, panels and pictures.
 */
#include "content/designer_scenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "board/board_rig.h"
#include "board/move_bloque_design2.h"
#include "content/designer/designer_layout.h"
#include "content/designer/palette_picture_loader.h"
#include "content/menus/menu_look.h"
#include "content/play_scenes.h"
#include "content/procedural/texture_builder.h"
#include "content/templates/template_kit.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "designer/rotate_camera4.h"
#include "designer/save_load_manager_design.h"
#include "designer/ui_manager_script_design.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace fontanal::content {

using namespace engine;
using menus::addImage;
using menus::makeNode;

namespace {

bool has(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }
// Searching backward from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// ---------------------------------------------------------------- palette

// Which panel a template belongs to: the first rule that takes its name.
// Rules run in this order (specific before general); the last panel
// (plain pieces) takes whatever no rule claims, so every template is placed.
struct PanelRule {
  // Index into kTitles and UIManagerScriptDesign::kPanels, and so also the place of the tab on the
  // screen.
  int panel;
  std::function<bool(const std::string&)> takes;
};

// In panel index order: each title has to stand at the same place as its handler in
// UIManagerScriptDesign::kPanels and as the number used in the rules below.
const char* const kTitles[UIManagerScriptDesign::kNumPanels] = {
    "Side bricks",       "Brick fountains",  "Channels",        "Grass fountains",    "Block fountains",
    "Earth fountains",   "Grass blocks",     "Stone blocks",    "Earth/brick blocks", "Stone basins",
    "Targets, any col.", "Coloured targets", "Pools high (G1)", "Pools low (G2)",     "Pools 2-way (B1)",
    "Side targets",      "Side pools",       "3-colour basins", "Pools GB/GC",        "Pools F",
    "Col. pieces G",     "Col. pieces H",    "Other pools"};

// The order decides where names overlap. A name with "PiedraFuente7" goes to panel 7 and would
// fall into panel 9 if the shorter "PiedraFuente" were asked first; in the same way "CuFuenteL"
// has to come before the general "CuFuente". The list is built once, at the first call.
const std::vector<PanelRule>& panelRules() {
  static const std::vector<PanelRule> rules = {
      {0, [](const std::string& n) { return has(n, "LadrilloLat"); }},
      {1, [](const std::string& n) { return has(n, "LadrilloFuente"); }},
      {7, [](const std::string& n) { return has(n, "PiedraFuente7") || has(n, "BloquePilars"); }},
      {9, [](const std::string& n) { return has(n, "PiedraFuente"); }},
      {8, [](const std::string& n) { return has(n, "BloqueTierraFijo") || has(n, "BloqueHFijo"); }},
      {6, [](const std::string& n) { return has(n, "BloqueCanal") || has(n, "BloqueFijo"); }},
      {3, [](const std::string& n) { return starts(n, "Hierba"); }},
      {5, [](const std::string& n) { return starts(n, "Tierra"); }},
      {4, [](const std::string& n) { return n.size() > 6 && starts(n, "Bloque") && n[6] >= '1' && n[6] <= '9'; }},
      {12, [](const std::string& n) { return has(n, "CubFuenteG1"); }},
      {13, [](const std::string& n) { return has(n, "CubFuenteG2"); }},
      {14, [](const std::string& n) { return has(n, "CubFuenteB1"); }},
      {15, [](const std::string& n) { return has(n, "CuFuenteL"); }},
      {16, [](const std::string& n) { return has(n, "CubFuenteGL"); }},
      {17, [](const std::string& n) { return has(n, "CubaFuente"); }},
      {18, [](const std::string& n) { return has(n, "CubFuenteGB") || has(n, "CubFuenteGC"); }},
      {19, [](const std::string& n) { return has(n, "CubFuenteF"); }},
      {20, [](const std::string& n) { return has(n, "CuFuenteG"); }},
      {21, [](const std::string& n) { return has(n, "CuFuenteH"); }},
      {11, [](const std::string& n) { return has(n, "CuFuente") && has(n, "Col"); }},
      {10, [](const std::string& n) { return has(n, "CuFuente"); }},
      {22, [](const std::string& n) { return has(n, "Cub") || has(n, "CuF"); }},
  };
  return rules;
}

int panelOf(const std::string& name) {
  for (const PanelRule& r : panelRules())
    if (r.takes(name)) return r.panel;
  // Names no rule claims land in "Channels", which is index 2 and not the highest index.
  return 2;
}

// The designer's colour suffixes ("" excepted) and the catalogue's names of
// violet and red, which the violet and red buttons place; longest first so
// "Ro" never hides a longer one.
const char* const kSuffixes[] = {"Violeta", "Verde", "Rojo", "Azul", "Ama", "Nar", "RR", "Ma", "Ro", "Z"};

// Name starts and the words a maker reads for them, longest first where one
// start begins another.
struct LabelRule {
  // Matched at the beginning of the template name and cut off from it.
  const char* start;
  const char* word;
};
// paletteLabel stops at the first start that fits, so "PilaViejaA" has to stand before
// "PilaVieja", and "BloqueCanal" before "Bloque". An empty word means that the label begins with
// whatever is left of the name.
const LabelRule kLabelRules[] = {
    // Side-limited pieces have panels of their own: their open sides say it.
    {"CuFuenteL", ""},
    {"CuFuenteT", "T"},
    {"CubFuenteGL", ""},
    {"CubFuenteG1", "G1"},
    {"CubFuenteG2", "G2"},
    {"CubFuenteB1", "B1"},
    {"CubaFuente3", "3-col."},
    {"CanalRecto", "Straight"},
    {"CanalGiro", "Curve"},
    {"CanalCentro", "End"},
    {"CanalCruz", "Cross"},
    {"CanalT", "Tee"},
    {"CanalAntiguo", "Old str."},
    {"CanalViejoCruz", "Old cross"},
    {"CanalSalida", "Exit"},
    {"BloqueCanal", "Grass ch."},
    {"BloqueTierraFijo", "Earth blk"},
    {"BloqueHFijo", "Brick blk"},
    {"BloquePilars", "Pillars"},
    {"BloqueFijo", "Block"},
    {"Bloque", "Block"},
    {"Hierba", "Grass"},
    {"Tierra", "Earth"},
    {"LadrilloFuente_", "Brick"},
    {"LadrilloLateral", "Side brick"},
    {"PiedraFuente5", "Stone ftn"},
    {"PiedraFuente7", "Stone"},
    {"PilaViejaA", "Old pool A"},
    {"PilaVieja", "Old pool"},
    {"PilaSurtidor", "Spout pool"},
    {"Grifo", "Tap"},
    {"RectaCascada", "Fall str."},
    {"Interruptor", "Switch"},
};
// Indexed by the digit after "Col" in a name, 1 to 4; index 0 stands for no colour word.
const char* const kColourWords[5] = {"", "blue", "green", "violet", "red"};

}  // namespace

// Cuts the known start off the name, takes the colour out of what is left, and joins word, rest
// and colour. "CuFuenteT2Col1" gives the word "T" and the rest "2Col1"; "Col1" becomes "blue" and
// the label reads "T2 blue". "Bloque1_3Azul" keeps only "3Azul" after the underscore and becomes
// "Block 3 blue".
std::string paletteLabel(const std::string& name, bool takesColour) {
  std::string rest = name, word;
  bool known = false;
  for (const LabelRule& r : kLabelRules)
    if (starts(name, r.start)) {
      known = true;
      word = r.word;
      rest = name.substr(std::string(r.start).size());
      break;
    }
  // A name without a rule is returned whole, so it gets neither a colour word nor the star.
  if (!known) return name;
  // Fountains: "1_3" is one pouring side, toward side 3; the sides say it all.
  if (const auto u = rest.find('_'); u != std::string::npos) rest = rest.substr(u + 1);
  std::string colour;
  if (const auto c = rest.find("Col"); c != std::string::npos) {
    // A name that ends right after "Col" gives 0, and the range test below turns that, or a
    // character outside 1 to 4, into no colour instead of reading past kColourWords.
    const int n = rest.size() > c + 3 ? rest[c + 3] - '0' : 0;
    colour = n >= 1 && n <= 4 ? kColourWords[n] : "";
    rest = rest.substr(0, c);
  } else if (starts(name, "CuFuenteT")) {
    colour = "any";
  }
  // A fountain's colour name.
  const char* const fountainColours[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};
  for (int k = 1; k <= 4; ++k) {
    const std::string s = fountainColours[k];
    // The rest has to be longer than the colour name, so a rest that is nothing but "Azul" stays
    // in the label as it is.
    if (rest.size() > s.size() && rest.compare(rest.size() - s.size(), std::string::npos, s) == 0) {
      rest = rest.substr(0, rest.size() - s.size());
      colour = kColourWords[k];
    }
  }
  // A target's kind digit sits on the word ("T2").
  std::string out = word;
  // A space parts word and rest except after an empty word, "T" and "Old pool A", so that a digit
  // left over sits directly on them.
  if (!rest.empty()) out += (word.empty() || word == "T" || word == "Old pool A" ? "" : " ") + rest;
  if (!colour.empty()) out += " " + colour;
  if (takesColour) out += " *";
  return out;
}

// The palette, the designer's template list and the older loader's list are all filled from here,
// so leaving out the "fx." names in one place keeps the three alike.
std::vector<std::string> pieceTemplateNames(const Engine& e) {
  std::vector<std::string> out;
  for (const std::string& n : e.templateNames())
    if (!starts(n, "fx.")) out.push_back(n);
  return out;
}

// Works on the names alone, without an engine. Each name goes to one panel and then takes one of
// three ways: a target or pool gets a button of its own, a name with a colour suffix shares one
// button with its other colours, and the remaining names get a plain button. Panels without pieces
// stay in the result, so the indices still match kPanels.
std::vector<PalettePanel> designerPalette(const std::vector<std::string>& names) {
  std::vector<PalettePanel> panels(UIManagerScriptDesign::kNumPanels);
  for (int i = 0; i < UIManagerScriptDesign::kNumPanels; ++i) {
    panels[static_cast<std::size_t>(i)].handler = UIManagerScriptDesign::kPanels[static_cast<std::size_t>(i)];
    panels[static_cast<std::size_t>(i)].title = kTitles[i];
  }
  // Shapes seen with a colour suffix: one button takes the selected colour.
  std::map<std::string, bool> colouredBase;
  for (const std::string& n : names) {
    PalettePanel& p = panels[static_cast<std::size_t>(panelOf(n))];
    // Asked before the colour suffixes are tried, because a pool name that ends in a colour must
    // keep its own button.
    const bool pool = has(n, "Cub") || has(n, "CuF");
    if (pool) {
      // Each target and pool template has its own button and places just
      // that piece: coloured ones have their colour in the name, colourless
      // ones take any water.
      p.buttons.push_back({n, "IncluirPieza", n, n, paletteLabel(n, false)});
      continue;
    }
    std::string base;
    for (const char* s : kSuffixes) {
      const std::string suf(s);
      // The name has to be longer than the suffix, so the base cannot come out empty; an empty
      // base below means that no suffix matched.
      if (n.size() > suf.size() && n.compare(n.size() - suf.size(), suf.size(), suf) == 0) {
        base = n.substr(0, n.size() - suf.size());
        break;
      }
    }
    if (!base.empty()) {
      // Its picture: the blue one, the colour the designer starts with.
      const bool blue = std::find(names.begin(), names.end(), base + "Azul") != names.end();
      // Only the first name of a shape adds the button. "CanalRectoAzul" and "CanalRectoVerde"
      // together give one button with the argument "CanalRecto", the picture "CanalRectoAzul" and
      // the label "Straight *". Without a blue variant the picture is that of the name met first.
      if (!colouredBase[base])
        p.buttons.push_back(
            {base + " *", "IncluirPiezaColor", base, blue ? base + "Azul" : n, paletteLabel(base, true)});
      colouredBase[base] = true;
      continue;
    }
    p.buttons.push_back({n, "IncluirPieza", n, n, paletteLabel(n, false)});
  }
  // Shapes that take the colour first, then by name, so a maker finds them.
  for (PalettePanel& p : panels)
    std::stable_sort(p.buttons.begin(), p.buttons.end(), [](const PaletteButton& a, const PaletteButton& b) {
      // Compares the captions, which come from the template names, and not the shortened labels,
      // so the order on screen need not look alphabetical.
      const bool ca = a.op == "IncluirPiezaColor", cb = b.op == "IncluirPiezaColor";
      return ca != cb ? ca : a.caption < b.caption;
    });
  return panels;
}

namespace {

// ---------------------------------------------------------------- look

const Vec4 kInk(0.09f, 0.20f, 0.35f, 1);
const Vec4 kBar(0.06f, 0.16f, 0.30f, 0.82f);
const Vec4 kTab(0.85f, 0.92f, 1.0f, 1);

std::shared_ptr<Material> flat(const std::string& name, const Vec4& colour, std::shared_ptr<Texture> tex = nullptr,
                               const Vec2& tiles = Vec2(1)) {
  auto m = std::make_shared<Material>(name, colour, std::move(tex));
  m->mainTextureScale = tiles;
  return m;
}

ui::Text* text(Engine& e, GameObject* parent, const std::string& s, float size, const Vec4& colour, bool bold = false,
               ui::TextAlign align = ui::TextAlign::MiddleCenter) {
  return menus::addText(menus::makeFill(e, parent, "Texto"), s, size, colour, bold, align);
}

// A flat button whose face the designer paints blue or white; dark caption.
GameObject* button(Engine& e, GameObject* parent, const std::string& name, const std::string& caption,
                   const Vec2& anchor, const Vec2& pos, const Vec2& size, Behaviour* target, const std::string& op,
                   const OpArg& arg = {}, const Vec4& face = Vec4(1), float font = 15) {
  GameObject* go = makeNode(e, parent, name, anchor, pos, size);
  auto* img = addImage(go, face, 6);
  auto* b = go->addComponent<ui::Button>();
  b->targetGraphic = img;
  // The operation is given as a string, so the compiler does not notice a wrong name; renaming an
  // operation means changing the tables below too.
  b->onClick.add(target, op, arg);
  // Long names shrink to fit their button.
  const float fit = size.x * 1.6f / std::max<float>(1.0f, static_cast<float>(caption.size()));
  // "No col." has 7 characters, so on a button 62 wide the fit is 62 * 1.6 / 7, about 14.2, and
  // that replaces the default 15. The lower bound of 1 above keeps an empty caption from dividing
  // by zero.
  text(e, go, caption, std::min(font, fit), kInk, true);
  return go;
}

// ---------------------------------------------------------------- 3D

// One board floor: its cells' drop surfaces and tiles; hidden with the floor.
GameObject* floorOf(Engine& e, int cells) {
  using namespace geometry;
  // Position of the first cell centre on both axes; the other cells follow from it in steps of
  // kCell.
  const float first = firstCell(cells);
  GameObject* root = e.createObject("suelo" + std::to_string(cells) + "x" + std::to_string(cells));
  const auto tex = TextureBuilder::grass();
  const auto a = flat("celda", Vec4(1.0f), tex);
  const auto b = flat("celda2", Vec4(0.86f, 0.95f, 0.8f, 1), tex);
  for (int i = 0; i < cells; ++i)
    for (int k = 0; k < cells; ++k) {
      const float x = first + kCell * static_cast<float>(i), z = first + kCell * static_cast<float>(k);
      GameObject* c = e.createObject("Celda_" + std::to_string(i) + "_" + std::to_string(k), root->transform());
      c->setTag("Map");
      c->transform()->setPosition(Vec3(x, kCellSurfaceY, z));
      // The box is a full cell wide, so neighbouring boxes meet without a gap, while the tile
      // drawn for the cell is 0.6 smaller and leaves a visible seam.
      c->addComponent<BoxCollider>()->setSize(Vec3(kCell, 0.6f, kCell));
      GameObject* tile = e.createObject("Loseta", root->transform());
      tile->setLayer(layers::kIgnoreRaycast);
      // Neighbouring cells differ by one in i + k, which gives the two materials a chequered
      // pattern.
      tile->addComponent<MeshRenderer>(kit::unitBox(), (i + k) % 2 ? b : a);
      tile->transform()->setPosition(Vec3(x, kCellSurfaceY - 0.05f, z));
      tile->transform()->setLocalScale(Vec3(kCell - 0.6f, 0.5f, kCell - 0.6f));
    }
  return root;
}

// Plain pointers to what buildWorld made, used by buildScreen to wire the designer; this struct
// owns none of it.
struct World {
  MoveBloqueDesign2* drag = nullptr;
  RotateCamera4* turner = nullptr;
  GameObject* pivot = nullptr;
  // Index 0, 1 and 2 hold the floors of 5, 6 and 7 cells a side.
  std::array<GameObject*, 3> floors{};
};

// Makes the camera rig, the light, the ground, the three floors, the guide markers and the drag
// controller. The markers come before the controller because it is given references to them at the
// end.
World buildWorld(Engine& e) {
  using namespace geometry;
  World w;
  w.pivot = nullptr;
  // The camera rig turns about the middle of the largest board, so every
  // floor stays in view.
  const float mid = (kFirstCell7 + kLastCell) * 0.5f;
  GameObject* pivot = e.createObject("PivoteCamara");
  pivot->transform()->setPosition(Vec3(mid, 0, mid));
  w.turner = pivot->addComponent<RotateCamera4>();
  w.pivot = pivot;
  w.turner->speed = 7;  // a quarter turn in about half a second
  // As a child of the pivot the camera circles the board when the pivot turns. buildScreen looks
  // it up there by this name, so the two strings have to change together.
  GameObject* camObj = e.createObject("Main Camera", pivot->transform());
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<Camera>();
  cam->backgroundColor = Vec4(0.58f, 0.80f, 0.97f, 1.0f);
  // The lower bound of 1 avoids a division by zero when the screen has no height.
  const float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(std::max(1, e.screenHeight()));
  // Far enough for the largest board with the palette beside it.
  const float r = boardCameraDistance(7, aspect) * 1.3f;
  // The far plane grows with the distance but does not drop below 1000: a distance of 200 keeps
  // 1000, one of 300 gives 1200.
  cam->farClipPlane = std::max(1000.0f, r * 4);
  constexpr float kPitch = UIManagerScriptDesign::kPitch;
  // Shifted right, so the board shows between the tabs and the palette.
  camObj->transform()->setLocalPosition(
      Vec3(0.12f * r, r * std::sin(glm::radians(kPitch)), -r * std::cos(glm::radians(kPitch))));
  // The same pitch sets the height and the setback above, so the camera looks along the line to
  // the pivot, apart from the sideways shift.
  camObj->transform()->setLocalEulerAngles(Vec3(kPitch, 0, 0));

  addBoardSun(e);

  GameObject* ground = e.createObject("Suelo");
  ground->setLayer(layers::kIgnoreRaycast);
  ground->addComponent<MeshRenderer>(kit::unitBox(),
                                     flat("suelo", Vec4(0.62f, 0.56f, 0.46f, 1), TextureBuilder::earth(), Vec2(8)));
  // For a centred box one unit high, the scale of 2 puts the top 0.2 below kCellSurfaceY. The
  // tiles reach from 0.3 below to 0.2 above it, so they sink a little into the ground and leave no
  // gap under them.
  ground->transform()->setPosition(Vec3(mid, kCellSurfaceY - 1.2f, mid));
  // The extra 80 leaves a border of 40 on each side of the largest board.
  ground->transform()->setLocalScale(Vec3(kCell * 7 + 80, 2.0f, kCell * 7 + 80));

  // All three floors are built here and none is hidden; the designer receives them through
  // suelo5x5, suelo6x6 and suelo7x7.
  for (int i = 0; i < 3; ++i) w.floors[static_cast<std::size_t>(i)] = floorOf(e, 5 + i);

  GameObject* plano =
      marker(e, "planoGuia", kit::unitPlane(), glow("guia.valid", Vec4(1, 1, 0.55f, 0.55f)), Vec3(18, 1, 18), 0.35f);
  GameObject* plano1 = marker(e, "planoGuia1", kit::unitPlane(), glow("guia.refused", Vec4(1, 0.25f, 0.2f, 0.55f)),
                              Vec3(18, 1, 18), 0.35f);
  GameObject* puntero =
      marker(e, "esferaGuia", kit::unitSphere(), glow("guia.pointer", Vec4(1, 1, 1, 0.8f)), Vec3(1.2f), 0);
  GameObject* sonda =
      marker(e, "esferita", kit::unitSphere(), glow("guia.probe", Vec4(0.4f, 0.9f, 1, 0.6f)), Vec3(0.8f), 0);
  // The refused-target plane and the probe start hidden, so at first only the valid plane and the
  // pointer are left showing among the drag's markers.
  plano1->setActive(false);
  sonda->setActive(false);
  // Where new pieces appear (by part).
  const float c = UIManagerScriptDesign::spawnCell(shared::UIManagerSelScript0::parte);
  GameObject* spawn =
      marker(e, "celdaNueva", kit::unitPlane(), glow("guia.spawn", Vec4(1, 1, 1, 0.35f)), Vec3(19, 1, 19), 0.1f);
  // The same value serves for x and z, so the place for new pieces lies on the board's diagonal.
  // It is worked out once, from the part selected when the scene is built.
  spawn->transform()->setPosition(Vec3(c, kCellSurfaceY + 0.3f, c));
  w.drag = e.createObject("MoveBloqueDesign2")->addComponent<MoveBloqueDesign2>();
  w.drag->planoGuia = plano;
  w.drag->planoGuia1 = plano1;
  w.drag->esferaGuia = puntero;
  w.drag->esferita = sonda;
  // These three measures come from the shared board geometry, so a change there reaches the
  // designer's drag as well.
  w.drag->distancia = kDistancia;
  w.drag->subeRayo = kSubeRayo;
  w.drag->arribay = kArribaY;
  return w;
}

// ---------------------------------------------------------------- screen

void buildScreen(Engine& e, UIManagerScriptDesign& d, const World& w, SaveLoadManagerDesign* older) {
  ui::install(e);
  GameObject* canvas = e.createObject("Canvas");
  canvas->setLayer(layers::kUI);
  auto* cv = canvas->addComponent<ui::Canvas>();
  cv->referenceResolution = Vec2(1280, 720);
  // DesignerLayout::layoutFor repeats this scaling with its own 1280, 720 and square root;
  // changing the reference size or the match here means changing it there, or the places no longer
  // fit the canvas.
  cv->matchWidthOrHeight = 0.5f;
  canvas->addComponent<ui::UiRect>();
  // Everything below is placed by the layout, for the screen's shape.
  auto* lay = canvas->addComponent<DesignerLayout>();
  // A plain pointer, so the designer has to live as long as the layout that calls it.
  lay->designer = &d;
  const Vec2 kTopLeft(0, 1), kTop(0.5f, 1);
  auto rect = [](GameObject* g) { return Ref<ui::UiRect>(g->getComponent<ui::UiRect>()); };

  // ---- top bar: colours, then the fixed and texture toggles
  GameObject* top = makeNode(e, canvas, "BarraArriba", kTop, Vec2(0, -30), Vec2(1280, 60));
  addImage(top, kBar);
  lay->topBar = rect(top);
  // Pairs a caption with a pointer to the designer's member that will hold the button, so one loop
  // can both create the buttons and store them.
  struct Named {
    Ref<GameObject> UIManagerScriptDesign::*field;
    const char* caption;
  };
  // The index in this table is the argument passed to PiezaColor, so the order is part of the
  // meaning and not just the order on screen.
  const Named colours[9] = {
      {&UIManagerScriptDesign::botonPNoColor, "No col."}, {&UIManagerScriptDesign::botonPAzul, "Blue"},
      {&UIManagerScriptDesign::botonPVerde, "Green"},     {&UIManagerScriptDesign::botonPZ, "Violet"},
      {&UIManagerScriptDesign::botonPRojo, "Red"},        {&UIManagerScriptDesign::botonPAmarillo, "Yellow"},
      {&UIManagerScriptDesign::botonPNaranja, "Orange"},  {&UIManagerScriptDesign::botonPRosa, "Pink"},
      {&UIManagerScriptDesign::botonPMarino, "Navy"}};
  GameObject* colLabel = makeNode(e, top, "Colores", kTopLeft, Vec2(44, -30), Vec2(62, 40));
  text(e, colLabel, "Colour", 15, Vec4(1), true);
  lay->topItems.push_back({rect(colLabel), 62, false});
  for (int i = 0; i < 9; ++i) {
    // The width 62 still matters here although the layout places the button, because button sizes
    // the caption by it; the layout takes its width from the item pushed below, so the two numbers
    // should agree.
    d.*colours[i].field = button(e, top, std::string("botonPColor") + std::to_string(i), colours[i].caption, kTopLeft,
                                 Vec2(0), Vec2(62, 40), &d, "PiezaColor", i);
    // Only the last colour, index 8, asks for the wide gap: 14 units after it instead of 4, before
    // the toggles begin.
    lay->topItems.push_back({rect((d.*colours[i].field).get()), 62, i == 8});
  }
  const Named toggles[7] = {
      {&UIManagerScriptDesign::botonPFija, "Fixed"},     {&UIManagerScriptDesign::botonPTextura2, "Tex 2"},
      {&UIManagerScriptDesign::botonPTextura3, "Tex 3"}, {&UIManagerScriptDesign::botonPTextura4, "Plants"},
      {&UIManagerScriptDesign::botonPTextura5, "Tex 5"}, {&UIManagerScriptDesign::botonPTextura6, "Tex 6"},
      {&UIManagerScriptDesign::botonPTextura7, "Tex 7"}};
  // Runs parallel to the toggles above: entry i is the operation of button i, so both tables have
  // to be edited together.
  const char* toggleOps[7] = {"PiezaFija",  "doTextura2", "doTextura3", "doTextura4",
                              "doTextura5", "doTextura6", "doTextura7"};
  for (int i = 0; i < 7; ++i) {
    d.*toggles[i].field = button(e, top, std::string("botonPToggle") + std::to_string(i), toggles[i].caption, kTopLeft,
                                 Vec2(0), Vec2(62, 40), &d, toggleOps[i]);
    (d.*toggles[i].field)->getComponent<ui::Image>()->color = Vec4(1);
    lay->topItems.push_back({rect((d.*toggles[i].field).get()), 62, false});
  }

  // ---- hint line under the bar, and the line that tells what a save did
  GameObject* hintBox = makeNode(e, canvas, "Pista", kTop, Vec2(-110, -80), Vec2(980, 28));
  addImage(hintBox, Vec4(1, 1, 1, 0.8f), 8);
  auto* hintText = text(e, hintBox, "", 14, kInk, false);
  hintText->wrap = true;
  // The designer gets the text's own object here, while for the message below it gets the whole
  // box, which is what starts hidden.
  d.hint = hintText->gameObject();
  lay->hint = rect(hintBox);
  GameObject* msg = makeNode(e, canvas, "Mensaje", kTop, Vec2(-110, -114), Vec2(980, 28));
  addImage(msg, Vec4(0.8f, 0.96f, 0.8f, 0.97f), 8);
  ui::Text* msgText = text(e, msg, "", 14, kInk, true);
  msgText->wrap = true;
  msg->setActive(false);
  d.mensaje = msg;
  lay->message = rect(msg);

  // ---- the panel tabs
  const std::vector<PalettePanel> palette = designerPalette(pieceTemplateNames(e));
  GameObject* tabs = makeNode(e, canvas, "Pestanas", kTopLeft, Vec2(95, -388), Vec2(182, 584));
  addImage(tabs, kBar, 8);
  lay->tabs = rect(tabs);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The number of buttons follows the title, so a panel with 12 pieces reads "Channels (12)".
    const std::string caption = palette[i].title + " (" + std::to_string(palette[i].buttons.size()) + ")";
    // The panel's handler name is also the operation that the tab calls. A tab whose panel has no
    // buttons gets a grey face in place of kTab.
    GameObject* t = button(e, tabs, "Tab" + palette[i].handler, caption, kTopLeft, Vec2(0), Vec2(174, 22), &d,
                           palette[i].handler, {}, palette[i].buttons.empty() ? Vec4(0.6f, 0.66f, 0.74f, 1) : kTab, 13);
    lay->tabButtons.push_back(rect(t));
  }

  // ---- the panels, one shown at a time: a picture and a short label per piece
  auto* pictures = canvas->addComponent<PalettePictureLoader>();
  // Runs over the palette in the same order as the tabs, so index i means the same panel in
  // paneles, in the layout and in the picture loader.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    GameObject* p = makeNode(e, canvas, "Panel" + palette[i].handler, kTopLeft, Vec2(0), Vec2(420, 584));
    addImage(p, Vec4(0.95f, 0.98f, 1.0f, 0.92f), 10);
    GameObject* title = makeNode(e, p, "Titulo", kTopLeft, Vec2(0), Vec2(400, 24));
    // One button that takes the colour is enough for the title to explain the star.
    const bool takesColour = std::any_of(palette[i].buttons.begin(), palette[i].buttons.end(),
                                         [](const PaletteButton& b) { return b.op == "IncluirPiezaColor"; });
    text(e, title, palette[i].title + (takesColour ? "   (* takes the colour)" : ""), 15, kInk, true);
    DesignerLayout::Panel lp{rect(p), rect(title), {}};
    PalettePictureLoader::Panel pp;
    pp.panel = p;
    const auto& bs = palette[i].buttons;
    // An empty panel shows this note instead of cells; the layout then places its title and
    // returns before working out columns.
    if (bs.empty()) {
      GameObject* none = makeNode(e, p, "Vacio", kTop, Vec2(0, -80), Vec2(300, 40));
      text(e, none, "Nothing of this kind in the catalogue yet.", 14, kInk);
    }
    for (const PaletteButton& b : bs) {
      GameObject* go = makeNode(e, p, "Pieza_" + b.arg, kTopLeft, Vec2(0), Vec2(80, 76));
      auto* face = addImage(go, Vec4(1), 6);
      auto* btn = go->addComponent<ui::Button>();
      btn->targetGraphic = face;
      btn->onClick.add(&d, b.op, b.arg);
      GameObject* pic = makeNode(e, go, "Imagen", kTopLeft, Vec2(0), Vec2(56, 56));
      auto* img = addImage(pic, Vec4(1, 1, 1, 0));  // clear until its picture comes
      // The picture lies over the button's face, so it is kept from catching the pointer and the
      // press goes to the button.
      img->raycastTarget = false;
      GameObject* lab = makeNode(e, go, "Etiqueta", kTopLeft, Vec2(0), Vec2(76, 15));
      ui::Text* t = text(e, lab, b.label, 12, kInk, true);
      // The layout keeps the text as well as its rectangle, because it measures the words to
      // choose the columns and then sets the font size.
      lp.cells.push_back({rect(go), rect(pic), rect(lab), Ref<ui::Text>(t)});
      pp.buttons.push_back({Ref<ui::Image>(img), b.picture});
    }
    // Panel 2 alone starts active. The picture loader fills only active panels, so opening the
    // scene renders the pictures of this one and leaves the others until they are shown.
    p->setActive(i == 2);  // channels first
    d.paneles[i] = p;
    // Both records are moved into their lists, so lp and pp must not be read after this point.
    lay->panels.push_back(std::move(lp));
    pictures->panels.push_back(std::move(pp));
  }

  // ---- bottom bar: board, deleting, bulk textures, view, saving, leaving
  GameObject* bottom = makeNode(e, canvas, "BarraAbajo", Vec2(0.5f, 0), Vec2(0, 30), Vec2(1280, 60));
  addImage(bottom, kBar);
  lay->bottomBar = rect(bottom);
  struct Act {
    const char* caption;
    // Operation called on the designer; it also forms the object's name and marks the group ends
    // further down.
    const char* op;
    float width;
  };
  std::vector<Act> acts = {{"5x5", "board5x5", 42},
                           {"6x6", "board6x6", 42},
                           {"7x7", "board7x7", 42},
                           {"Delete", "BorrarPieza", 56},
                           {"Del -40", "BorrarPieza6x6", 56},
                           {"Del -60", "BorrarPieza7x7", 56},
                           {"All T2", "t2All", 52},
                           {"All T3", "t3All", 52},
                           {"All plants", "t4All", 72},
                           {"All T5", "t5All", 52},
                           {"All T6", "t6All", 52},
                           {"All T7", "t7All", 52},
                           {"< Turn", "RotacionIzquierda", 58},
                           {"Turn >", "RotacionDerecha", 58},
                           {"Save level", "salvarEscena", 78},
                           {"Save sol.", "salvarSolucion", 68},
                           {"Test play", "botonProbarDown", 70},
                           {"Menu", "botonMenuDown", 50},
                           {"Home", "botonHomeDown", 50},
                           {"Next", "botonNextDown", 50}};
  for (const Act& a : acts) {
    GameObject* b = button(e, bottom, std::string("boton_") + a.op, a.caption, kTopLeft, Vec2(0), Vec2(a.width, 40), &d,
                           a.op, {}, Vec4(1), 14);
    // Gaps between the groups: board, deleting, bulk, view, saving, leaving.
    const std::string op = a.op;
    // Groups end at these operations, compared by name; if the table above is reordered or an
    // operation renamed, this list has to follow or the wide gap is lost or misplaced.
    const bool groupEnd = op == "board7x7" || op == "BorrarPieza7x7" || op == "t7All" || op == "RotacionDerecha" ||
                          op == "botonProbarDown";
    lay->bottomItems.push_back({rect(b), a.width, groupEnd});
  }
  // Without the older loader the extras stay empty and the layout's loop over them places nothing.
  if (older) {
    // The older loader's authoring copies, above the bottom bar.
    lay->extras.push_back(rect(button(e, canvas, "boton_copia", "Save authoring copy", kTopLeft, Vec2(0), Vec2(180, 32),
                                      older, "salvarEscena", {}, Vec4(1), 14)));
    lay->extras.push_back(rect(button(e, canvas, "boton_copiaSol", "Save authoring sol.", kTopLeft, Vec2(0),
                                      Vec2(180, 32), older, "salvarEscenaSolucion", {}, Vec4(1), 14)));
  }

  d.pivote = w.pivot;
  // The lookup result is used directly, so buildWorld must already have put the camera under the
  // pivot.
  d.camara = w.pivot->transform()->find("Main Camera")->gameObject();
  d.suelo5x5 = w.floors[0];
  d.suelo6x6 = w.floors[1];
  d.suelo7x7 = w.floors[2];
  // The list comes from the same function as the palette, so the names behind the plain buttons
  // are in it too.
  for (const std::string& n : pieceTemplateNames(e)) d.templates.push_back(Template{n});
}

// The world comes first because the screen needs its pivot, floors and camera. The designer and
// the optional loader have to exist before buildScreen, which binds the buttons to them.
void buildDesigner(Engine& e, bool older) {
  // Designer scenes are told apart by level selection's var_design (not part
  // selection's design mode); opened directly (the runner's --scene) it is
  // still 0, and pieces would take play tags.
  if (shared::UIManagerSelScript::var_design == 0) shared::UIManagerSelScript::var_design = older ? 2 : 1;
  World w = buildWorld(e);
  // Stays null in the newer scene, which tells buildScreen to leave out the two authoring buttons.
  SaveLoadManagerDesign* loader = nullptr;
  if (older) {
    // The loader before the completion controller: the controller's creation
    // step clears the requirement after the loader's, which is why the loader
    // sets it at its start step.
    loader = e.createObject("SaveLoadManagerDesign")->addComponent<SaveLoadManagerDesign>();
    for (const std::string& n : pieceTemplateNames(e)) loader->templates.push_back(Template{n});
    e.createObject("ControladorJuego")->addComponent<ControladorJuego>();
  }
  auto* d = e.createObject("UIManagerDesign")->addComponent<UIManagerScriptDesign>();
  buildScreen(e, *d, w, loader);
}

}  // namespace

// Registers both scenes with one builder; the flag alone decides whether the older loader and the
// controller are added. The functions capture nothing and build in the engine passed to them when
// they run.
void registerDesignerScenes(Engine& e) {
  e.registerScene("Levelz5", [](Engine& en) { buildDesigner(en, false); });
  e.registerScene("Levely5z", [](Engine& en) { buildDesigner(en, true); });
}

}  // namespace fontanal::content
