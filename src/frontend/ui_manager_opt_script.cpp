#include "frontend/ui_manager_opt_script.h"

#include "audio/audio_manager0.h"
#include "engine/engine.h"

#ifndef FONTANAL_STORE_URL
#define FONTANAL_STORE_URL "https://store.example.invalid/fontanal"
#endif

namespace fontanal {

FONTANAL_OPERATIONS(UIManagerOptScript, FONTANAL_OP(UIManagerOptScript, volumenMusicChanged),
                    FONTANAL_OP(UIManagerOptScript, volumenSoundChanged),
                    FONTANAL_OP(UIManagerOptScript, botonBackDown), FONTANAL_OP(UIManagerOptScript, botonRateDown))

const char* UIManagerOptScript::storeUrl() { return FONTANAL_STORE_URL; }

void UIManagerOptScript::start() {
  // Read at the start step: on a first run the audio manager writes the
  // first-run volumes when it starts its music, in this same scene.
  engine::Preferences& p = engine().prefs();
  valor1 = p.getFloatIn("Conf_music", 0.0f, 0.0f, 1.0f);
  valor2 = p.getFloatIn("Conf_sound", 0.0f, 0.0f, 1.0f);
  // Showing the stored values is no change: nothing is written back.
  if (auto* s = volumen1.get()) s->setValueWithoutNotify(valor1);
  if (auto* s = volumen2.get()) s->setValueWithoutNotify(valor2);
}

void UIManagerOptScript::update() {
  if (engine().input().keyDown(engine::Key::Escape)) botonBackDown();
}

void UIManagerOptScript::volumenMusicChanged(float v) {
  valor1 = v;
  engine().prefs().setFloat("Conf_music", v);
  AudioManager0::changedVolume = true;
}

void UIManagerOptScript::volumenSoundChanged(float v) {
  valor2 = v;
  engine().prefs().setFloat("Conf_sound", v);
  AudioManager0::changedVolume = true;
}

void UIManagerOptScript::botonBackDown() {
  playMenuSound(click);
  engine().prefs().setInt("fromSelLev", 1);
  engine().loadScene("Portada");
}

void UIManagerOptScript::botonRateDown() {
  playMenuSound(click);
  engine().prefs().setInt("RateDone", 1);
  engine().openUrl(storeUrl());
}

}  // namespace fontanal
