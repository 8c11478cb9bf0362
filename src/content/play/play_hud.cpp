/*
 * Builds the in-game canvas in one call: corner keys, level title, solution row, rotation hint and
 * four pop-up boxes. Small helpers make the nodes, and each button is given a target object and
 * the name of an operation on it. The hint's placement is made before the optional move and hint
 * features, because these append their own controls to its list. At the end the finished objects
 * are handed to the managers, several of them to more than one, so they act on the same objects.
 */
#include "content/play/play_hud.h"

#include <string>

#include "content/menus/menu_look.h"
#include "content/play/hint_placement.h"
#include "content/play/play_hud_layout.h"
#include "core/controlador_juego.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "frontend/label_parte.h"
#include "play/caja_complete.h"
#include "play/caja_solution.h"
#include "play/hint_giver.h"
#include "play/leveltexto.h"
#include "play/move_history.h"
#include "play/save_load_manager.h"
#include "play/ui_manager_script.h"

namespace fontanal::content {

using namespace engine;
using menus::addImage;
using menus::makeFill;
using menus::makeNode;
namespace col = menus::colors;

namespace {

const Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kTop{0.5f, 1}, kBottom{0.5f, 0},
    kCentre{0.5f, 0.5f};
constexpr float kKey = 96;  // a round control's size
const Vec4 kHudFace{1, 1, 1, 0.92f};
const Vec4 kIcon = col::kInk;

// The text goes on a new child that fills the parent, so its area follows the parent's size. The
// pointer returned leads to that child: hiding its object hides the words but leaves the backing
// image in view.
ui::Text* label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, float size,
                const Vec4& color, bool bold = true) {
  return menus::addText(makeFill(e, parent, name), text, size, color, bold);
}

// A flat rounded control: the image and the button on one object, so hiding,
// tinting and disabling it all reach the same object.
GameObject* control(Engine& e, GameObject* parent, const std::string& name, const std::string& icon, const Vec4& face,
                    const Vec2& anchor, const Vec2& pos, const Vec2& size, Behaviour* target, const std::string& op,
                    float iconSize = 46, const Vec4& iconColor = kIcon) {
  GameObject* go = makeNode(e, parent, name, anchor, pos, size);
  // Half the shorter side rounds a square into a circle, 48 for a 96 key, and a 220 by 88 control
  // into a pill with 44; callers that want squarer corners overwrite the radius afterwards.
  auto* img = addImage(go, face, std::min(size.x, size.y) * 0.5f);
  auto* b = go->addComponent<ui::Button>();
  b->targetGraphic = img;
  b->colors.highlighted = Vec4(0.94f, 0.97f, 1.0f, 1);
  b->colors.pressed = Vec4(0.80f, 0.86f, 0.92f, 1);
  // The operation is bound by its name as text, so the compiler does not catch a method renamed on
  // the target; the string has to be changed with it.
  if (target) b->onClick.add(target, op);
  if (!icon.empty()) label(e, go, "Icono", icon, iconSize, iconColor);
  return go;
}

// A box: a dimmed full-screen backdrop that takes every press, holding a
// card that slides in; its animator plays in on "completeOff" false and out on true.
struct Box {
  GameObject* root = nullptr;
  GameObject* card = nullptr;
  ui::Animator* anim = nullptr;
};
// Adds the parts common to the boxes and hides the result; callers go on filling the card while it
// is inactive.
Box box(Engine& e, GameObject* canvas, const std::string& name, const Vec2& size, const std::string& title,
        const Vec4& accent) {
  Box b;
  b.root = makeFill(e, canvas, name);
  // This image keeps its raycast target, unlike the decorative ones, and that is what stops
  // presses from reaching the controls behind an open box.
  addImage(b.root, Vec4(0.03f, 0.12f, 0.25f, 0.45f));
  b.card = makeNode(e, b.root, "Tarjeta", kCentre, Vec2(0, 0), size);
  addImage(b.card, col::kCard, 36);
  GameObject* band = makeNode(e, b.card, "Banda", kTop, Vec2(0, -52), Vec2(size.x - 40, 84));
  addImage(band, accent, 28)->raycastTarget = false;
  label(e, band, "Titulo", title, 44, col::kWhite);
  // The animator sits on the root but moves only the card, so the backdrop stays still while the
  // card slides 160 units.
  b.anim = b.root->addComponent<ui::Animator>();
  b.anim->target = b.card->getComponent<ui::UiRect>();
  b.anim->addClip(ui::AnimClip::slideIn("in", Vec2(0, -160), 0.35f));
  // Played out, a box goes away at the end of the clip.
  b.anim->addClip(ui::AnimClip::slideOut("out", Vec2(0, -160), 0.25f, /*deactivate=*/true));
  b.anim->entryClip = "in";
  // The flag has this name in whichever box it is, so the solution and no-credits animators are
  // also closed by setting "completeOff". It starts false, in line with the entry clip.
  b.anim->addBool("completeOff", false);
  b.anim->addTransition("completeOff", false, "in");
  b.anim->addTransition("completeOff", true, "out");
  b.root->setActive(false);
  return b;
}

GameObject* boxButton(Engine& e, GameObject* card, const std::string& name, const std::string& caption,
                      const Vec4& face, const Vec2& pos, Behaviour* target, const std::string& op, float width = 220) {
  GameObject* go = control(e, card, name, "", face, kBottom, pos, Vec2(width, 84), target, op);
  go->getComponent<ui::Image>()->cornerRadius = 28;
  label(e, go, "Texto", caption, 34, col::kWhite);
  return go;
}

// The outer node fixes a 440 by 120 area and the label fills it, wrapping at that width. Centred
// at -170 it ends 230 below the card's top; in a 380 card the buttons start at 268.
ui::Text* bodyText(Engine& e, GameObject* card, const std::string& text, float y, float size = 32) {
  GameObject* node = makeNode(e, card, "Texto", kTop, Vec2(0, y), Vec2(440, 120));
  ui::Text* t = label(e, node, "Texto", text, size, col::kInk, false);
  t->wrap = true;
  return t;
}

}  // namespace

// history and hints may be null: their buttons, labels and list entries are then left out, and the
// completion box is made shorter.
void buildPlayHud(Engine& e, ControladorJuego& cj, SaveLoadManager& slm, UIManagerScript& ui, MoveHistory* history,
                  HintGiver* hints) {
  GameObject* canvas = e.createObject("Canvas");
  canvas->setLayer(5);
  auto* cv = canvas->addComponent<ui::Canvas>();
  // Sizes and offsets below are in units of this 1280 by 720 reference, not pixels; HintPlacement
  // converts with the canvas's scaleFor.
  cv->referenceResolution = Vec2(1280, 720);
  cv->matchWidthOrHeight = 0.5f;
  canvas->addComponent<ui::UiRect>();
  auto* layout = canvas->addComponent<PlayHudLayout>();

  // ---- top row: menu and restart on the left, sound and music on the right
  const float m = 20 + kKey / 2, step = kKey + 16;
  // m is 20 units of edge plus half a key, 68, and step is a key plus a gap of 16, 112. The keys
  // from the left therefore sit at 68, 180 and, for Undo, 292; the right side mirrors this.
  GameObject* menu =
      control(e, canvas, "MenuButton", "MENU", kHudFace, kTopLeft, Vec2(m, -m), Vec2(kKey), &ui, "botonMenuDown", 24);
  ui.menuButton = menu;
  GameObject* restart = control(e, canvas, "RestartButton", "RETRY", kHudFace, kTopLeft, Vec2(m + step, -m), Vec2(kKey),
                                &slm, "doRestartLevel", 24);
  GameObject* sound = control(e, canvas, "SoundButton", "SOUND", kHudFace, kTopRight, Vec2(-m - step, -m), Vec2(kKey),
                              &ui, "botonSoundDown", 24);
  GameObject* music = control(e, canvas, "MusicButton", "MUSIC", kHudFace, kTopRight, Vec2(-m, -m), Vec2(kKey), &ui,
                              "botonMusicDown", 24);
  // The off markers: a coral bar across the switch.
  auto offMarker = [&](GameObject* sw, const char* name) {
    // The bar lies over the middle of its own switch, so it must not take presses, or it would
    // block the button it marks. It starts hidden, so a fresh switch looks on.
    GameObject* mk = makeNode(e, sw, name, kCentre, Vec2(0, 0), Vec2(kKey * 0.86f, 12));
    addImage(mk, col::kCoral, 6)->raycastTarget = false;
    mk->setActive(false);
    return mk;
  };
  GameObject* soundOff = offMarker(sound, "soundOff");
  GameObject* musicFuera = offMarker(music, "musicFuera");

  // ---- the level title: between the top rows on a wide screen, under them on a phone
  GameObject* title = makeNode(e, canvas, "Titulo", kTop, Vec2(0, -m), Vec2(520, 80));
  GameObject* titleBack = makeFill(e, title, "Fondo");
  addImage(titleBack, Vec4(1, 1, 1, 0.85f), 40)->raycastTarget = false;
  ui::Text* sombra = label(e, title, "Sombra", "", 38, col::kShadow);
  sombra->gameObject()->getComponent<ui::UiRect>()->stretch(Vec2(0), Vec2(1), Vec2(2, -3), Vec2(-2, 3));
  ui::Text* front = label(e, title, "Texto", "", 38, col::kInk);
  // On the wide layout the title shares the keys' row; upright it drops one step, from -68 to
  // -180. With six keys present each side takes 340 units, so a width of 1280 leaves 600 for the
  // 520 title, while 720 would leave only 40.
  layout->items.push_back({title->getComponent<ui::UiRect>(), Vec2(0, -m), Vec2(0, -m - step)});
  auto* lt = title->addComponent<Leveltexto>();
  lt->textoFront = front->gameObject();
  lt->textoSombra = sombra->gameObject();
  // Kept only outside the table of parts.
  lt->texto = "LEVEL";
  lt->textoB = "LEVEL";

  // ---- bottom: turn buttons in the corners, the solution in the middle
  GameObject* turnLeft = control(e, canvas, "RotarIzquierda", "<", kHudFace, kBottomLeft, Vec2(m + 8, m + 8),
                                 Vec2(kKey + 16), &ui, "RotacionIzquierda", 50);
  GameObject* turnRight = control(e, canvas, "RotarDerecha", ">", kHudFace, kBottomRight, Vec2(-m - 8, m + 8),
                                  Vec2(kKey + 16), &ui, "RotacionDerecha", 50);
  GameObject* turnStrip =
      makeNode(e, canvas, "barra1Fondo", kBottomLeft, Vec2(m + 8, m + 8 + kKey / 2 + 34), Vec2(112, 36));
  addImage(turnStrip, Vec4(0.09f, 0.27f, 0.47f, 0.9f), 16)->raycastTarget = false;
  GameObject* turnCaption = label(e, turnStrip, "barra1", "TURN", 22, Vec4(0.9f, 0.9f, 0.9f, 1))->gameObject();

  const Vec2 solPos(0, m + 12);
  // The solution, back and next buttons share solPos, so just one of them should be active at a
  // time. This one starts shown and the other two hidden.
  GameObject* solution =
      control(e, canvas, "solutionButton", "", Vec4(1), kBottom, solPos, Vec2(220, 88), &slm, "showSolution");
  solution->getComponent<ui::Image>()->cornerRadius = 30;
  GameObject* bulb = makeNode(e, solution, "lightBulb", Vec2(0, 0.5f), Vec2(46, 0), Vec2(56, 56));
  addImage(bulb, Vec4(0.9f, 0.9f, 0.9f, 1), 28)->raycastTarget = false;
  label(e, bulb, "Brillo", "?", 38, col::kGold);
  // The caption's light letters sit on a dark strip, readable in both tints.
  GameObject* solStrip = makeNode(e, solution, "barraFondo", Vec2(0, 0.5f), Vec2(138, 0), Vec2(136, 44));
  addImage(solStrip, Vec4(0.09f, 0.27f, 0.47f, 0.9f), 16)->raycastTarget = false;
  ui::Text* barra = label(e, solStrip, "barra", "SOLUTION", 22, Vec4(0.9f, 0.9f, 0.9f, 1));
  GameObject* solCaption = barra->gameObject();

  // Credit badge at the button's upper right; a shadow copy under the number.
  GameObject* badge = makeNode(e, canvas, "botonNumSol", kBottom, solPos + Vec2(104, 40), Vec2(54, 54));
  addImage(badge, Vec4(146, 248, 180, 255) / 255.0f, 27)->raycastTarget = false;
  // The number exists twice, as shadow and front, so a change of credits has to be written to both
  // texts or the old figure shows behind the new one.
  ui::Text* numShadow = label(e, badge, "textNumSombra", "6", 30, col::kShadow);
  numShadow->gameObject()->getComponent<ui::UiRect>()->stretch(Vec2(0), Vec2(1), Vec2(1, -2), Vec2(-1, 2));
  ui::Text* num = label(e, badge, "numSol", "6", 30, Vec4(0.9f, 0.9f, 0.9f, 1));

  GameObject* back =
      control(e, canvas, "backButton", "", col::kGreen, kBottom, solPos, Vec2(240, 88), &slm, "doSolucionLevel");
  back->getComponent<ui::Image>()->cornerRadius = 30;
  label(e, back, "Texto", "< MY BOARD", 30, col::kWhite);
  back->setActive(false);

  GameObject* next =
      control(e, canvas, "NextButton", "", col::kPlay, kBottom, solPos, Vec2(240, 88), &ui, "botonNextDown");
  next->getComponent<ui::Image>()->cornerRadius = 30;
  label(e, next, "Texto", "NEXT >", 34, col::kWhite);
  next->setActive(false);

  // The designer's solution button (design mode only): shows the solved board at no cost.
  GameObject* devSol = control(e, canvas, "botonSolution", "S", col::kLocked, kBottomRight,
                               Vec2(-m - 8, m + 8 + kKey + 40), Vec2(72), &slm, "doTestSolution", 34);
  devSol->setActive(false);

  // ---- the rotation hint, placed where it hides neither the board nor a
  // control (the scene tells it where the board is)
  const Vec2 hintSize(300, 84);
  // This anchor and position last only until HintPlacement finds a spot: it then sets the anchors
  // to the bottom left, the pivot to the centre and the scale itself.
  GameObject* hint = makeNode(e, canvas, "helpRotate", kTop, Vec2(0, -m - step - 64), hintSize);
  addImage(hint, Vec4(1, 1, 1, 0.9f), 28)->raycastTarget = false;
  label(e, hint, "Texto", "<  Swipe to turn  >\nthe board", 26, col::kInk);
  auto* placement = hint->addComponent<HintPlacement>();
  placement->size = hintSize;
  // Without the canvas the placement returns early on each update, and the hint would stay where
  // it was created.
  placement->canvas = cv;
  // Controls hidden now are listed too, since the placement checks on each update which are
  // active. A control added to the canvas later has to be put in this list as well, or the hint
  // may cover it.
  for (GameObject* c :
       {menu, restart, sound, music, title, turnLeft, turnRight, turnStrip, solution, badge, back, next, devSol})
    placement->controls.emplace_back(c->getComponent<ui::UiRect>());

  // ---- moves against par and Undo
  if (history) {
    history->manager = &slm;
    restart->getComponent<ui::Button>()->onClick.add(history, "doReiniciar");
    history->undoButton = control(e, canvas, "UndoButton", "UNDO", kHudFace, kTopLeft, Vec2(m + 2 * step, -m),
                                  Vec2(kKey), history, "doUndo", 24);
    // Under sound and music on a wide screen, clear of the board; over the
    // solution button on a phone, where the title's row is taken by the
    // rotation hint.
    const Vec2 countLandscape(-20, -m - kKey / 2 - 16), countPortrait(0, m + 12 + 44 + 50 + 24);
    // The upright offset adds up from the solution button: its centre at 80, half its height 44, a
    // gap of 50 and half this label's height 24 give 198. The gap leaves room for the badge, whose
    // top is at 147.
    GameObject* count = makeNode(e, canvas, "Jugadas", kTopRight, countLandscape, Vec2(300, 48));
    addImage(count, Vec4(1, 1, 1, 0.85f), 24)->raycastTarget = false;
    history->movesLabel = label(e, count, "Texto", "Moves 0", 28, col::kInk)->gameObject();
    layout->items.push_back({count->getComponent<ui::UiRect>(), countLandscape, countPortrait, kTopRight, kBottom});
    placement->controls.emplace_back(history->undoButton.get()->getComponent<ui::UiRect>());
    placement->controls.emplace_back(count->getComponent<ui::UiRect>());
  }
  // ---- level complete
  Box complete = box(e, canvas, "cajaComplete", Vec2(560, history ? 560 : 420), "WELL DONE!", col::kGreen);
  auto* cc = complete.root->addComponent<CajaComplete>();
  {
    GameObject* lv = makeNode(e, complete.card, "labelLevel1", kTop, Vec2(0, -150), Vec2(480, 80));
    ui::Text* t = lv->addComponent<ui::Text>();
    t->fontSize = 60;
    t->bold = true;
    t->color = col::kInk;
    cc->labelLevel[0] = lv;
    // Under it the part's title ("EASY" .. "POOLS 6x6"), written by the
    // part-title behaviour; the box writes "LEVEL n" only into the first.
    GameObject* sub = makeNode(e, complete.card, "labelParte", kTop, Vec2(0, -218), Vec2(300, 48));
    addImage(sub, col::kAqua, 24)->raycastTarget = false;
    ui::Text* st = label(e, sub, "Texto", "", 28, col::kWhite);
    sub->addComponent<labelParte>()->labels[0] = st;
  }
  // These rows need the taller card: they end 420 below its top, and in a height of 560 the
  // buttons begin at 438. In the 420 card used without history they would run into the buttons.
  if (history) {
    // The run's grade under the level's name: stars, moves against par, and
    // a credit when a panel of ten was completed by this level.
    GameObject* st = makeNode(e, complete.card, "estrellas", kTop, Vec2(0, -290), Vec2(400, 76));
    history->starsLabel = label(e, st, "Texto", "", 68, col::kGold)->gameObject();
    GameObject* rs = makeNode(e, complete.card, "resultado", kTop, Vec2(0, -350), Vec2(440, 44));
    history->resultLabel = label(e, rs, "Texto", "", 30, col::kInk, false)->gameObject();
    GameObject* cr = makeNode(e, complete.card, "credito", kTop, Vec2(0, -398), Vec2(440, 44));
    addImage(cr, col::kGold, 20)->raycastTarget = false;
    history->creditLabel = label(e, cr, "Texto", "", 28, col::kInk)->gameObject();
    history->creditBox = cr;
    cr->setActive(false);
  }
  cc->buttonNext = boxButton(e, complete.card, "buttonNext", "NEXT >", col::kPlay, Vec2(120, 80), &ui, "botonNextDown");
  cc->buttonHome = boxButton(e, complete.card, "buttonHome", "MENU", col::kAqua, Vec2(-120, 80), &ui, "botonHomeDown");
  // This wide button reaches 150 to either side of the middle and so overlaps the pair at -120 and
  // 120; it is an alternative to them, not a third choice beside them.
  cc->buttonHome1 =
      boxButton(e, complete.card, "buttonHome1", "MENU", col::kAqua, Vec2(0, 80), &ui, "botonHomeDown", 300);
  control(e, complete.card, "Cerrar", "X", col::kCoral, kTopRight, Vec2(-24, -24), Vec2(64), &slm, "botonCompleteOff",
          32, col::kWhite);

  // ---- rate prompt
  Box rate = box(e, canvas, "cajaRate", Vec2(560, 380), "ENJOYING IT?", col::kPlay);
  bodyText(e, rate.card, "If you like the game, a rating in the store helps a lot.", -170);
  boxButton(e, rate.card, "rateButton", "RATE", col::kGreen, Vec2(125, 70), &slm, "doRate");
  boxButton(e, rate.card, "notNowButton", "NOT NOW", col::kLocked, Vec2(-125, 70), &slm, "doNotNow");

  // ---- solution confirmation and no credits
  Box ask = box(e, canvas, "cajaSolution", Vec2(560, 380), "SOLUTION", col::kAqua);
  bodyText(e, ask.card, "See the solved board for 1 credit? Once paid, it stays free.", -170);
  auto* cs = ask.root->addComponent<CajaSolution>();
  cs->buttonOk = boxButton(e, ask.card, "okButton", "OK", col::kGreen, Vec2(125, 70), &slm, "okSolution");
  cs->buttonCancel =
      boxButton(e, ask.card, "cancelButton", "CANCEL", col::kLocked, Vec2(-125, 70), &slm, "cancelSolution");

  Box noMore = box(e, canvas, "cajaNoMore", Vec2(560, 360), "NO CREDITS", col::kCoral);
  bodyText(e, noMore.card, "You have no solution credits left.", -170);
  boxButton(e, noMore.card, "closeButton", "CLOSE", col::kAqua, Vec2(0, 70), &slm, "closeNoMore");

  if (hints) {
    hints->manager = &slm;
    // The icon is left empty so that the label can be made separately and its object kept in
    // hintLabel, under the same child name the other keys use.
    hints->hintButton = control(e, canvas, "HintButton", "", kHudFace, kTopRight, Vec2(-m - 2 * step, -m), Vec2(kKey),
                                hints, "doPista");
    hints->hintLabel = label(e, hints->hintButton.get(), "Icono", "HINT", 24, kIcon)->gameObject();
    placement->controls.emplace_back(hints->hintButton.get()->getComponent<ui::UiRect>());
  }
  // A line for what the player asked for and could not have, hidden until needed.
  GameObject* notice = makeNode(e, canvas, "Aviso", kBottom, Vec2(0, 150), Vec2(1000, 50));
  ui::Text* noticeText = label(e, notice, "Texto", "", 28, col::kWhite);
  // Only the text's object is turned off; the node around it stays active, so the manager can show
  // a message by activating the object of the text it holds.
  noticeText->gameObject()->setActive(false);

  // ---- the managers' references
  cj.menubutton = menu;
  cj.botonSolutions = solution;
  cj.bulb = bulb;
  cj.botonNumSol = badge;
  cj.numSol = num->gameObject();
  cj.cajaComplete = complete.root;
  cj.helpRotate = hint;

  slm.MenuButton = menu;
  slm.SoundButton = sound;
  slm.MusicButton = music;
  slm.RestartButton = restart;
  slm.NextButton = next;
  slm.solutionButton = solution;
  slm.backButton = back;
  slm.botonNumSol = badge;
  slm.numSol = num->gameObject();
  slm.lightBulb = bulb;
  slm.barra = solCaption;
  slm.barra1 = turnCaption;
  slm.cajaComplete = complete.root;
  // No animator is passed for the rate box; it sits on this root, from which it can be fetched.
  slm.cajaRate = rate.root;
  slm.completeOff = complete.anim;
  slm.textNumSombra = numShadow->gameObject();
  slm.textNumS = num->gameObject();
  slm.cajaSolution = ask.root;
  slm.solutionOff = ask.anim;
  slm.cajaNoMore = noMore.root;
  slm.noMoreOff = noMore.anim;
  slm.aviso = noticeText;

  ui.buttonSound = sound;
  ui.buttonMusic = music;
  ui.soundOff = soundOff;
  ui.musicFuera = musicFuera;
  ui.botonSolution = devSol;
  ui.nextButton = next;
  ui.menuButton = menu;
  ui.completeOff = complete.anim;
  ui.solutionOff = ask.anim;
}

}  // namespace fontanal::content
