#include "content/sounds/game_sounds.h"

#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/synth.h"

namespace fontanal::content::sounds {

using engine::audio::Clip;
using engine::audio::ClipPtr;
using engine::audio::Synth;

namespace {

// 60 beats a minute, four beats a bar, eight bars: C  Am  F  G, twice.
constexpr float kBar = 4.0f;
struct Chord {
  int bass;
  std::array<int, 4> pad;  // MIDI notes, close voicing around middle C
};
constexpr std::array<Chord, 4> kChords{{
    {36, {60, 64, 67, 71}},  // Cmaj7
    {45, {57, 60, 64, 67}},  // Am7
    {41, {53, 57, 60, 64}},  // Fmaj7
    {43, {55, 59, 62, 64}},  // G6
}};

// The tune, bar by bar: (MIDI note, beats). Mostly the pentatonic scale, so
// nothing rubs against the pads.
struct MelodyNote {
  int note;  // 0 = rest
  float beats;
};
const std::array<std::vector<MelodyNote>, 8> kMelody{{
    {{76, 1.5f}, {74, 0.5f}, {72, 1}, {67, 1}},
    {{69, 1}, {72, 1}, {76, 2}},
    {{74, 1}, {72, 0.5f}, {69, 0.5f}, {72, 2}},
    {{71, 1}, {74, 1}, {67, 2}},
    {{79, 1}, {76, 1}, {74, 1}, {76, 1}},
    {{72, 2}, {69, 1}, {72, 1}},
    {{69, 1}, {72, 1}, {74, 1}, {76, 1}},
    {{74, 2}, {0, 2}},
}};

Synth::Note note(Synth::Wave w, float midi, float start, float length, float amp, Synth::Envelope env, float lowPass) {
  Synth::Note n;
  n.wave = w;
  n.frequency = Synth::midiToHz(midi);
  n.start = start;
  n.length = length;
  n.amplitude = amp;
  n.envelope = env;
  n.lowPass = lowPass;
  return n;
}

// A sound as notes plus how to render them: rendered for a device that can
// be heard, measured only for a silent stand-in.
struct Score {
  Synth synth;
  const char* name;
  float seconds;  // 0: until the last note ends
  bool loop;
  float peak;
  int repeats = 1;  // the rendered loop played this many times over
};

ClipPtr render(const Score& sc) {
  Clip c = sc.synth.render(sc.name, sc.seconds, sc.loop);
  const std::vector<std::int16_t> once = c.samples;
  for (int i = 1; i < sc.repeats; ++i) c.samples.insert(c.samples.end(), once.begin(), once.end());
  Synth::normalize(c, sc.peak);
  return std::make_shared<const Clip>(std::move(c));
}

ClipPtr standIn(const Score& sc) {
  return std::make_shared<const Clip>(sc.synth.silence(sc.name, sc.seconds * static_cast<float>(sc.repeats)));
}

Score chillScore() {
  // The pads repeat every four bars: render those once as a seamless loop
  // and play them twice, which halves the start-up cost.
  Synth s(kMusicRate, 11);
  const Synth::Envelope pad{1.4f, 1.0f, 0.8f, 2.2f};
  const Synth::Envelope bass{0.06f, 0.6f, 0.7f, 0.9f};
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = kChords[static_cast<std::size_t>(bar)];
    const float t = kBar * static_cast<float>(bar);
    // Two slightly detuned, darkened saws a voice: a slow soft chorus.
    for (int m : c.pad)
      for (float detune : {-0.06f, 0.06f})
        s.add(note(Synth::Wave::Saw, static_cast<float>(m) + detune, t, kBar, 0.05f, pad, 700.0f));
    s.add(note(Synth::Wave::Triangle, static_cast<float>(c.bass), t, kBar * 0.5f - 0.2f, 0.22f, bass, 350.0f));
    s.add(
        note(Synth::Wave::Triangle, static_cast<float>(c.bass + 7), t + 2.0f, kBar * 0.5f - 0.2f, 0.15f, bass, 350.0f));
  }
  return {s, "Chill", kMusicSeconds * 0.5f, true, 0.6f, 2};
}

Score musicaScore() {
  Synth s(kMusicRate, 23);
  const Synth::Envelope lead{0.08f, 0.4f, 0.6f, 0.7f};
  const Synth::Envelope bell{0.005f, 0.9f, 0.0f, 0.4f};
  for (int bar = 0; bar < 8; ++bar) {
    const float t0 = kBar * static_cast<float>(bar);
    float t = t0;
    for (const MelodyNote& m : kMelody[static_cast<std::size_t>(bar)]) {
      if (m.note > 0) {
        const float len = m.beats * 0.9f;
        s.add(note(Synth::Wave::Sine, static_cast<float>(m.note), t, len, 0.30f, lead, 0.0f));
        s.add(note(Synth::Wave::Triangle, static_cast<float>(m.note), t, len, 0.10f, lead, 1800.0f));
      }
      t += m.beats;
    }
    // Soft bells on the off-beats, an octave under the tune.
    const Chord& c = kChords[static_cast<std::size_t>(bar % 4)];
    for (int beat = 0; beat < 4; ++beat) {
      const int m = c.pad[static_cast<std::size_t>((beat * 3 + bar) % 4)];
      s.add(note(Synth::Wave::Sine, static_cast<float>(m), t0 + static_cast<float>(beat) + 0.5f, 0.1f, 0.09f, bell,
                 0.0f));
    }
  }
  return {s, "Musica", kMusicSeconds, true, 0.45f};
}

Score clickScore() {
  Synth s(44100, 5);
  const Synth::Envelope env{0.001f, 0.035f, 0.0f, 0.01f};
  Synth::Note n = note(Synth::Wave::Sine, 0, 0, 0.04f, 0.6f, env, 0.0f);
  n.frequency = 1100.0f;
  n.frequencyEnd = 520.0f;
  s.add(n);
  Synth::Note tick = note(Synth::Wave::Noise, 0, 0, 0.006f, 0.15f, {0.0005f, 0.005f, 0.0f, 0.004f}, 2500.0f);
  s.add(tick);
  return {s, "Click", 0.0f, false, 0.5f};
}

Score dropScore() {
  Synth s(44100, 7);
  Synth::Note thud = note(Synth::Wave::Sine, 0, 0, 0.12f, 0.8f, {0.002f, 0.1f, 0.0f, 0.06f}, 0.0f);
  thud.frequency = 190.0f;
  thud.frequencyEnd = 85.0f;
  s.add(thud);
  s.add(note(Synth::Wave::Noise, 0, 0, 0.03f, 0.35f, {0.001f, 0.03f, 0.0f, 0.03f}, 900.0f));
  return {s, "Drop", 0.0f, false, 0.6f};
}

Score fillScore() {
  Synth s(44100, 9);
  // A swell of filtered noise under rising bubbles.
  s.add(note(Synth::Wave::Noise, 0, 0, 0.5f, 0.25f, {0.2f, 0.2f, 0.6f, 0.3f}, 1100.0f));
  constexpr std::array<float, 7> kStarts{0.02f, 0.11f, 0.19f, 0.3f, 0.38f, 0.49f, 0.58f};
  constexpr std::array<float, 7> kPitch{420, 560, 480, 640, 530, 720, 610};
  for (std::size_t i = 0; i < kStarts.size(); ++i) {
    Synth::Note b = note(Synth::Wave::Sine, 0, kStarts[i], 0.05f, 0.35f, {0.004f, 0.04f, 0.2f, 0.03f}, 0.0f);
    b.frequency = kPitch[i];
    b.frequencyEnd = kPitch[i] * 1.6f;
    s.add(b);
  }
  return {s, "Fill", 0.0f, false, 0.55f};
}

Score refuseScore() {
  Synth s(44100, 11);
  // Two soft low knocks, falling: "that one stays".
  for (int i = 0; i < 2; ++i) {
    Synth::Note k =
        note(Synth::Wave::Sine, 0, 0.09f * static_cast<float>(i), 0.07f, 0.45f, {0.002f, 0.06f, 0.0f, 0.04f}, 0.0f);
    k.frequency = i == 0 ? 240.0f : 180.0f;
    k.frequencyEnd = k.frequency * 0.8f;
    s.add(k);
  }
  return {s, "Refuse", 0.0f, false, 0.35f};
}

Score scoreOf(Sound s) {
  switch (s) {
    case Sound::Click:
      return clickScore();
    case Sound::Chill:
      return chillScore();
    case Sound::Musica:
      return musicaScore();
    case Sound::Drop:
      return dropScore();
    case Sound::Refuse:
      return refuseScore();
    default:
      return fillScore();
  }
}

constexpr int kSounds = 6;

// Set once a clip is made, so asking whether it is there never waits.
std::array<std::atomic<bool>, kSounds * 2> made_{};

// One real and one silent clip per sound for the whole run.
ClipPtr cached(Sound s, bool heard) {
  static std::array<std::once_flag, kSounds * 2> once;
  // Never freed: the start-up worker may still be filling one while statics
  // are torn down at exit.
  static std::array<ClipPtr*, kSounds * 2> clips{};
  const auto i = static_cast<std::size_t>(s) * 2 + (heard ? 1 : 0);
  std::call_once(once[i], [&] {
    clips[i] = new ClipPtr(heard ? render(scoreOf(s)) : standIn(scoreOf(s)));
    made_[i].store(true, std::memory_order_release);
  });
  return *clips[i];
}

}  // namespace

ClipPtr clip(Sound s) { return cached(s, true); }
ClipPtr silent(Sound s) { return cached(s, false); }
ClipPtr forDevice(Sound s, const engine::audio::AudioDevice& device) { return device.audible() ? clip(s) : silent(s); }
bool made(Sound s) { return made_[static_cast<std::size_t>(s) * 2 + 1].load(std::memory_order_acquire); }
ClipPtr forDeviceIfReady(Sound s, const engine::audio::AudioDevice& device) {
  if (device.audible() && !made(s)) return nullptr;
  return forDevice(s, device);
}

ClipPtr click() { return clip(Sound::Click); }
ClipPtr chill() { return clip(Sound::Chill); }
ClipPtr musica() { return clip(Sound::Musica); }
ClipPtr drop() { return clip(Sound::Drop); }
ClipPtr fill() { return clip(Sound::Fill); }
ClipPtr refuse() { return clip(Sound::Refuse); }

void renderInBackground() {
  // Kept until exit, so the worker is joined before the clips it fills go away.
  static std::future<void> work = std::async(std::launch::async, [] {
    fill();
    drop();
    click();
    refuse();
  });
}

}  // namespace fontanal::content::sounds
