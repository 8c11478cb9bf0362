#pragma once
#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/behaviour.h"

namespace fontanal {

// The play scene's effects player: one short clip, played when a dragged
// piece lands and when a pool fills. Every effect of the play scene goes
// through it, so the sound switch ("Soundlevel" 0) silences them all here.
class NewAudioManager : public engine::Behaviour {
 public:
  // The live effects player; null when its scene object has gone.
  static NewAudioManager* nam();

  engine::audio::ClipPtr movesound;
  engine::audio::ClipPtr refusesound;           // a press on a piece that stays put
  engine::Ref<engine::audio::AudioSource> sfx;  // null: one on this object, made at start

  void start() override;
  void onDestroy() override;
  void PlaySound();
  // Cuts an effect that is sounding (the sound switch went off).
  void StopSound();
  // The sound switch: on unless "Soundlevel" holds 0.
  bool sonidoActivo() const;
  // Over whatever plays, at a low volume.
  void PlayRefuse();

  static void resetStatics() { nam_.reset(); }

 private:
  static inline engine::Ref<NewAudioManager> nam_;
};

}  // namespace fontanal
