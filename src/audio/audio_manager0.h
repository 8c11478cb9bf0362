#pragma once
#include <functional>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace fontanal {

// The menu audio manager: menu music and the click of menu buttons at the
// volumes of the settings screen. The first menu scene's copy lives on across
// menu scenes (later copies remove themselves); a play scene ends it. The
// play scene's music switch ("MusicaON" 0) silences the music, leaving its
// volume setting as it is, until it is switched back on.
class AudioManager0 : public engine::Behaviour {
 public:
  // The live manager, looked up now; null when there is none (not yet
  // created, or ended by a play scene). Never keep it past the current call.
  static AudioManager0* instance();
  // Set by the settings screen after writing a volume, and by the music
  // switch: applied on the next frame.
  static inline bool changedVolume = false;

  // Index 0 is the click (an effect), 1 and 2 the two music tracks.
  std::vector<Sound> sounds;
  engine::Ref<engine::GameObject> gameObject1, gameObject2, gameObject3;
  // Where sounds listed without a clip get theirs: the clip of that name if it
  // can be had now, else null. The manager asks at its start and then every
  // frame until each has one, and starts the two music tracks together when
  // both have come (a clip still being made holds up neither the scene's
  // build nor its first frames).
  std::function<engine::audio::ClipPtr(const std::string& name, const engine::audio::AudioDevice& device)> lateClip;
  float volumenMusic = 0.0f;
  float volumenSound = 0.0f;
  int primeraVez = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onSceneLoaded(const std::string& sceneName) override;
  void onDestroy() override;

  void PlaySound(const std::string& name);
  // The music switch: on unless "MusicaON" holds 0.
  bool musicaActiva() const;
  // The volume the music plays at now: its setting, or 0 with the switch off.
  float volumenMusicaAplicado() const { return musicaActiva() ? volumenMusic : 0.0f; }
  void StopSound(const std::string& name);

  // Back to process start (tests).
  static void resetStatics();

 private:
  // Gives the sounds without a clip theirs from lateClip; true once all have one.
  bool takeLateClips();
  // The first-run volumes, then the volumes as set.
  void readVolumes();
  void playMusic();

  bool musicWaiting_ = false;  // started with a track still to come
  static inline engine::Ref<AudioManager0> instance_;
};

// Plays a menu sound on the live manager, if there is one.
void playMenuSound(const std::string& name);

}  // namespace fontanal
