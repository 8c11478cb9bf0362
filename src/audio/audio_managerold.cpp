/*
 * Keeps one audio manager alive across scene loads and gives each listed clip a player object of
 * its own. The static reference is claimed in awake and released in onDestroy, so a later copy
 * finds it taken and removes itself. Loading SelLevel1 destroys the players along with the
 * manager.
 */
#include "audio/audio_managerold.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace fontanal {

AudioManagerold* AudioManagerold::instance() {
  AudioManagerold* m = instance_.get();
  // A manager already marked for destruction counts as absent, so a new copy can claim the place
  // at once.
  return m && !m->destroyRequested() && !m->gameObject()->destroyRequested() ? m : nullptr;
}

void AudioManagerold::awake() {
  AudioManagerold* live = instance();
  if (live && live != this) {
    engine().destroy(gameObject());
    return;
  }
  instance_ = this;
  engine().dontDestroyOnLoad(gameObject());
  // Replaces the volumes listed by the scene, and must precede start, whose first Play reads them.
  for (Sound2& s : sounds) s.volume2 = s.name2 == "SonidoCompleted" ? 1.2f : 1.0f;
}

void AudioManagerold::start() {
  // A copy that removed itself at creation is still around until the frame ends.
  if (gameObject()->destroyRequested()) return;
  engine::Engine& e = engine();
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    engine::GameObject* go = e.createObject("Sound_" + std::to_string(i) + "_" + sounds[i].name2);
    sounds[i].SetSource(go->addComponent<engine::audio::AudioSource>());
    e.dontDestroyOnLoad(go);
    if (i < gameObjects.size()) gameObjects[i] = go;
    // Holds every player for the final cleanup; a seventh sound (index 6) has no slot in
    // gameObjects.
    players_.push_back(go);
  }
  if (e.prefs().getInt("Soundlevel", 1) == 1) PlaySound("Chill");
}

void AudioManagerold::PlaySound(const std::string& name) {
  volumenMusic = 1.0f;
  volumenSound = 1.0f;
  for (Sound2& s : sounds)
    if (s.name2 == name) {
      s.Play();
      return;
    }
}

void AudioManagerold::StopSound(const std::string& name) {
  for (Sound2& s : sounds)
    if (s.name2 == name) {
      s.Stop();  // a clip without a player stops nothing, silently
      return;
    }
}

void AudioManagerold::onSceneLoaded(const std::string& sceneName) {
  if (sceneName != "SelLevel1" || instance_.get() != this) return;
  engine::Engine& e = engine();
  for (auto& p : players_)
    if (auto* go = p.get()) e.destroy(go);
  e.destroy(gameObject());
}

void AudioManagerold::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

}  // namespace fontanal
