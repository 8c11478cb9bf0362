#pragma once
#include <memory>

#include "engine/audio/clip.h"

namespace fontanal::engine::audio {

// Where sound goes. A voice is one playing clip with its own volume.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a clip; returns a voice id (> 0), or 0 when it could not play.
  // Volume 0..1 (more is clamped by real devices), pitch > 0 (1 = as recorded).
  virtual int play(const ClipPtr& clip, float volume, float pitch, bool loop) = 0;
  virtual void stop(int voice) = 0;
  // Heard at once on a playing voice.
  virtual void setVolume(int voice, float volume) = 0;
  virtual bool playing(int voice) const = 0;
  // Minimised window: everything holds.
  virtual void pauseAll(bool paused) = 0;
  // False for a device nobody can hear (the recorder): content may then hand
  // it silent stand-ins instead of synthesizing its sounds.
  virtual bool audible() const { return true; }
  // Called once a frame with the frame time (the recorder ends finished voices by it).
  virtual void update(float /*dt*/) {}
};

// Plays nothing, remembers everything (headless runs and tests).
std::unique_ptr<AudioDevice> makeNullDevice();

}  // namespace fontanal::engine::audio
