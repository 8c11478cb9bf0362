/*
 * Plays effects through one audio source and publishes the most recently started instance as the
 * live one.
 */
#include "audio/new_audio_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace fontanal {

NewAudioManager* NewAudioManager::nam() {
  NewAudioManager* n = nam_.get();
  return n && !n->destroyRequested() && !n->gameObject()->destroyRequested() ? n : nullptr;
}

void NewAudioManager::start() {
  // An assigned source is kept; otherwise one already on this object is reused before a new one is
  // added.
  if (!sfx) {
    auto* s = gameObject()->getComponent<engine::audio::AudioSource>();
    sfx = s ? s : gameObject()->addComponent<engine::audio::AudioSource>();
  }
  nam_ = this;
}

void NewAudioManager::onDestroy() {
  // Another instance may have taken the reference since, and must keep it.
  if (nam_.get() == this) nam_.reset();
}

bool NewAudioManager::sonidoActivo() const { return engine().prefs().getInt("Soundlevel", 1) != 0; }

void NewAudioManager::PlaySound() {
  auto* s = sfx.get();
  if (!s || !movesound || !sonidoActivo()) return;
  s->setClip(movesound);
  s->play();
}

void NewAudioManager::StopSound() {
  if (auto* s = sfx.get()) s->stop();
}

void NewAudioManager::PlayRefuse() {
  auto* s = sfx.get();
  if (!s || !refusesound) return;
  s->playOneShot(refusesound, 0.6f);
}

}  // namespace fontanal
