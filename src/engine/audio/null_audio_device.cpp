/*
 * Keeps voices as plain countdowns in a map and logs starts, stops and volume changes instead of
 * making sound. A voice leaves the map through stop() or by running out in update(), and the
 * queries read that map.
 */
#include "engine/audio/null_audio_device.h"

namespace fontanal::engine::audio {

std::unique_ptr<AudioDevice> makeNullDevice() { return std::make_unique<NullAudioDevice>(); }

int NullAudioDevice::play(const ClipPtr& clip, float volume, float pitch, bool loop) {
  // Ids count up from 1, so 0 can mean that nothing started.
  if (!clip) return 0;
  const int id = next_++;
  const float p = pitch > 0 ? pitch : 1.0f;
  // A higher pitch shortens the countdown: a 2 s clip at pitch 2 lasts 1 s.
  voices_[id] = Voice{clip, volume, p, loop, clip->seconds() / p};
  events_.push_back({Event::Play, id, clip->name, volume, loop, p});
  return id;
}

void NullAudioDevice::stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const Voice& v = it->second;
  // Logged before the erase, since v refers into the map entry.
  events_.push_back({Event::Stop, voice, v.clip->name, v.volume, v.loop, v.pitch});
  voices_.erase(it);
}

void NullAudioDevice::setVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.volume = volume;
  events_.push_back({Event::Volume, voice, v.clip->name, volume, v.loop, v.pitch});
}

bool NullAudioDevice::playing(int voice) const { return voices_.count(voice) > 0; }

const NullAudioDevice::Voice* NullAudioDevice::voice(int id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

float NullAudioDevice::volumeOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void NullAudioDevice::update(float dt) {
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Looping voices do not count down, and a voice that runs out here logs no Stop event.
    if (!it->second.loop) {
      it->second.left -= dt;
      if (it->second.left <= 0) {
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace fontanal::engine::audio
