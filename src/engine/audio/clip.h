#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontanal::engine::audio {

// PCM sound, 16-bit signed, interleaved when stereo. Shared between the
// sources that play it and the device's converted copies.
struct Clip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  float seconds() const {
    return sampleRate > 0 && channels > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

using ClipPtr = std::shared_ptr<const Clip>;

}  // namespace fontanal::engine::audio
