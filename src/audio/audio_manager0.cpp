#include "audio/audio_manager0.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace fontanal {

using engine::audio::AudioSource;

namespace {
// Scenes that end the menu music; the designer scenes keep it.
bool endsMenuMusic(const std::string& scene) {
  return scene == "Levely5" || scene == "Levely5_basic" || scene == "Levely5_6x6" || scene == "Levely5_7x7";
}
}  // namespace

AudioManager0* AudioManager0::instance() {
  AudioManager0* m = instance_.get();
  return m && !m->destroyRequested() && !m->gameObject()->destroyRequested() ? m : nullptr;
}

void AudioManager0::resetStatics() {
  instance_.reset();
  changedVolume = false;
}

void playMenuSound(const std::string& name) {
  if (AudioManager0* m = AudioManager0::instance()) m->PlaySound(name);
}

void AudioManager0::awake() {
  AudioManager0* live = instance();
  if (live && live != this) {
    engine().destroy(gameObject());
    return;
  }
  instance_ = this;
  engine().dontDestroyOnLoad(gameObject());
}

void AudioManager0::start() {
  // A copy that removed itself at creation is still around until the frame ends.
  if (gameObject()->destroyRequested()) return;
  engine::Engine& e = engine();
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    engine::GameObject* go = e.createObject("Sound_" + std::to_string(i) + "_" + sounds[i].name);
    sounds[i].SetSource(go->addComponent<AudioSource>());
    e.dontDestroyOnLoad(go);
    if (i == 0) gameObject1 = go;
    if (i == 1) gameObject2 = go;
    if (i == 2) gameObject3 = go;
  }
  // The first-run volumes are written now whether or not the music is there yet.
  readVolumes();
  if (takeLateClips())
    playMusic();
  else
    musicWaiting_ = true;
}

bool AudioManager0::takeLateClips() {
  bool all = true;
  for (Sound& s : sounds) {
    if (s.clip) continue;
    if (lateClip) s.clip = lateClip(s.name, engine().audioDevice());
    if (!s.clip) {
      all = all && !lateClip;  // a sound with no clip and nowhere to get one plays nothing, as before
      continue;
    }
    if (auto* src = s.source.get()) src->setClip(s.clip);
  }
  return all;
}

void AudioManager0::playMusic() {
  PlaySound("Chill");
  PlaySound("Musica");
}

void AudioManager0::update() {
  if (musicWaiting_ && takeLateClips()) {
    musicWaiting_ = false;
    playMusic();
  }
  if (!changedVolume) return;
  engine::Preferences& p = engine().prefs();
  volumenMusic = p.getFloatIn("Conf_music", 0.0f, 0.0f, 1.0f);
  volumenSound = p.getFloatIn("Conf_sound", 0.0f, 0.0f, 1.0f);
  for (std::size_t i = 0; i < sounds.size() && i < 3; ++i)
    sounds[i].Volume(i == 0 ? volumenSound : volumenMusicaAplicado());
  changedVolume = false;
}

void AudioManager0::readVolumes() {
  engine::Preferences& p = engine().prefs();
  primeraVez = p.getInt("primeraVez", 0);
  if (primeraVez == 0) {
    primeraVez = 1;
    p.setInt("primeraVez", 1);
    p.setFloat("Conf_sound", 0.3f);
    p.setFloat("Conf_music", 0.3f);
  }
  volumenMusic = p.getFloatIn("Conf_music", 0.0f, 0.0f, 1.0f);
  volumenSound = p.getFloatIn("Conf_sound", 0.0f, 0.0f, 1.0f);
}

void AudioManager0::PlaySound(const std::string& name) {
  readVolumes();
  for (Sound& s : sounds)
    if (s.name == name) {
      // Music switched off still plays, silently, so switching it back on
      // brings it in at once and in step.
      s.Play(name == "Click" ? volumenSound : volumenMusicaAplicado());
      return;
    }
}

bool AudioManager0::musicaActiva() const { return engine().prefs().getInt("MusicaON", 1) != 0; }

void AudioManager0::StopSound(const std::string& name) {
  for (Sound& s : sounds)
    if (s.name == name) {
      s.Stop();
      return;
    }
}

void AudioManager0::onSceneLoaded(const std::string& sceneName) {
  if (!endsMenuMusic(sceneName) || instance_.get() != this) return;
  musicWaiting_ = false;
  StopSound("Chill");
  engine::Engine& e = engine();
  // Every player this manager made goes with it (gameObject1..3 and any beyond).
  for (Sound& s : sounds)
    if (AudioSource* src = s.source.get()) e.destroy(src->gameObject());
  e.destroy(gameObject());
}

void AudioManager0::onDestroy() {
  if (instance_.get() == this) instance_.reset();
}

}  // namespace fontanal
