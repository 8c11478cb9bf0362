#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace fontanal::engine {

// Sound through SDL_mixer: each voice on a channel of its own, so every
// player has its own volume, changed at once with Mix_Volume. Clips are
// handed to the mixer as WAV images built in memory (the mixer converts them
// to the device's format once); a pitch other than 1 plays a resampled copy,
// kept for the next time.
class SdlMixerDevice : public audio::AudioDevice {
 public:
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  // Opens SDL's audio and the mixer on the system's device, or on SDL's
  // "dummy" driver when no device opens; null with the reasons when neither
  // does.
  static std::unique_ptr<SdlMixerDevice> open(std::string& why);
  // The same device with SDL_mixer's load and the opening put off until
  // openNow: loading the mixer and the tens of libraries it pulls in holds
  // the dynamic loader, so a window opening meanwhile waits for it. Until it
  // opens it counts as audible: voices played wait (as voices of a clip
  // still converting do) and start on the first update after it opens, and
  // prepared clips are made at once but converted once it is open.
  static std::unique_ptr<SdlMixerDevice> openLater();
  // Opens a device made by openLater (true at once for one already open);
  // false with the reasons when neither a device nor the dummy driver
  // opens, after which it plays nothing.
  bool openNow(std::string& why);
  bool waitingToOpen() const { return state_ == State::Waiting; }

  int play(const audio::ClipPtr& clip, float volume, float pitch, bool loop) override;
  void stop(int voice) override;
  void setVolume(int voice, float volume) override;
  bool playing(int voice) const override;
  void pauseAll(bool paused) override;
  void update(float dt) override;

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }
  int frequency() const { return frequency_; }
  // Mixer volume (0..128) of a voice's channel, -1 when the voice is gone.
  int channelVolume(int voice) const;
  // Converted clips held, one per clip and pitch.
  std::size_t cachedChunks() const;
  // Voices played whose clip is still being converted, not yet on a channel.
  std::size_t waitingVoices() const { return pending_.size(); }

  // Makes clips and converts them for the mixer on threads of the device's
  // own, one a clip, so long ones (the music) get ready without holding up
  // whatever the caller does meanwhile. A play of a clip still being
  // converted returns at once: its voice counts as playing and takes volume
  // changes and stops, and it starts on the first update once every such
  // waiting voice's clip is ready (all of them on that same update, so loops
  // started together stay in step). `make` runs on the worker.
  void prepare(std::function<audio::ClipPtr()> make);

 private:
  SdlMixerDevice() = default;
  struct Cached {
    std::weak_ptr<const audio::Clip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  // A voice whose clip a preparing thread is still converting.
  struct Pending {
    int voice = 0;
    audio::ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };
  enum class State { Waiting, Open, Failed };
  Mix_Chunk* chunkFor(const audio::ClipPtr& clip, float pitch);
  bool stillConverting(const audio::ClipPtr& clip) const;
  // Where the voice waits in pending_, or -1.
  std::ptrdiff_t pendingAt(int voice) const;
  void startPending();
  int start(int voice, const audio::ClipPtr& clip, Mix_Chunk* chunk, float volume, bool loop);
  static Mix_Chunk* convert(const audio::Clip& clip, int hundredths);
  int channelOf(int voice) const;

  std::string driver_;
  int frequency_ = 0;
  // Guards chunks_ and converting_ against the preparing threads.
  mutable std::mutex mutex_;
  std::condition_variable converted_;
  std::map<std::pair<const audio::Clip*, int>, Cached> chunks_;  // key: clip, pitch in hundredths
  std::set<const audio::Clip*> converting_;                      // clips being converted now (by a preparing thread or a play)
  std::vector<std::thread> preparing_;
  std::vector<int> channelVoice_;            // voice id on each channel, 0 when free
  std::vector<audio::ClipPtr> channelClip_;  // what each channel plays, held until it ends
  std::vector<Pending> pending_;             // in the order they were played
  int nextVoice_ = 1;
  bool paused_ = false;
  bool sdlAudio_ = false, mixer_ = false;
  State state_ = State::Waiting;  // written on the owner's thread under mutex_
  bool closing_ = false;          // the device is going: preparing threads waiting for the open give up
  std::condition_variable opened_;
};

// The game's sound output: SDL_mixer when any device opens (the dummy
// driver included), otherwise the recorder that plays nothing. `note` gets
// what was chosen and why.
std::unique_ptr<audio::AudioDevice> openAudioDevice(std::string* note = nullptr);

}  // namespace fontanal::engine
