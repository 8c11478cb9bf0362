/*
 * Turns a press on a level button into a level number for the whole game, checks it against the
 * part's stored progress, and then loads a scene or shows a note for 2.5 seconds. The part and
 * design mode come from shared state set by part selection, while this screen's own var_design,
 * cleared in awake, picks the scene. The level is handed on through ControladorJuego, so it is set
 * before the scene loads. Both ways out store a panel number under the part's own key.
 */
#include "frontend/ui_manager_sel_script.h"

#include "audio/audio_manager0.h"
#include "core/part_progress.h"
#include "core/parts.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_script_design.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"
#include "frontend/swipe_handler1.h"

namespace fontanal {

FONTANAL_OPERATIONS(UIManagerSelScript, FONTANAL_OP(UIManagerSelScript, Level),
                    FONTANAL_OP(UIManagerSelScript, botonMenuDown), FONTANAL_OP(UIManagerSelScript, botonTestDown),
                    FONTANAL_OP(UIManagerSelScript, botonTest1Down), FONTANAL_OP(UIManagerSelScript, botonDesignDown),
                    FONTANAL_OP(UIManagerSelScript, botonDesignDown2),
                    FONTANAL_OP(UIManagerSelScript, botonDesignSolucion),
                    FONTANAL_OP(UIManagerSelScript, botonRestartDown), FONTANAL_OP(UIManagerSelScript, botonOpenDown),
                    FONTANAL_OP(UIManagerSelScript, ocultarAviso))

int UIManagerSelScript::panelDe(int numlevel) {
  // Ten buttons to a panel: 10 gives 1, 11 gives 2. Zero and negative numbers also give 1, and
  // everything above 40 gives 5.
  if (numlevel <= 10) return 1;
  if (numlevel <= 20) return 2;
  if (numlevel <= 30) return 3;
  if (numlevel <= 40) return 4;
  return 5;
}

void UIManagerSelScript::awake() {
  var_design = 0;
  shared::UIManagerScriptDesign::probando = false;
  var_solucion = 0;
  contadorTest = 0;
  contadorTest1 = 0;
  engine().prefs().setInt("test", 0);
  // Design mode is part selection's var_design; this screen's own var_design
  // (reset above) only chooses the scene a level opens in.
  if (shared::UIManagerSelScript0::var_design == 1) {
    if (auto* b = botonDesign2.get()) b->setActive(true);
    if (auto* b = botonSolucion.get()) b->setActive(true);
  }
}

void UIManagerSelScript::update() {
  if (engine().input().keyDown(engine::Key::Escape)) botonMenuDown();
}

void UIManagerSelScript::Level(int numlevel) {
  // A finger that pressed a button and then swiped the strip was paging, not choosing.
  if (auto* sw = engine().findObjectOfType<SwipeHandler1>(); sw && sw->gestoEnCurso()) return;
  const int parte = shared::UIManagerSelScript0::parte;
  accesoPermitido = false;
  numlevel1 = numlevel;
  // Fifty levels to a part, so button 7 of part 3 is level 107. For a part outside 1..11, level
  // keeps its earlier value.
  if (parte >= 1 && parte <= 11) level = numlevel + 50 * (parte - 1);
  // Design mode (part selection's var_design) opens every level.
  if (shared::UIManagerSelScript0::var_design == 1) accesoPermitido = true;
  levelMax = openedProgress(engine().prefs(), parte);
  // One level past the stored progress is open too: with levelMax 57, level 58 passes and 59 does
  // not.
  if (level <= levelMax + 1) accesoPermitido = true;
  if (!accesoPermitido) {
    // Levels open in order: the one before this one opens it.
    if (auto* t = textoAviso.get())
      t->text = "Complete level " + std::to_string(numlevel - 1) + " to open level " + std::to_string(numlevel);
    if (auto* a = avisoBloqueado.get()) {
      a->setActive(true);
      // Each locked press moves this deadline and queues its own hiding call, so ocultarAviso can
      // tell an outdated call from the latest one.
      avisoHasta_ = engine().time().time + 2.5;
      invoke("ocultarAviso", 2.5f);
    }
    return;
  }

  playMenuSound(click);
  shared::ControladorJuego::nivelActual = level;
  engine().prefs().setInt("panelP" + std::to_string(parte), panelDe(numlevel));
  // This screen's var_design: which scene the level opens in.
  if (var_design == 1)
    engine().loadScene("Levelz5");
  else if (var_design != 0)
    engine().loadScene("Levely5z");
  else
    engine().loadScene(playSceneOfPart(parte));
}

void UIManagerSelScript::botonMenuDown() {
  playMenuSound(click);
  engine().prefs().setInt("panelP" + std::to_string(shared::UIManagerSelScript0::parte), ventana);
  engine().loadScene("SelLevel0");
}

void UIManagerSelScript::botonTest1Down() {
  if (++contadorTest1 > 6) engine().prefs().setInt("test", 0);
}

// Shows the test panel at once if "test" is stored as 1. Otherwise it takes the seventh press
// here, with at least three presses of botonTest1Down before it, and then stores the 1. The counts
// go back to zero only in awake, and from its seventh press botonTest1Down stores 0 again.
void UIManagerSelScript::botonTestDown() {
  engine::Preferences& p = engine().prefs();
  optionTest = p.getInt("test", 0);
  if (optionTest == 1) {
    if (auto* t = test1.get()) t->setActive(true);
    return;
  }
  if (++contadorTest > 6 && contadorTest1 > 2) {
    if (auto* t = test1.get()) t->setActive(true);
    p.setInt("test", 1);
  }
}

void UIManagerSelScript::botonDesignDown() { var_design = 1; }
void UIManagerSelScript::botonDesignDown2() { var_design = 2; }
void UIManagerSelScript::botonDesignSolucion() { var_solucion = 1; }

void UIManagerSelScript::ocultarAviso() {
  // A later press may have shown it again meanwhile; it then stays its own 2.5 s.
  if (engine().time().time + 1e-3 < avisoHasta_) return;
  if (auto* a = avisoBloqueado.get()) a->setActive(false);
}

void UIManagerSelScript::botonRestartDown() {
  const int parte = shared::UIManagerSelScript0::parte;
  engine().prefs().setInt(progressKey(parte), progressFloor(parte));
}

void UIManagerSelScript::botonOpenDown() {
  const int parte = shared::UIManagerSelScript0::parte;
  // Fifty above the floor is a whole part's worth of levels, so Level's comparison lets the part's
  // buttons through.
  engine().prefs().setInt(progressKey(parte), progressFloor(parte) + 50);
}

}  // namespace fontanal
