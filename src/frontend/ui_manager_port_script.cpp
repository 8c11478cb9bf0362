#include "frontend/ui_manager_port_script.h"

#include "audio/audio_manager0.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

#include <iostream>

namespace fontanal {

namespace files = engine::files;

FONTANAL_OPERATIONS(UIManagerPortScript, FONTANAL_OP(UIManagerPortScript, botonPlayDown),
                    FONTANAL_OP(UIManagerPortScript, botonOptionsDown), FONTANAL_OP(UIManagerPortScript, botonExitDown),
                    FONTANAL_OP(UIManagerPortScript, botonCheckOkDown),
                    FONTANAL_OP(UIManagerPortScript, botonCancelDown),
                    FONTANAL_OP(UIManagerPortScript, doSimularPrimeravez))

void UIManagerPortScript::chequeoInicio() {
  engine::Preferences& p = engine().prefs();
  const bool desdeDentro = p.getInt("fromSelLev", 0) != 0;
  if (desdeDentro) p.setInt("fromSelLev", 0);
  if (auto* t = p12.get()) t->text = desdeDentro ? "S" : "nS";
}

void UIManagerPortScript::awake() {
  chequeoInicio();
  // The audio manager is looked up when a sound plays: it may be created
  // after this behaviour in the same scene.
  if (auto* panel = panelExit.get()) panel->setActive(false);
  botonesActivos = true;
  // A save that could not be read, or a run that does not save, is told
  // once instead of a fresh game appearing without a word.
  const std::string notice = engine().prefs().takeNotice();
  if (auto* t = aviso.get()) t->text = notice;
}

void UIManagerPortScript::update() {
  // Esc asks to leave, and on the open question means Cancel.
  if (!engine().input().keyDown(engine::Key::Escape)) return;
  if (botonesActivos)
    botonExitDown();
  else
    botonCancelDown();
}

void UIManagerPortScript::botonesInteractivos(bool on) {
  for (auto* go : {PlayButton.get(), SettingsButton.get(), ExitButton.get()})
    if (go)
      if (auto* b = go->getComponent<engine::ui::Button>()) b->interactable = on;
}

void UIManagerPortScript::botonPlayDown() {
  if (!botonesActivos) return;
  playMenuSound(click);
  engine().loadScene("SelLevel0");
}

void UIManagerPortScript::botonOptionsDown() {
  if (!botonesActivos) return;
  playMenuSound(click);
  engine().loadScene("Settings");
}

void UIManagerPortScript::botonExitDown() {
  if (!botonesActivos) return;
  playMenuSound(click);
  botonesActivos = false;
  botonesInteractivos(false);
  if (auto* panel = panelExit.get()) panel->setActive(true);
  enfocar(botonOk);
}

void UIManagerPortScript::botonCheckOkDown() {
  playMenuSound(click);
  engine().quit();
}

void UIManagerPortScript::botonCancelDown() {
  playMenuSound(click);
  botonesActivos = true;
  botonesInteractivos(true);
  if (auto* panel = panelExit.get()) panel->setActive(false);
  enfocar(PlayButton);
}

void UIManagerPortScript::enfocar(const engine::Ref<engine::GameObject>& go) {
  engine::ui::UiSystem* ui = engine::ui::systemOf(engine());
  if (!ui || !go) return;
  if (auto* b = go->getComponent<engine::ui::Button>()) ui->setFocus(b);
}

void UIManagerPortScript::doSimularPrimeravez() {
  if (!engine().storage().developer) return;
  engine::Preferences& p = engine().prefs();
  // Nothing is cleared that cannot be brought back.
  if (p.saving() && files::exists(p.file()) && p.keepCopy("before-reset").empty()) {
    std::cerr << "fontanal: the saves could not be copied aside, so they were not cleared\n";
    return;
  }
  p.deleteAll();
  chequeoInicio();
}

}  // namespace fontanal
