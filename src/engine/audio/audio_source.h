#pragma once
#include <vector>

#include "engine/audio/clip.h"
#include "engine/component.h"

namespace fontanal::engine::audio {

class AudioDevice;

// An audio player on a scene object: one main voice (play / stop) plus any
// number of one-shots over it. Sound stops when the object goes inactive or
// is destroyed.
class AudioSource : public Component {
 public:
  // Starts the clip every time the source becomes live.
  bool playOnAwake = false;

  const ClipPtr& clip() const { return clip_; }
  // The next play() uses it; a clip already playing goes on.
  void setClip(ClipPtr c) { clip_ = std::move(c); }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  float volume() const { return volume_; }
  // Heard at once on whatever this source is playing (one-shots keep their scale).
  void setVolume(float v);
  float pitch() const { return pitch_; }
  // Taken by the next play or one-shot.
  void setPitch(float p) { pitch_ = p; }

  // Restarts the clip from its beginning on the main voice.
  void play();
  // Plays a clip once over whatever plays, at volume() * volumeScale.
  void playOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
  // Stops the main voice and every one-shot.
  void stop();
  // The main voice or a one-shot is still sounding.
  bool isPlaying() const;
  // Device voice id of the main voice (0 when none), for tests and tools.
  int voice() const { return voice_; }

 protected:
  void liveChanged(bool live) override;
  void destroying() override;

 private:
  struct OneShot {
    int voice;
    float scale;
  };
  // The engine's device if it is still the one our voices went to.
  AudioDevice* device() const;
  void prune();

  ClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  int voice_ = 0;
  std::vector<OneShot> oneShots_;
  AudioDevice* voicesOn_ = nullptr;
};

}  // namespace fontanal::engine::audio
