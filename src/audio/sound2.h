#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/object.h"

namespace fontanal {

// A clip of the older audio manager; unlike Sound it always plays at its own volume.
struct Sound2 {
  std::string name2;
  engine::audio::ClipPtr clip2;
  float volume2 = 0.7f;
  float pitch2 = 1.0f;
  bool loop2 = false;
  engine::Ref<engine::audio::AudioSource> source2;

  void SetSource(engine::audio::AudioSource* player);
  void Play();
  void Stop();
};

}  // namespace fontanal
