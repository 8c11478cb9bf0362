#include "engine/backend_sdl/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fontanal::engine {

namespace {

constexpr int kMaxChannels = 512;

void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 16-bit PCM WAV file image of the samples.
std::vector<std::uint8_t> wavOf(const std::vector<std::int16_t>& samples, int rate, int channels) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, static_cast<std::uint16_t>(channels));
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate * channels * 2));
  put16(b, static_cast<std::uint16_t>(channels * 2));
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
  return b;
}

// The clip played `pitch` times faster: fewer frames, linearly interpolated.
std::vector<std::int16_t> resampled(const audio::Clip& c, float pitch) {
  const std::size_t ch = static_cast<std::size_t>(std::max(1, c.channels));
  const std::size_t frames = c.frames();
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
  std::vector<std::int16_t> out(outFrames * ch);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * pitch;
    const auto i0 = static_cast<std::size_t>(pos);
    const std::size_t i1 = std::min(i0 + 1, frames - 1);
    const double f = pos - static_cast<double>(i0);
    for (std::size_t k = 0; k < ch; ++k) {
      const double a = c.samples[i0 * ch + k], b = c.samples[i1 * ch + k];
      out[i * ch + k] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    }
  }
  return out;
}

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(std::string& why) {
  std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
  auto attempt = [&](const char* label) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why += std::string(why.empty() ? "" : "; ") + label + ": " + SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      why += std::string(why.empty() ? "" : "; ") + label + ": " + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  };
  bool ok = attempt("audio device");
  if (!ok) {
    // No sound card (servers, CI): SDL's dummy driver still runs the mixer,
    // so playback, looping and timing behave as with a device.
    const char* current = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (!current || std::strcmp(current, "dummy") != 0) {
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      ok = attempt("dummy driver");
    }
  }
  if (!ok) return nullptr;
  d->sdlAudio_ = d->mixer_ = true;
  if (const char* name = SDL_GetCurrentAudioDriver()) d->driver_ = name;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&d->frequency_, &format, &channels);
  d->channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), 0);
  d->channelClip_.resize(d->channelVoice_.size());
  why.clear();
  return d;
}

SdlMixerDevice::~SdlMixerDevice() {
  if (mixer_) {
    Mix_HaltChannel(-1);
    channelClip_.clear();
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
  }
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerDevice::chunkFor(const audio::ClipPtr& clip, float pitch) {
  int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
  if (hundredths <= 0) hundredths = 100;
  const auto key = std::make_pair(clip.get(), hundredths);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) {
    if (it->second.clip.lock() == clip) return it->second.chunk;
    // A freed clip's address taken by a new one: the old copy is stale.
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
  }
  if (clip->frames() == 0 || clip->sampleRate <= 0 || clip->channels < 1 || clip->channels > 2) return nullptr;
  const std::vector<std::uint8_t> wav =
      hundredths == 100 ? wavOf(clip->samples, clip->sampleRate, clip->channels)
                        : wavOf(resampled(*clip, static_cast<float>(hundredths) / 100.0f), clip->sampleRate,
                                clip->channels);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // converts into its own buffer
  if (!chunk) return nullptr;
  chunks_[key] = Cached{clip, chunk};
  return chunk;
}

int SdlMixerDevice::channelOf(int voice) const {
  if (voice <= 0) return -1;
  for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch)
    if (channelVoice_[ch] == voice) return static_cast<int>(ch);
  return -1;
}

int SdlMixerDevice::play(const audio::ClipPtr& clip, float volume, float pitch, bool loop) {
  if (!clip) return 0;
  Mix_Chunk* chunk = chunkFor(clip, pitch);
  if (!chunk) return 0;
  int channel = -1;
  for (std::size_t ch = 0; ch < channelVoice_.size() && channel < 0; ++ch)
    if (channelVoice_[ch] == 0 || !Mix_Playing(static_cast<int>(ch))) channel = static_cast<int>(ch);
  if (channel < 0) {
    const int n = static_cast<int>(channelVoice_.size());
    if (n >= kMaxChannels) return 0;
    const int grown = Mix_AllocateChannels(std::min(kMaxChannels, std::max(16, n * 2)));
    channelVoice_.resize(static_cast<std::size_t>(grown), 0);
    channelClip_.resize(channelVoice_.size());
    if (grown <= n) return 0;
    channel = n;
  }
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
  if (paused_) Mix_Pause(channel);
  const int id = nextVoice_++;
  channelVoice_[static_cast<std::size_t>(channel)] = id;
  channelClip_[static_cast<std::size_t>(channel)] = clip;
  return id;
}

void SdlMixerDevice::stop(int voice) {
  const int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[static_cast<std::size_t>(ch)] = 0;
  channelClip_[static_cast<std::size_t>(ch)].reset();
}

void SdlMixerDevice::setVolume(int voice, float volume) {
  const int ch = channelOf(voice);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, mixVolume(volume));
}

bool SdlMixerDevice::playing(int voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

int SdlMixerDevice::channelVolume(int voice) const {
  const int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) ? Mix_Volume(ch, -1) : -1;
}

void SdlMixerDevice::pauseAll(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void SdlMixerDevice::update(float) {
  // A channel that finished lets go of its clip; copies of clips nobody
  // holds any more go.
  for (std::size_t ch = 0; ch < channelClip_.size(); ++ch)
    if (channelClip_[ch] && !Mix_Playing(static_cast<int>(ch))) channelClip_[ch].reset();
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

std::unique_ptr<audio::AudioDevice> openAudioDevice(std::string* note) {
  std::string why;
  if (auto d = SdlMixerDevice::open(why)) {
    if (note) *note = "sound through SDL_mixer on the \"" + d->driver() + "\" driver";
    return d;
  }
  if (note) *note = "no sound (" + why + "); playing silently";
  return audio::makeNullDevice();
}

}  // namespace fontanal::engine
