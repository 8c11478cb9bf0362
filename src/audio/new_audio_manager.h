#pragma once
#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/behaviour.h"

namespace fontanal {

// The play scene's effects player: one short clip, played when a dragged
// piece lands and when a pool fills.
class NewAudioManager : public engine::Behaviour {
 public:
  // The live effects player; null when its scene object has gone.
  static NewAudioManager* nam();

  engine::audio::ClipPtr movesound;
  engine::audio::ClipPtr refusesound;  // a press on a piece that stays put
  engine::Ref<engine::audio::AudioSource> sfx;  // null: one on this object, made at start

  void start() override;
  void onDestroy() override;
  void PlaySound();
  // Over whatever plays, at a low volume.
  void PlayRefuse();

  static void resetStatics() { nam_.reset(); }

 private:
  static inline engine::Ref<NewAudioManager> nam_;
};

}  // namespace fontanal
