// The completion controller in a real scene: reset at creation, the hint,
// the check every 51 counted frames and what a completed level does.
#include <gtest/gtest.h>

#include <optional>

#include "core/controlador_juego.h"
#include "core/shared_values.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace fontanal;
using namespace fontanal::engine;

namespace {

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

// Registers a scene named "Play" with one controller and the objects it acts on. SetUp only
// registers the builder; c stays null until load(), so a test can set shared values either before
// or after the controller is created. The level values are static and outlive the engine, which is
// why they are reset on both sides of each test.
class ControladorJuegoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedValues();
    e.registerTemplate("Completo", [](Engine& en) { return en.createObject("Completo"); });
    e.registerScene("Play", [this](Engine& en) {
      auto button = [&](const char* name) {
        GameObject* g = en.createObject(name);
        g->addComponent<ui::Image>();
        g->addComponent<ui::Button>();
        return g;
      };
      auto image = [&](const char* name) {
        GameObject* g = en.createObject(name);
        g->addComponent<ui::Image>();
        return g;
      };
      GameObject* box = en.createObject("cajaComplete");
      box->setActive(false);
      GameObject* hint = en.createObject("helpRotate");
      hint->setActive(!hintStartsActive);
      c = en.createObject("Controlador")->addComponent<ControladorJuego>();
      c->objComplete1 = Template{"Completo"};
      c->cajaComplete = box;
      c->helpRotate = hint;
      c->menubutton = button("menubutton");
      c->botonSolutions = button("botonSolutions");
      c->bulb = image("bulb");
      c->botonNumSol = image("botonNumSol");
      GameObject* label = en.createObject("numSol");
      label->addComponent<ui::Text>()->text = "5";
      c->numSol = label;
    });
  }
  void TearDown() override { resetSharedValues(); }

  void load() { ASSERT_TRUE(e.loadSceneNow("Play")); }
  // Runs frames until (and including) frame number n.
  void runTo(std::uint64_t n) {
    while (e.time().frameCount < n) e.frame();
  }
  int count(const char* name) const {
    int n = 0;
    // The bool adds 0 or 1. An object already marked for destruction is left out, even if it is
    // still in the list.
    for (auto& o : e.objects()) n += o->name() == name && !o->destroyRequested();
    return n;
  }
  bool boxShown() const { return c->cajaComplete->activeSelf(); }
  // Asking for the base type ui::Graphic lets one helper read both the images and the label, which
  // carries a ui::Text.
  Vec4 colourOf(const Ref<GameObject>& g) const { return g->getComponent<ui::Graphic>()->color; }
  bool interactable(const Ref<GameObject>& g) const { return g->getComponent<ui::Button>()->interactable; }

  Engine e;
  ControladorJuego* c = nullptr;
  bool hintStartsActive = false;
};

TEST_F(ControladorJuegoTest, CreationResetsTheLevelValuesAndTheStartClearsTheTurn) {
  using C = ControladorJuego;
  // Each value starts out different from what creation should leave, so a field that the reset
  // forgets shows up below.
  C::misionComplete = true;
  C::primeraVez = true;
  C::numFuentes = 5;
  C::requiredFuentes = 7;
  C::chequearFuentes = false;
  C::piezasMovibles = false;
  C::nivelLeido = false;
  shared::SwipeHandler2::girado = true;
  load();
  EXPECT_FALSE(C::misionComplete);
  EXPECT_FALSE(C::primeraVez);
  EXPECT_EQ(C::numFuentes, 0);
  EXPECT_EQ(C::requiredFuentes, 0);
  EXPECT_TRUE(C::chequearFuentes);
  EXPECT_TRUE(C::piezasMovibles);
  EXPECT_TRUE(C::nivelLeido);
  // Cleared by the start step, not the creation step.
  EXPECT_TRUE(shared::SwipeHandler2::girado);
  e.frame();
  EXPECT_FALSE(shared::SwipeHandler2::girado);
}

TEST_F(ControladorJuegoTest, FirstCheckFallsOnThe52ndFrameAndPassesOnMoreThanRequired) {
  load();
  // This has to come after load(), because creation sets the requirement back to 0.
  ControladorJuego::requiredFuentes = 2;
  runTo(20);
  ControladorJuego::numFuentes = 3;  // one more than required
  // Three filled against two required has been true since frame 20, yet nothing is noticed up to
  // frame 51; the check runs in frame 52.
  runTo(51);
  EXPECT_FALSE(ControladorJuego::misionComplete);
  e.frame();
  EXPECT_TRUE(ControladorJuego::misionComplete);
  EXPECT_TRUE(ControladorJuego::primeraVez);
}

TEST_F(ControladorJuegoTest, LaterChecksFollowEvery51CountedFramesAndTheCounterHoldsWhileOff) {
  load();
  ControladorJuego::requiredFuentes = 1;
  runTo(52);  // first check: nothing filled
  EXPECT_FALSE(ControladorJuego::misionComplete);
  ControladorJuego::numFuentes = 1;
  // Checking off for 30 frames (a solution board on the table): no frame counts.
  ControladorJuego::chequearFuentes = false;
  runTo(82);
  ControladorJuego::chequearFuentes = true;
  // Frame 132 is 52 + 30 uncounted + 50 counted, one short of the next check, which the single
  // frame below completes.
  runTo(52 + 30 + 50);
  EXPECT_FALSE(ControladorJuego::misionComplete);
  e.frame();
  EXPECT_TRUE(ControladorJuego::misionComplete);
}

TEST_F(ControladorJuegoTest, CompletionLocksDisablesClonesAndShowsTheBoxFourSecondsAfterDetection) {
  load();
  ControladorJuego::requiredFuentes = 1;
  ControladorJuego::numFuentes = 1;
  runTo(52);
  ASSERT_TRUE(ControladorJuego::misionComplete);
  EXPECT_FALSE(ControladorJuego::piezasMovibles);
  ASSERT_EQ(count("Completo"), 1);
  EXPECT_EQ(e.find("Completo")->transform()->position(), Vec3(0));
  EXPECT_FALSE(interactable(c->menubutton));
  EXPECT_FALSE(interactable(c->botonSolutions));
  EXPECT_EQ(colourOf(c->bulb), kGrey);
  EXPECT_EQ(colourOf(c->botonNumSol), kGrey);
  EXPECT_EQ(colourOf(c->numSol), kGrey);
  EXPECT_FALSE(boxShown());

  // Emptying a target after detection changes nothing.
  runTo(100);
  ControladorJuego::numFuentes = 0;
  // Detection was in frame 52. At frame 291, 239 frames later, the box is still hidden; frame 292
  // is the 240th, which makes 4 s at 60 frames a second.
  runTo(52 + 239);
  EXPECT_FALSE(boxShown());
  e.frame();  // 4 s after the detecting frame
  EXPECT_TRUE(boxShown());
  EXPECT_TRUE(ControladorJuego::misionComplete);
  // Handled once: later checks clone nothing more.
  runTo(600);
  EXPECT_EQ(count("Completo"), 1);
}

TEST_F(ControladorJuegoTest, ARestartWithinTheFourSecondsKeepsTheBoxHidden) {
  load();
  runTo(52);  // nothing required: complete at once
  ASSERT_TRUE(ControladorJuego::misionComplete);
  runTo(100);
  // What the restart does to the level values; the new board needs a target.
  ControladorJuego::misionComplete = false;
  ControladorJuego::primeraVez = false;
  ControladorJuego::numFuentes = 0;
  ControladorJuego::piezasMovibles = true;
  // Needed because load() left the requirement at 0: with 0 of 0 filled, the next check would
  // complete the level again and start a new wait for the box.
  ControladorJuego::requiredFuentes = 1;
  runTo(400);
  EXPECT_FALSE(boxShown());
  EXPECT_FALSE(ControladorJuego::misionComplete);
}

TEST_F(ControladorJuegoTest, ADesignerSceneRecordsTheCompletionButShowsNothing) {
  shared::UIManagerSelScript::var_design = 2;
  load();
  // Long enough for the detection in frame 52 and the four seconds after it, so a hidden box here
  // is not merely one that is still to come.
  runTo(400);
  EXPECT_TRUE(ControladorJuego::misionComplete);
  EXPECT_TRUE(ControladorJuego::primeraVez);
  EXPECT_TRUE(ControladorJuego::piezasMovibles);
  EXPECT_EQ(count("Completo"), 0);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(colourOf(c->bulb), kWhite);
  EXPECT_TRUE(interactable(c->menubutton));
}

TEST_F(ControladorJuegoTest, TestCompleteFillsTheRequirementForTheNextCheck) {
  load();
  ControladorJuego::requiredFuentes = 3;
  runTo(10);
  ASSERT_TRUE(c->callOperation("doTestComplete"));
  // The operation fills the count at once, but completion still waits for the regular check in
  // frame 52.
  EXPECT_EQ(ControladorJuego::numFuentes, 3);
  runTo(51);
  EXPECT_FALSE(ControladorJuego::misionComplete);
  e.frame();
  EXPECT_TRUE(ControladorJuego::misionComplete);
}

TEST_F(ControladorJuegoTest, TheRotationHintShowsUntilTheFirstTurnAndAgainOnTheListedLevels) {
  struct Case {
    int level;
    std::optional<int> stored;  // "helpRotation" before the scene, none: never written
    bool shown;
    int after;
  };
  // Levels 51, 1 and 452 show the hint and put the stored 1 back to 0. Levels 3 and 453 with a
  // stored 1 hide it and keep the 1. With nothing stored, or a 0, it shows. The last column is
  // read with a default of 0, so it can't tell an unwritten value from a stored 0.
  const Case cases[] = {
      {51, 1, true, 0}, {1, 1, true, 0},    {452, 1, true, 0}, {3, 1, false, 1},
      {3, {}, true, 0}, {453, 1, false, 1}, {50, 0, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    // Preferences outlive a scene load; without this the unset row for level 3 would see the 1
    // left by the row before it.
    e.prefs().deleteAll();
    if (k.stored) e.prefs().setInt("helpRotation", *k.stored);
    ControladorJuego::nivelActual = k.level;
    hintStartsActive = !k.shown;  // the scene's own state must not decide
    load();
    e.frame();
    EXPECT_EQ(c->helpRotate->activeSelf(), k.shown);
    EXPECT_EQ(e.prefs().getInt("helpRotation", 0), k.after);
  }
}

}  // namespace
