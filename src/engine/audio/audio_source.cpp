/*
 * Plays one main clip plus overlapping one-shots on the engine's audio device, holding just the
 * voice ids it returned. An id has meaning only on the device that issued it, so voicesOn_ records
 * that device and the ids are dropped once another replaces it. Finished voices are pruned before
 * new ones start or volumes change.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/engine.h"

namespace fontanal::engine::audio {

AudioDevice* AudioSource::device() const {
  if (!gameObject()) return nullptr;
  AudioDevice* d = &engine().audioDevice();
  // A device swapped in since our voices started knows none of them.
  return voicesOn_ == nullptr || voicesOn_ == d ? d : nullptr;
}

void AudioSource::prune() {
  AudioDevice* d = device();
  if (!d) {
    voice_ = 0;
    oneShots_.clear();
    return;
  }
  if (voice_ && !d->playing(voice_)) voice_ = 0;
  std::erase_if(oneShots_, [d](const OneShot& s) { return !d->playing(s.voice); });
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  AudioDevice* d = device();
  if (!d) return;
  prune();
  if (voice_) d->setVolume(voice_, volume_);
  // The scale is kept per shot so the mix survives volume changes: volume 0.5 with scale 0.5 plays
  // at 0.25.
  for (const OneShot& s : oneShots_) d->setVolume(s.voice, volume_ * s.scale);
}

void AudioSource::play() {
  if (!gameObject()) return;
  prune();
  AudioDevice* d = &engine().audioDevice();
  // Restarts the main voice but leaves one-shots sounding; with no clip set, this just silences
  // the main voice.
  if (voice_ && voicesOn_ == d) d->stop(voice_);
  voice_ = 0;
  if (!clip_) return;
  if (voicesOn_ != d) oneShots_.clear();
  voicesOn_ = d;
  voice_ = d->play(clip_, volume_, pitch_, loop_);
}

void AudioSource::playOneShot(const ClipPtr& c, float volumeScale) {
  if (!c || !gameObject()) return;
  prune();
  AudioDevice* d = &engine().audioDevice();
  if (voicesOn_ != d) {
    voice_ = 0;
    oneShots_.clear();
  }
  voicesOn_ = d;
  // A 0 means the device could not play the clip, so there is nothing to track.
  if (int v = d->play(c, volume_ * volumeScale, pitch_, false)) oneShots_.push_back({v, volumeScale});
}

void AudioSource::stop() {
  if (AudioDevice* d = device()) {
    if (voice_) d->stop(voice_);
    for (const OneShot& s : oneShots_) d->stop(s.voice);
  }
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const AudioDevice* d = device();
  if (!d) return false;
  if (voice_ && d->playing(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [d](const OneShot& s) { return d->playing(s.voice); });
}

void AudioSource::liveChanged(bool live) {
  if (live) {
    if (playOnAwake) play();
  } else {
    stop();
  }
}

void AudioSource::destroying() { stop(); }

}  // namespace fontanal::engine::audio
