/*
 * Builds the menu scenes in code and registers each builder under its scene name. A builder
 * installs the UI system, adds a camera, creates a manager behaviour, and then hangs a canvas of
 * nodes, labels and buttons under it. Control comes back through the buttons: each holds a target
 * behaviour and the name of a handler, sometimes with a number, so handler names here must match
 * the managers. Data goes the other way through pointers to the nodes that a builder stores in the
 * manager's fields. The managers are therefore created before the widgets that refer to them.
 */
#include "content/frontend_scenes.h"

#include <array>
#include <string>

#include "audio/audio_manager0.h"
#include "content/menus/menu_grid.h"
#include "content/menus/menu_look.h"
#include "content/menus/next_level_glow.h"
#include "content/menus/page_dots.h"
#include "content/menus/scene_link.h"
#include "content/menus/upright_only.h"
#include "content/sounds/game_sounds.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/grupo_lev0_1.h"
#include "frontend/label_parte.h"
#include "frontend/level_tile_stars.h"
#include "frontend/select_level1.h"
#include "frontend/swipe_handler1.h"
#include "frontend/ui_manager_opt_script.h"
#include "frontend/ui_manager_port_script.h"
#include "frontend/ui_manager_sel_script.h"
#include "frontend/ui_manager_sel_script0.h"

namespace fontanal::content {

using namespace engine;
using namespace menus;
namespace col = menus::colors;

namespace {

// Anchors are fractions of the parent with y pointing up, so (0, 1) is the top left. Offsets are
// added to the anchor: from the top edge a negative y moves a node down into view, and from the
// right edge a negative x moves it left.
const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

void addCamera(Engine& en) {
  GameObject* cam = en.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Vec4(0.36f, 0.70f, 0.96f, 1);
}

// Every menu scene carries a manager; only the first one created lives on.
void addAudioManager(Engine& en) {
  auto* am = en.createObject("AudioManager")->addComponent<AudioManager0>();
  // The list must be sized before the entries are indexed. Only "Click" gets its clip here;
  // "Chill" and "Musica" get a name and a loop flag, and their clips come through lateClip.
  am->sounds.resize(3);
  am->sounds[0].name = "Click";
  am->sounds[0].clip = sounds::forDevice(sounds::Sound::Click, en.audioDevice());
  am->sounds[1].name = "Chill";
  am->sounds[1].loop = true;
  am->sounds[2].name = "Musica";
  am->sounds[2].loop = true;
  // The loops may still be being synthesized at start-up: the manager takes
  // them when they are there, so the first frame does not wait for them.
  am->lateClip = [](const std::string& name, const audio::AudioDevice& device) {
    // Any name other than "Chill" yields Musica, so a further late sound needs its own case here.
    return sounds::forDeviceIfReady(name == "Chill" ? sounds::Sound::Chill : sounds::Sound::Musica, device);
  };
}

// Titles sit a little right of centre, clear of the back button on a narrow screen.
GameObject* addTitle(Engine& en, GameObject* canvas, const std::string& text, ui::Text** main = nullptr,
                     ui::Text** shadow = nullptr, float size = 72) {
  // `main` and `shadow` are optional outputs for callers that change the text later. Whoever
  // changes one must change the other too, as they are separate Text components.
  GameObject* node = makeNode(en, canvas, "Titulo", Vec2(0.5f, 1), Vec2(40, -84), Vec2(520, 110));
  ui::Text* t = makeLabel(en, node, text, size, col::kWhite, true, true);
  if (main) *main = t;
  // The shadow is read as the node's first child. This relies on the label above being made with
  // its shadow switched on, and on nothing else being put under the node before it.
  if (shadow) *shadow = node->transform()->children().front()->gameObject()->getComponent<ui::Text>();
  return node;
}

ButtonParts addBackButton(Engine& en, GameObject* canvas, Behaviour* target, const std::string& op) {
  return makeButton(en, canvas, "Atras", "\u2190", col::kAqua, kTopLeft, Vec2(84, -84), Vec2(112, 96), target, op, {},
                    60);
}

// ---------------------------------------------------------------- cover

// Three little board pieces with water running through them, for the sky
// of an upright screen.
void addPieceRow(Engine& en, GameObject* canvas) {
  // The row hangs at 58.5% of the canvas height, between the title at 80% and the buttons at 34%.
  GameObject* row = makeNode(en, canvas, "Adorno", Vec2(0.5f, 0.585f), Vec2(0), Vec2(440, 170));
  const Vec4 earth(0.66f, 0.45f, 0.28f, 1), grass(0.42f, 0.78f, 0.36f, 1), water(0.36f, 0.78f, 0.98f, 1);
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x = -145, 0 and 145. With a width of 128 this leaves a gap of 17 between
    // neighbouring pieces.
    GameObject* piece = makeNode(en, row, "Pieza" + std::to_string(i + 1), Vec2(0.5f),
                                 Vec2(-145.0f + 145.0f * static_cast<float>(i), -18), Vec2(128, 112));
    // The two vectors are insets from the lower left and the upper right. Here they move the
    // shadow 2 right and 7 down without changing its size. The grass below uses a bottom inset of
    // 70, which leaves the top 42 of the 112 units green. Decorations switch raycastTarget off so
    // they don't catch presses.
    addImage(makeFill(en, piece, "Sombra", Vec2(2, -7), Vec2(-2, 7)), col::kShadow, 22)->raycastTarget = false;
    addImage(makeFill(en, piece, "Tierra"), earth, 22)->raycastTarget = false;
    addImage(makeFill(en, piece, "Hierba", Vec2(0, 70), Vec2(0, 0)), grass, 20)->raycastTarget = false;
  }
  // A fountain on the first piece sprays into a channel that runs to a pool on the last.
  auto blob = [&](const char* name, const Vec2& at, const Vec2& size, const Vec4& c) {
    // A radius of half the shorter side rounds the ends fully: a 22 by 22 drop becomes a circle,
    // and the 236 by 20 channel a bar with round ends.
    addImage(makeNode(en, row, name, Vec2(0.5f), at, size), c, std::min(size.x, size.y) * 0.5f)->raycastTarget = false;
  };
  const Vec4 deep(0.16f, 0.55f, 0.90f, 1), foam(0.85f, 0.96f, 1.0f, 1);
  blob("Canal", Vec2(-40, 16), Vec2(236, 20), deep);
  blob("Brillo", Vec2(-40, 20), Vec2(220, 6), water);
  blob("Estanque", Vec2(145, 16), Vec2(96, 30), deep);
  blob("EstanqueBrillo", Vec2(145, 21), Vec2(80, 9), water);
  blob("Fuente", Vec2(-145, 34), Vec2(16, 40), water);
  blob("Gota1", Vec2(-145, 66), Vec2(22, 22), water);
  blob("Gota2", Vec2(-170, 58), Vec2(14, 14), foam);
  blob("Gota3", Vec2(-120, 60), Vec2(16, 16), foam);
  blob("Gota4", Vec2(-98, 44), Vec2(11, 11), water);
  canvas->addComponent<UprightOnly>()->target = row;
}

// Builds the cover. Whatever the manager needs later is stored in its fields as it is made: the
// three main buttons, two labels that start empty, and the exit panel with its OK button.
void buildPortada(Engine& en) {
  ui::install(en);
  addCamera(en);
  addAudioManager(en);
  auto* mgr = en.createObject("UIManager")->addComponent<UIManagerPortScript>();
  GameObject* canvas = makeCanvas(en, "Canvas");

  GameObject* title = makeNode(en, canvas, "Titulo", Vec2(0.5f, 0.8f), Vec2(0), Vec2(760, 170));
  makeLabel(en, title, "Fontanal", 124, col::kWhite, true, true);
  GameObject* tagline = makeNode(en, canvas, "Lema", Vec2(0.5f, 0.8f), Vec2(0, -92), Vec2(700, 50));
  makeLabel(en, tagline, "guide the water home", 34, Vec4(1, 1, 1, 0.92f), false, true);

  addPieceRow(en, canvas);

  GameObject* stack = makeNode(en, canvas, "Botones", Vec2(0.5f, 0.34f), Vec2(0), Vec2(440, 320));
  const Vec2 size(440, 92), mid(0.5f);
  // The face is stored, not the button's root, because the Button component is looked up on it
  // when the focus is set at the end. The three buttons sit 112 apart and are 92 high, leaving 20
  // between them.
  mgr->PlayButton =
      makeButton(en, stack, "Play", "Play", col::kPlay, mid, Vec2(0, 112), size, mgr, "botonPlayDown", {}, 52).face;
  mgr->SettingsButton =
      makeButton(en, stack, "Settings", "Settings", col::kGreen, mid, Vec2(0, 0), size, mgr, "botonOptionsDown").face;
  mgr->ExitButton =
      makeButton(en, stack, "Exit", "Exit", col::kCoral, mid, Vec2(0, -112), size, mgr, "botonExitDown").face;

  GameObject* diag = makeNode(en, canvas, "p12", kBottomLeft, Vec2(46, 26), Vec2(70, 36));
  mgr->p12 = makeLabel(en, diag, "", 20, Vec4(1, 1, 1, 0.35f), false);
  // The reset button is a developer's tool: a player never meets it.
  if (en.storage().developer)
    makeHiddenButton(en, canvas, "SimularPrimeraVez", kTopRight, Vec2(-48, -48), mgr, "doSimularPrimeravez");
  GameObject* notice = makeNode(en, canvas, "Aviso", Vec2(0.5f, 0), Vec2(0, 70), Vec2(1100, 44));
  mgr->aviso = makeLabel(en, notice, "", 24, col::kWhite, false, false);

  // The exit question over a dimmed screen that takes every press.
  GameObject* panel = makeFill(en, canvas, "PanelExit");
  // This image keeps raycastTarget at its default, unlike the decorations, since it has to catch
  // the presses meant for what lies beneath. The panel is created after the main buttons for the
  // same reason: it must lie over them.
  addImage(panel, Vec4(0.02f, 0.1f, 0.2f, 0.5f));
  GameObject* card = makeNode(en, panel, "Caja", mid, Vec2(0), Vec2(600, 330));
  addImage(card, col::kCard, 40);
  GameObject* q = makeNode(en, card, "Pregunta", Vec2(0.5f, 1), Vec2(0, -92), Vec2(560, 90));
  makeLabel(en, q, "Leave Fontanal?", 48, col::kInk);
  // Only the OK button is kept in a field; Cancel reaches the manager through its handler alone.
  mgr->botonOk = makeButton(en, card, "OK", "OK", col::kCoral, Vec2(0.5f, 0), Vec2(-138, 86), Vec2(236, 96), mgr,
                            "botonCheckOkDown")
                     .face;
  makeButton(en, card, "Cancel", "Cancel", col::kAqua, Vec2(0.5f, 0), Vec2(138, 86), Vec2(236, 96), mgr,
             "botonCancelDown");
  mgr->panelExit = panel;

  // Enter starts the game.
  ui::install(en).setFocus(mgr->PlayButton->getComponent<ui::Button>());
}

// ---------------------------------------------------------------- settings

void buildSettings(Engine& en) {
  // Both sliders and the rate button report to the one manager. It also holds the slider pointers,
  // volumen1 for music and volumen2 for sound, so swapping them here would cross the two settings.
  ui::install(en);
  addCamera(en);
  addAudioManager(en);
  auto* mgr = en.createObject("UIManager")->addComponent<UIManagerOptScript>();
  GameObject* canvas = makeCanvas(en, "Canvas");
  addTitle(en, canvas, "Settings");
  addBackButton(en, canvas, mgr, "botonBackDown");

  // Offsets inside the card run down from its top edge, except for the rate button, which is
  // placed from the bottom. Changing the card's height of 440 therefore moves that button relative
  // to the sliders.
  GameObject* card = makeNode(en, canvas, "Caja", Vec2(0.5f), Vec2(0, -30), Vec2(620, 440));
  addImage(card, col::kCard, 44);
  const Vec2 top(0.5f, 1);
  makeLabel(en, makeNode(en, card, "MusicaTexto", top, Vec2(0, -62), Vec2(520, 60)), "Music", 40, col::kInk, true,
            false, ui::TextAlign::MiddleLeft);
  mgr->volumen1 = makeSlider(en, card, "Volumen1", top, Vec2(0, -126), 500, mgr, "volumenMusicChanged");
  makeLabel(en, makeNode(en, card, "SonidoTexto", top, Vec2(0, -200), Vec2(520, 60)), "Sound", 40, col::kInk, true,
            false, ui::TextAlign::MiddleLeft);
  mgr->volumen2 = makeSlider(en, card, "Volumen2", top, Vec2(0, -264), 500, mgr, "volumenSoundChanged");
  makeButton(en, card, "Rate", "Rate Fontanal", col::kPlay, Vec2(0.5f, 0), Vec2(0, 78), Vec2(420, 96), mgr,
             "botonRateDown", {}, 42);
}

// ---------------------------------------------------------------- part selection

struct PartLook {
  // Caption text only: the board size is shown beside the part number and sets nothing else here.
  const char* board;
  Vec4 color;
};
// Entry p - 1 belongs to part p. The loop in buildSelLevel0 runs to 11 and indexes without a
// bounds check, so a new part needs an entry here and a higher loop limit together.
const std::array<PartLook, 11> kPartLooks{{
    {"5x5", {0.20f, 0.66f, 0.90f, 1}},
    {"5x5", {0.16f, 0.56f, 0.86f, 1}},
    {"5x5", {0.14f, 0.46f, 0.80f, 1}},
    {"5x5", {0.24f, 0.38f, 0.78f, 1}},
    {"5x5", {0.33f, 0.68f, 0.80f, 1}},
    {"6x6", {0.25f, 0.72f, 0.46f, 1}},
    {"6x6", {0.18f, 0.62f, 0.42f, 1}},
    {"7x7", {0.56f, 0.40f, 0.80f, 1}},
    {"5x5", {0.98f, 0.66f, 0.20f, 1}},
    {"5x5", {0.95f, 0.52f, 0.26f, 1}},
    {"6x6", {0.92f, 0.40f, 0.36f, 1}},
}};

// Builds the part list, one button per part, along with the design panel and the hidden buttons
// that lead to it. Each part button passes its number to the same handler, so the manager needs no
// handler per part.
void buildSelLevel0(Engine& en) {
  ui::install(en);
  addCamera(en);
  addAudioManager(en);
  GameObject* root = en.createObject("UIManager");
  auto* mgr = root->addComponent<UIManagerSelScript0>();
  GameObject* canvas = makeCanvas(en, "Canvas");
  addTitle(en, canvas, "Choose a part", nullptr, nullptr, 60);
  addBackButton(en, canvas, mgr, "botonMenuDown");

  // The grid node has no size, and its buttons all start at its centre; the MenuGrid added after
  // the loop carries the columns and cell sizes.
  GameObject* grid = makeNode(en, canvas, "Partes", Vec2(0.5f, 0.46f), Vec2(0), Vec2(0));
  for (int p = 1; p <= 11; ++p) {
    const PartLook& look = kPartLooks[static_cast<std::size_t>(p - 1)];
    ButtonParts b = makeButton(en, grid, "Parte" + std::to_string(p), "", look.color, Vec2(0.5f), Vec2(0),
                               Vec2(280, 124), mgr, "botonPartDown", p);
    // The caption is left empty in makeButton so that two labels can share the face. On a height
    // of 124, insets of 62 and 6 leave an upper band of 56 for the number; the name gets the 68
    // units between 10 and 78.
    GameObject* upper = makeFill(en, b.face, "Numero", Vec2(0, 62), Vec2(0, 6));
    makeLabel(en, upper, "Part " + std::to_string(p) + "  \u2022  " + look.board, 24, Vec4(1, 1, 1, 0.9f), false);
    GameObject* lower = makeFill(en, b.face, "Nombre", Vec2(0, 10), Vec2(0, 46));
    makeLabel(en, lower, std::string(labelParte::tituloDeParte(p)), 42, col::kWhite, true, true);
  }
  auto* g = grid->addComponent<MenuGrid>();
  // Eleven buttons make six rows in two columns: 2 x 310 + 22 = 642 wide and 6 x 130 + 5 x 22 =
  // 890 high. In landscape four columns make three rows, 1154 wide and 416 high.
  g->columnsPortrait = 2;
  g->cellPortrait = Vec2(310, 130);
  g->columnsLandscape = 4;
  g->cellLandscape = Vec2(272, 124);
  g->gap = Vec2(22, 22);
  g->canvas = canvas->getComponent<ui::Canvas>();
  g->reserved = Vec2(40, 170 + 100);  // the title above, the design panel below

  // The design switch: four unmarked corners, pressed in order.
  makeHiddenButton(en, canvas, "Design1", kTopRight, Vec2(-42, -42), mgr, "botonDesign1Down");
  makeHiddenButton(en, canvas, "Design2", kBottomRight, Vec2(-42, 42), mgr, "botonDesign2Down");
  makeHiddenButton(en, canvas, "Design3", kBottomLeft, Vec2(42, 42), mgr, "botonDesign3Down");
  // The fourth spot is at the top centre, because the top left corner already holds the back
  // button.
  makeHiddenButton(en, canvas, "Design4", Vec2(0.5f, 1), Vec2(0, -42), mgr, "botonDesign4Down");

  GameObject* panel = makeNode(en, canvas, "PanelDesign", Vec2(0.5f, 0), Vec2(0, 52), Vec2(0));
  const Vec4 dev(0.35f, 0.38f, 0.45f, 1);
  // These buttons are given no size of their own; their cell size is set on the panel's grid
  // below.
  makeButton(en, panel, "Restart", "Reset all", dev, Vec2(0.5f), Vec2(0), Vec2(0), mgr, "botonRestartDown", {}, 21);
  makeButton(en, panel, "Solu0", "No solutions", dev, Vec2(0.5f), Vec2(0), Vec2(0), mgr, "solu0", {}, 21);
  makeButton(en, panel, "Prompts", "Reset hints", dev, Vec2(0.5f), Vec2(0), Vec2(0), mgr, "botonPromptsDown", {}, 21);
  auto* pg = panel->addComponent<MenuGrid>();
  pg->columnsPortrait = pg->columnsLandscape = 3;
  // Narrow enough on an upright phone to leave the two lower switch corners free.
  pg->cellPortrait = Vec2(176, 64);
  pg->cellLandscape = Vec2(240, 64);
  pg->gap = Vec2(10, 0);
  panel->setActive(false);  // design mode starts off
  mgr->panelDesign = panel;

  // This component shares the manager's object and is handed a bare object created just for it,
  // which has no parent on the canvas.
  auto* centro = root->addComponent<GrupoLev0_1>();
  centro->esferaControl = en.createObject("esferaControl");
}

// ---------------------------------------------------------------- level selection

// A level tile: its face shows locked; the frame over it shows open; the
// number, the completed star and the lock sit on top.
void addLevelTile(Engine& en, GameObject* panel, int n, UIManagerSelScript* mgr, SelectLevel1* marks,
                  LevelTileStars* stars) {
  // `n` must run from 1 to 50 as the caller passes it, since it becomes the index n - 1 into four
  // arrays. The tile's position is left at zero for the panel's MenuGrid.
  GameObject* holder = makeNode(en, panel, "Nivel" + std::to_string(n), Vec2(0.5f), Vec2(0), Vec2(190, 160));
  addImage(makeFill(en, holder, "Sombra", Vec2(2, -7), Vec2(-2, 7)), col::kShadow, 30)->raycastTarget = false;
  GameObject* face = makeFill(en, holder, "Cara");
  // The face is the part that takes the press; the images laid over it have raycastTarget off, so
  // they can't get between the pointer and the button.
  addImage(face, col::kLocked, 30);
  auto* b = face->addComponent<ui::Button>();
  b->onClick.add(mgr, "Level", n);
  // An inset of 7 on each side leaves a rim of the face's colour around the frame.
  GameObject* frame = makeFill(en, face, "Cuadro", Vec2(7), Vec2(7));
  ui::Image* frameImg = addImage(frame, col::kWhite, 24);
  frameImg->raycastTarget = false;
  // The pressed tint goes to the frame, not the face, because the frame covers most of the face
  // when it is shown.
  b->targetGraphic = frameImg;
  b->colors.pressed = Vec4(0.80f, 0.88f, 0.95f, 1);
  makeLabel(en, makeFill(en, face, "Numero"), std::to_string(n), 60, col::kInk);

  GameObject* star = makeNode(en, face, "CheckOk", kTopRight, Vec2(-30, -28), Vec2(56, 56));
  makeLabel(en, star, "\u2605", 46, col::kGold, false, true);

  GameObject* lock = makeNode(en, face, "Candado", kBottomRight, Vec2(-32, 34), Vec2(40, 48));
  const Vec4 dark(0.22f, 0.33f, 0.48f, 1);
  GameObject* shackle = makeNode(en, lock, "Arco", Vec2(0.5f, 1), Vec2(0, -14), Vec2(28, 28));
  addImage(shackle, dark, 14)->raycastTarget = false;
  // A hole in the locked face's own colour turns the disc into a ring: 28 - 2 x 6 = 16 across,
  // with radius 8. If kLocked no longer matched the face, the hole would show as a patch. The
  // body, added next, covers the ring's lowest 8 units.
  addImage(makeFill(en, shackle, "Hueco", Vec2(6), Vec2(6)), col::kLocked, 8)->raycastTarget = false;
  addImage(makeNode(en, lock, "Cuerpo", Vec2(0.5f, 0), Vec2(0, 14), Vec2(40, 28)), dark, 6)->raycastTarget = false;

  // The best stars, along the tile's foot (completed levels only, so never
  // beside the lock).
  GameObject* best = makeNode(en, face, "Estrellas", Vec2(0.5f, 0), Vec2(0, 24), Vec2(150, 36));
  ui::Text* bestText = makeLabel(en, best, "", 30, col::kGold, true);

  const auto i = static_cast<std::size_t>(n - 1);
  // All four arrays share one index, so level 11 fills slot 10 in each. The scripts find a tile's
  // parts through these slots, not by searching for node names.
  stars->estrellas[i] = bestText;
  marks->cuadroActivo[i] = frame;
  marks->checkOk[i] = star;
  marks->candados[i] = lock;
}

// The size is zero because these buttons are meant for a row whose rowGrid sets the cells.
ButtonParts smallButton(Engine& en, GameObject* parent, const std::string& name, const std::string& caption,
                        Behaviour* mgr, const std::string& op) {
  return makeButton(en, parent, name, caption, Vec4(0.35f, 0.38f, 0.45f, 1), Vec2(0.5f), Vec2(0), Vec2(0), mgr, op, {},
                    19);
}

// Passing as many columns as there are buttons keeps them in a single row. Three columns take 3 x
// 132 + 2 x 12 = 420 units.
MenuGrid* rowGrid(GameObject* row, int columns) {
  auto* g = row->addComponent<MenuGrid>();
  g->columnsPortrait = g->columnsLandscape = columns;
  g->cellPortrait = g->cellLandscape = Vec2(132, 56);
  g->gap = Vec2(12, 0);
  return g;
}

// Builds the five sliding panels of ten levels. The scripts all sit on one object and are created
// first, because addLevelTile writes into marks and tileStars while the panels are being built.
void buildSelLevel1(Engine& en) {
  ui::install(en);
  addCamera(en);
  addAudioManager(en);
  GameObject* root = en.createObject("UIManager");
  auto* mgr = root->addComponent<UIManagerSelScript>();
  auto* marks = root->addComponent<SelectLevel1>();
  auto* tileStars = root->addComponent<LevelTileStars>();
  auto* swipe = root->addComponent<SwipeHandler1>();
  auto* titles = root->addComponent<labelParte>();
  GameObject* canvas = makeCanvas(en, "Canvas");
  // Presses on the level buttons must still reach the paging.
  canvas->getComponent<ui::Canvas>()->claimsPointer = false;

  ui::Text* title = nullptr;
  ui::Text* shadow = nullptr;
  // The title starts empty, and both its Text components go to labelParte, so the shadow can be
  // given the same words as the title.
  addTitle(en, canvas, "", &title, &shadow);
  titles->labels[0] = title;
  titles->labels[1] = shadow;
  addBackButton(en, canvas, mgr, "botonMenuDown");

  // The insets keep 140 units free at the bottom for the dots and 160 at the top for the title.
  // Clipping stops tiles from being drawn over those bands as the strip moves.
  GameObject* area = makeFill(en, canvas, "Zona", Vec2(0, 140), Vec2(0, 160));
  area->getComponent<ui::UiRect>()->clipChildren = true;
  GameObject* strip = makeNode(en, area, "Paneles", Vec2(0.5f), Vec2(0), Vec2(0));
  // Panels far enough apart that a neighbour never shows on a wide screen.
  constexpr float kSpacing = 1600.0f;
  std::array<GameObject*, 5> panels{};
  for (int k = 1; k <= 5; ++k) {
    // Panel k sits at (k - 1) x 1600, so the fifth is at 6400. All are children of the strip, and
    // moving the strip moves them together.
    GameObject* p = makeNode(en, strip, "Panel" + std::to_string(k), Vec2(0.5f),
                             Vec2(static_cast<float>(k - 1) * kSpacing, 0), Vec2(0));
    panels[static_cast<std::size_t>(k - 1)] = p;
    // Panel 2 takes levels 11 to 20, and the last panel ends at 50.
    for (int n = 10 * (k - 1) + 1; n <= 10 * k; ++n) addLevelTile(en, p, n, mgr, marks, tileStars);
    auto* g = p->addComponent<MenuGrid>();
    // Ten tiles make five rows of two upright, 566 by 846 units, or two rows of five in landscape,
    // 1084 by 344.
    g->columnsPortrait = 2;
    g->cellPortrait = Vec2(270, 150);
    g->columnsLandscape = 5;
    g->cellLandscape = Vec2(196, 160);
    g->gap = Vec2(26, 24);
    g->canvas = canvas->getComponent<ui::Canvas>();
    g->reserved = Vec2(48, 140 + 160 + 24);  // the title bar and the dots
  }
  auto* glow = root->addComponent<NextLevelGlow>();
  // Assigned after the loop, once the tiles have put their frames and stars into these arrays.
  glow->frames = marks->cuadroActivo;
  glow->ticks = marks->checkOk;
  swipe->paneles = strip;
  swipe->panel1 = panels[0];
  swipe->panel2 = panels[1];

  GameObject* dots = makeNode(en, canvas, "Puntos", Vec2(0.5f, 0), Vec2(0, 104), Vec2(200, 22));
  auto* pd = root->addComponent<PageDots>();
  for (int k = 0; k < 5; ++k) {
    // The dots are centred on the node at x = -80, -40, 0, 40 and 80. Their order follows the
    // panels, dot 0 for panel 1. A radius of 9 on a size of 18 makes them round.
    GameObject* d = makeNode(en, dots, "Punto" + std::to_string(k + 1), Vec2(0.5f),
                             Vec2(-80.0f + 40.0f * static_cast<float>(k), 0), Vec2(18, 18));
    pd->dots[static_cast<std::size_t>(k)] = addImage(d, Vec4(1, 1, 1, 0.4f), 9);
    pd->dots[static_cast<std::size_t>(k)]->raycastTarget = false;
  }

  // The paging hint: plain muted words beside the dots, so it reads as a
  // hint to swipe and not as a button.
  GameObject* arrow = makeNode(en, canvas, "Flecha", Vec2(1, 0), Vec2(-150, 104), Vec2(260, 40));
  makeLabel(en, arrow, "swipe for more \u2192", 22, Vec4(1, 1, 1, 0.6f), false, false, ui::TextAlign::MiddleRight);
  marks->flecha = arrow;
  // Part 1's progress: the number under its caption.
  GameObject* progress = makeNode(en, canvas, "Progreso", kBottomLeft, Vec2(110, 98), Vec2(180, 30));
  // The label starts empty; its caption is a separate node, stored as well so that the script can
  // reach both.
  marks->texto1 = makeLabel(en, progress, "", 26, Vec4(1, 1, 1, 0.8f), true, false, ui::TextAlign::MiddleLeft);
  GameObject* caption = makeNode(en, canvas, "ProgresoEtiqueta", kBottomLeft, Vec2(110, 124), Vec2(180, 22));
  makeLabel(en, caption, "LEVELS DONE", 16, Vec4(1, 1, 1, 0.6f), false, false, ui::TextAlign::MiddleLeft);
  marks->etiqueta1 = caption;

  // The note a locked tile gives: over the lower edge of the strip.
  GameObject* note = makeNode(en, canvas, "AvisoBloqueado", Vec2(0.5f, 0), Vec2(0, 160), Vec2(620, 64));
  addImage(note, Vec4(0.09f, 0.27f, 0.47f, 0.94f), 30)->raycastTarget = false;
  mgr->textoAviso = makeLabel(en, note, "", 28, col::kWhite, false);
  mgr->avisoBloqueado = note;
  // Switched off only after its label and node have been handed to the manager, which has to hold
  // them to show the note later.
  note->setActive(false);

  makeHiddenButton(en, canvas, "Test", kTopRight, Vec2(-48, -48), mgr, "botonTestDown");
  makeHiddenButton(en, canvas, "Test1", kBottomRight, Vec2(-48, 40), mgr, "botonTest1Down");

  GameObject* test = makeNode(en, canvas, "Test1Panel", kBottomRight, Vec2(-230, 40), Vec2(0));
  smallButton(en, test, "Design", "Designer", mgr, "botonDesignDown");
  smallButton(en, test, "Restart", "Reset part", mgr, "botonRestartDown");
  smallButton(en, test, "Open", "Open part", mgr, "botonOpenDown");
  rowGrid(test, 3);
  // The whole row starts hidden, so the manager keeps just the parent node and can show all three
  // buttons at once.
  test->setActive(false);
  mgr->test1 = test;

  GameObject* design = makeNode(en, canvas, "Diseno", kBottomLeft, Vec2(156, 40), Vec2(0));
  ButtonParts d2 = smallButton(en, design, "Design2", "Designer 2", mgr, "botonDesignDown2");
  ButtonParts sol = smallButton(en, design, "Solucion", "Solution", mgr, "botonDesignSolucion");
  rowGrid(design, 2);
  // Here the row itself stays active and its two buttons are switched off one by one, so each can
  // be shown without the other. The roots are stored, not the faces, because the roots are what
  // was deactivated.
  d2.root->setActive(false);
  sol.root->setActive(false);
  mgr->botonDesign2 = d2.root;
  mgr->botonSolucion = sol.root;
}

// ---------------------------------------------------------------- designer placeholders

void buildDesignerPlaceholder(Engine& en, const std::string& name) {
  // The back button calls SceneLink with no argument and no destination is set here, so the
  // component's own default decides where it leads. This builder adds no audio manager, unlike the
  // menu scenes.
  ui::install(en);
  addCamera(en);
  auto* link = en.createObject("Volver")->addComponent<SceneLink>();
  GameObject* canvas = makeCanvas(en, "Canvas");
  addTitle(en, canvas, name);
  addBackButton(en, canvas, link, "irAEscena");
  GameObject* note = makeNode(en, canvas, "Aviso", Vec2(0.5f), Vec2(0), Vec2(640, 80));
  makeLabel(en, note, "The level designer opens here.", 36, col::kWhite, false, true);
}

}  // namespace

// Only stores the builders under their names; the scene's objects are created when a builder is
// run with an engine.
void registerFrontendScenes(Engine& e) {
  e.registerScene("Portada", buildPortada);
  e.registerScene("Settings", buildSettings);
  e.registerScene("SelLevel0", buildSelLevel0);
  e.registerScene("SelLevel1", buildSelLevel1);
  // A name that is already registered is left alone, so a real designer scene must be registered
  // before this point to take the placeholder's place. The lambda holds its own copy of the name,
  // as it outlives the loop.
  for (const char* name : {"Levelz5", "Levely5z"})
    if (!e.hasScene(name))
      e.registerScene(name, [n = std::string(name)](Engine& en) { buildDesignerPlaceholder(en, n); });
}

}  // namespace fontanal::content
