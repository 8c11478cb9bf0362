#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/object.h"

namespace fontanal {

// One named clip of the menu audio manager, as the scene lists it.
struct Sound {
  std::string name;  // "Click", "Chill", "Musica"
  engine::audio::ClipPtr clip;
  float volume = 0.7f;  // kept for the scene; playing uses the volume passed in
  float pitch = 1.0f;
  bool loop = false;
  engine::Ref<engine::audio::AudioSource> source;

  // Takes the player and gives it the clip and the loop flag.
  void SetSource(engine::audio::AudioSource* player);
  void Play(float vol);
  void Stop();
  void Volume(float vol);
};

}  // namespace fontanal
