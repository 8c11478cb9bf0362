#include "engine/backend_sdl/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace fontanal::engine {

namespace {

// SDL_mixer and the many libraries it pulls in (decoders, a synthesizer and
// theirs) load only when a sound device opens: a headless run, which never
// plays a sound, does not pay for loading them.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  std::string failure;  // empty once every function is found
};

const MixerLibrary& loadMixer() {
  static const MixerLibrary lib = [] {
    MixerLibrary m;
    void* h = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
      if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!h) {
      const char* e = dlerror();
      m.failure = std::string("cannot load SDL_mixer: ") + (e ? e : "not found");
      return m;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
      if (!fn && m.failure.empty()) m.failure = std::string("SDL_mixer lacks ") + name;
    };
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.QuerySpec, "Mix_QuerySpec");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.Playing, "Mix_Playing");
    find(m.Volume, "Mix_Volume");
    find(m.Pause, "Mix_Pause");
    find(m.Resume, "Mix_Resume");
    return m;
  }();
  return lib;
}

// Only called once a device has opened, so the library is there.
const MixerLibrary& mix() { return loadMixer(); }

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

int hundredthsOf(float pitch) {
  const int h = static_cast<int>(std::lround(pitch * 100.0f));
  return h > 0 ? h : 100;
}

}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(std::string& why) {
  std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
  if (!d->openNow(why)) return nullptr;
  return d;
}

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::openLater() {
  return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice());
}

bool SdlMixerDevice::openNow(std::string& why) {
  if (state_ != State::Waiting) return state_ == State::Open;
  auto settle = [&](State st) {
    {
      std::lock_guard lock(mutex_);
      state_ = st;
    }
    opened_.notify_all();
    if (st == State::Failed) pending_.clear();  // nothing will play them
    return st == State::Open;
  };
  if (const std::string& failure = loadMixer().failure; !failure.empty()) {
    why = failure;
    return settle(State::Failed);
  }
  auto attempt = [&](const char* label) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why += std::string(why.empty() ? "" : "; ") + label + ": " + SDL_GetError();
      return false;
    }
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      why += std::string(why.empty() ? "" : "; ") + label + ": " + SDL_GetError();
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
  if (!ok) return settle(State::Failed);
  sdlAudio_ = mixer_ = true;
  if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
  Uint16 format = 0;
  int channels = 0;
  mix().QuerySpec(&frequency_, &format, &channels);
  channelVoice_.assign(static_cast<std::size_t>(mix().AllocateChannels(16)), 0);
  channelClip_.resize(channelVoice_.size());
  why.clear();
  return settle(State::Open);
}

SdlMixerDevice::~SdlMixerDevice() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  opened_.notify_all();
  for (std::thread& t : preparing_) t.join();
  if (mixer_) {
    mix().HaltChannel(-1);
    channelClip_.clear();
    for (auto& [k, c] : chunks_) mix().FreeChunk(c.chunk);
    chunks_.clear();
    mix().CloseAudio();
  }
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerDevice::convert(const audio::Clip& clip, int hundredths) {
  if (clip.frames() == 0 || clip.sampleRate <= 0 || clip.channels < 1 || clip.channels > 2) return nullptr;
  const std::vector<std::uint8_t> wav =
      hundredths == 100
          ? wavOf(clip.samples, clip.sampleRate, clip.channels)
          : wavOf(resampled(clip, static_cast<float>(hundredths) / 100.0f), clip.sampleRate, clip.channels);
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw) return nullptr;
  return mix().LoadWAV_RW(rw, 1);  // converts into its own buffer
}

Mix_Chunk* SdlMixerDevice::chunkFor(const audio::ClipPtr& clip, float pitch) {
  const int hundredths = hundredthsOf(pitch);
  const auto key = std::make_pair(clip.get(), hundredths);
  {
    std::unique_lock lock(mutex_);
    if (hundredths == 100) converted_.wait(lock, [&] { return converting_.count(clip.get()) == 0; });
    auto it = chunks_.find(key);
    if (it != chunks_.end()) {
      if (it->second.clip.lock() == clip) return it->second.chunk;
      // A freed clip's address taken by a new one: the old copy is stale.
      mix().FreeChunk(it->second.chunk);
      chunks_.erase(it);
    }
    // Claimed while it is converted here: a preparing thread handed the same
    // clip leaves it to this one rather than converting it alongside.
    if (hundredths == 100) converting_.insert(clip.get());
  }
  Mix_Chunk* chunk = convert(*clip, hundredths);
  std::lock_guard lock(mutex_);
  if (hundredths == 100) {
    converting_.erase(clip.get());
    converted_.notify_all();
  }
  if (!chunk) return nullptr;
  auto [it, added] = chunks_.try_emplace(key, Cached{clip, chunk});
  if (!added) mix().FreeChunk(chunk);
  return it->second.chunk;
}

void SdlMixerDevice::prepare(std::function<audio::ClipPtr()> make) {
  preparing_.emplace_back([this, make = std::move(make)] {
#if defined(__linux__)
    // Below the thread that opens the window and draws the first frame: on
    // a machine with few cores this work fills the time it waits, not its turn.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    const audio::ClipPtr clip = make();
    if (!clip) return;
    {
      std::unique_lock lock(mutex_);
      if (chunks_.count({clip.get(), 100}) || !converting_.insert(clip.get()).second) return;
      // Claimed before the device is open, so its plays wait for this copy.
      opened_.wait(lock, [&] { return state_ != State::Waiting || closing_; });
      if (state_ != State::Open) {
        converting_.erase(clip.get());
        converted_.notify_all();
        return;
      }
    }
    Mix_Chunk* chunk = convert(*clip, 100);
    std::lock_guard lock(mutex_);
    if (chunk && !chunks_.try_emplace({clip.get(), 100}, Cached{clip, chunk}).second) mix().FreeChunk(chunk);
    converting_.erase(clip.get());
    converted_.notify_all();
  });
}

std::size_t SdlMixerDevice::cachedChunks() const {
  std::lock_guard lock(mutex_);
  return chunks_.size();
}

int SdlMixerDevice::channelOf(int voice) const {
  if (voice <= 0) return -1;
  for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch)
    if (channelVoice_[ch] == voice) return static_cast<int>(ch);
  return -1;
}

int SdlMixerDevice::play(const audio::ClipPtr& clip, float volume, float pitch, bool loop) {
  if (!clip || state_ == State::Failed) return 0;
  if (state_ == State::Waiting ||
      (hundredthsOf(pitch) == 100 && (stillConverting(clip) || (loop && !pending_.empty())))) {
    // A preparing thread is still converting it (the menu music at start),
    // or the device is not open yet: the voice waits instead of the frame,
    // and starts on the first update after every waiting voice's clip is
    // ready. A loop played while others wait joins them, so music started
    // together stays in step.
    const int id = nextVoice_++;
    pending_.push_back(Pending{id, clip, volume, pitch, loop});
    return id;
  }
  Mix_Chunk* chunk = chunkFor(clip, pitch);
  if (!chunk) return 0;
  return start(nextVoice_++, clip, chunk, volume, loop);
}

bool SdlMixerDevice::stillConverting(const audio::ClipPtr& clip) const {
  std::lock_guard lock(mutex_);
  return converting_.count(clip.get()) != 0;
}

std::ptrdiff_t SdlMixerDevice::pendingAt(int voice) const {
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i].voice == voice) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

void SdlMixerDevice::startPending() {
  if (pending_.empty()) return;
  for (const Pending& p : pending_)
    if (stillConverting(p.clip)) return;
  std::vector<Pending> ready;
  ready.swap(pending_);
  for (const Pending& p : ready)
    if (Mix_Chunk* chunk = chunkFor(p.clip, p.pitch)) start(p.voice, p.clip, chunk, p.volume, p.loop);
}

int SdlMixerDevice::start(int id, const audio::ClipPtr& clip, Mix_Chunk* chunk, float volume, bool loop) {
  int channel = -1;
  for (std::size_t ch = 0; ch < channelVoice_.size() && channel < 0; ++ch)
    if (channelVoice_[ch] == 0 || !mix().Playing(static_cast<int>(ch))) channel = static_cast<int>(ch);
  if (channel < 0) {
    const int n = static_cast<int>(channelVoice_.size());
    if (n >= kMaxChannels) return 0;
    const int grown = mix().AllocateChannels(std::min(kMaxChannels, std::max(16, n * 2)));
    channelVoice_.resize(static_cast<std::size_t>(grown), 0);
    channelClip_.resize(channelVoice_.size());
    if (grown <= n) return 0;
    channel = n;
  }
  mix().Volume(channel, mixVolume(volume));
  if (mix().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return 0;
  if (paused_) mix().Pause(channel);
  channelVoice_[static_cast<std::size_t>(channel)] = id;
  channelClip_[static_cast<std::size_t>(channel)] = clip;
  return id;
}

void SdlMixerDevice::stop(int voice) {
  if (const std::ptrdiff_t i = pendingAt(voice); i >= 0) {
    pending_.erase(pending_.begin() + i);
    return;
  }
  const int ch = channelOf(voice);
  if (ch < 0) return;
  mix().HaltChannel(ch);
  channelVoice_[static_cast<std::size_t>(ch)] = 0;
  channelClip_[static_cast<std::size_t>(ch)].reset();
}

void SdlMixerDevice::setVolume(int voice, float volume) {
  if (const std::ptrdiff_t i = pendingAt(voice); i >= 0) {
    pending_[static_cast<std::size_t>(i)].volume = volume;
    return;
  }
  const int ch = channelOf(voice);
  if (ch >= 0 && mix().Playing(ch)) mix().Volume(ch, mixVolume(volume));
}

bool SdlMixerDevice::playing(int voice) const {
  // A voice waiting for its clip plays as far as its players can tell.
  if (pendingAt(voice) >= 0) return true;
  const int ch = channelOf(voice);
  return ch >= 0 && mix().Playing(ch) != 0;
}

int SdlMixerDevice::channelVolume(int voice) const {
  if (const std::ptrdiff_t i = pendingAt(voice); i >= 0) return mixVolume(pending_[static_cast<std::size_t>(i)].volume);
  const int ch = channelOf(voice);
  return ch >= 0 && mix().Playing(ch) ? mix().Volume(ch, -1) : -1;
}

void SdlMixerDevice::pauseAll(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!mixer_) return;  // not open: channels started later take it
  if (paused)
    mix().Pause(-1);
  else
    mix().Resume(-1);
}

void SdlMixerDevice::update(float) {
  if (!mixer_) return;
  startPending();
  // A channel that finished lets go of its clip; copies of clips nobody
  // holds any more go.
  for (std::size_t ch = 0; ch < channelClip_.size(); ++ch)
    if (channelClip_[ch] && !mix().Playing(static_cast<int>(ch))) channelClip_[ch].reset();
  std::lock_guard lock(mutex_);
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      mix().FreeChunk(it->second.chunk);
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
