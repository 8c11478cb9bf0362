#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace fontanal::engine::audio {

// The headless sound output: nothing is heard, everything is recorded so
// tests can see what played, when, and at which volume. One-shot voices end
// after their clip's length (divided by the pitch) of frame time.
class NullAudioDevice : public AudioDevice {
 public:
  struct Event {
    enum Kind { Play, Stop, Volume } kind;
    int voice;
    std::string clip;
    float volume;
    bool loop;
    float pitch;
  };
  struct Voice {
    ClipPtr clip;
    float volume;
    float pitch;
    bool loop;
    float left;  // seconds until a one-shot ends
  };

  int play(const ClipPtr& clip, float volume, float pitch, bool loop) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  void pauseAll(bool paused) override { paused_ = paused; }
  void update(float dt) override;
  bool audible() const override { return false; }

  const std::vector<Event>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // The voice as it plays now; null once it ended or was stopped.
  const Voice* voice(int id) const;
  float volumeOf(int voice) const;
  std::size_t playingCount() const { return voices_.size(); }
  bool paused() const { return paused_; }

 private:
  std::map<int, Voice> voices_;
  std::vector<Event> events_;
  int next_ = 1;
  bool paused_ = false;
};

}  // namespace fontanal::engine::audio
