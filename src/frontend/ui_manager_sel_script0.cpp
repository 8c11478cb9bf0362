/*
 * Picks the part to play and keeps the switch for design mode. A part press stores the number in
 * the shared `parte` before loading level selection, which reads it there. The four design buttons
 * all go through pulsarDesign, which walks a state table and flips the shared var_design at its
 * last state. The remaining buttons rewrite stored progress, solution and prompt keys in batches.
 */
#include "frontend/ui_manager_sel_script0.h"

#include <array>

#include "audio/audio_manager0.h"
#include "core/part_progress.h"
#include "engine/engine.h"

namespace fontanal {

FONTANAL_OPERATIONS(UIManagerSelScript0, FONTANAL_OP(UIManagerSelScript0, botonPartDown),
                    FONTANAL_OP(UIManagerSelScript0, botonMenuDown), FONTANAL_OP(UIManagerSelScript0, botonDesign1Down),
                    FONTANAL_OP(UIManagerSelScript0, botonDesign2Down),
                    FONTANAL_OP(UIManagerSelScript0, botonDesign3Down),
                    FONTANAL_OP(UIManagerSelScript0, botonDesign4Down),
                    FONTANAL_OP(UIManagerSelScript0, botonRestartDown), FONTANAL_OP(UIManagerSelScript0, solu0),
                    FONTANAL_OP(UIManagerSelScript0, botonPromptsDown))

namespace {
// Rows: state 0..4; columns: Design1..Design4.
constexpr std::array<std::array<int, 4>, 5> kSecuencia{{
    {1, 0, 0, 0},
    {2, 1, 1, 1},
    {1, 3, 2, 2},
    {1, 3, 4, 3},
    {1, 4, 4, 4},
}};
// Levels whose rating prompt the reset re-arms (410..440 and 460..490 are left alone).
constexpr std::array<int, 20> kAvisosRate{10,  20,  30,  40,  60,  70,  80,  90,  110, 120,
                                          130, 140, 160, 170, 180, 190, 260, 270, 280, 290};
}  // namespace

// Looks the next state up in kSecuencia; a state or button out of range leaves the state as it is,
// which also keeps the array indices valid. Pressing 1, 1, 2, 3 from state 0 gives 1, 2, 3, 4. A
// wrong press need not start over: button 3 in state 2 stays in 2.
int UIManagerSelScript0::siguienteEstado(int estado, int boton) {
  if (estado < 0 || estado > 4 || boton < 1 || boton > 4) return estado;
  return kSecuencia[static_cast<std::size_t>(estado)][static_cast<std::size_t>(boton - 1)];
}

void UIManagerSelScript0::awake() {
  // Coming back to this screen therefore leaves design mode and restarts the button sequence.
  var_design = 0;
  accesoDesign = 0;
}

void UIManagerSelScript0::update() {
  if (engine().input().keyDown(engine::Key::Escape)) botonMenuDown();
}

void UIManagerSelScript0::botonPartDown(int part) {
  playMenuSound(click);
  parte = part;
  engine().loadScene("SelLevel1");
}

void UIManagerSelScript0::botonMenuDown() {
  playMenuSound(click);
  engine().prefs().setInt("fromSelLev", 1);
  engine().loadScene("Portada");
}

void UIManagerSelScript0::pulsarDesign(int boton) {
  // Button 4 in state 4 leaves the state at 4, so pressing it again flips design mode back without
  // repeating the sequence. Button 1 there drops to state 1.
  const bool alternar = accesoDesign == 4 && boton == 4;
  accesoDesign = siguienteEstado(accesoDesign, boton);
  if (!alternar) return;
  // Design mode; level selection's own var_design is another value.
  var_design = var_design == 0 ? 1 : 0;
  if (auto* panel = panelDesign.get()) panel->setActive(var_design == 1);
}

void UIManagerSelScript0::botonDesign1Down() { pulsarDesign(1); }
void UIManagerSelScript0::botonDesign2Down() { pulsarDesign(2); }
void UIManagerSelScript0::botonDesign3Down() { pulsarDesign(3); }
void UIManagerSelScript0::botonDesign4Down() { pulsarDesign(4); }

void UIManagerSelScript0::botonRestartDown() {
  engine::Preferences& p = engine().prefs();
  const engine::Preferences::Batch together(p);  // one action, one replacement of the file
  for (int part = 1; part <= 11; ++part) p.setInt(progressKey(part), progressFloor(part));
}

void UIManagerSelScript0::solu0() {
  engine::Preferences& p = engine().prefs();
  // The batch is a named local so that it lasts until the function returns and spans all 501
  // writes below.
  const engine::Preferences::Batch together(p);  // one action, one replacement of the file
  p.setInt("NumSoluciones", 0);
  for (int i = 1; i <= 499; ++i) p.setInt("Sol" + std::to_string(i), 0);
  p.setInt("RateDone", 0);
}

void UIManagerSelScript0::botonPromptsDown() {
  engine::Preferences& p = engine().prefs();
  const engine::Preferences::Batch together(p);  // one action, one replacement of the file
  p.setInt("NumSoluciones", 4);
  p.setInt("helpRotation", 0);
  p.setInt("RateDone", 0);
  for (int level : kAvisosRate) p.setInt("RateMostrado" + std::to_string(level), 0);
}

}  // namespace fontanal
