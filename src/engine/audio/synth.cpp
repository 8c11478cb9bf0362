/*
 * Turns a list of notes into 16-bit mono samples. Each note is added into one shared float buffer:
 * oscillator first, then low-pass, then amplitude and envelope. Only when all notes are in is the
 * buffer cut or padded to length, clamped and converted. The length arithmetic exists twice, and
 * both copies must agree for silent clips to match rendered ones.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace fontanal::engine::audio {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Plain LCG: the same seed gives the same noise, so clips are reproducible.
struct Noise {
  std::uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits over 2^23 give 0 up to 2, so the result runs from -1 to just under 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};
}  // namespace

// A note let go early releases from the level it had reached: with attack 0.01 and held 0.005 it
// starts at 0.5, and halfway through the release it is at 0.25.
float Synth::Envelope::level(float t, float held) const {
  auto sustained = [this](float u) {
    if (u < 0) return 0.0f;
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    u -= attack;
    if (u < decay) return 1.0f - (1.0f - sustain) * (decay > 0 ? u / decay : 1.0f);
    return sustain;
  };
  if (t < 0) return 0.0f;
  if (t <= held) return sustained(t);
  // Released: fall linearly from wherever the note was at note-off.
  const float from = sustained(held);
  const float r = t - held;
  if (release <= 0 || r >= release) return 0.0f;
  return from * (1.0f - r / release);
}

Synth::Synth(int sampleRate, std::uint32_t seed) : rate_(sampleRate > 0 ? sampleRate : 44100), seed_(seed) {}

void Synth::renderNote(const Note& n, std::uint32_t seed, std::vector<float>& out) const {
  const float sr = static_cast<float>(rate_);
  const auto first = static_cast<std::size_t>(std::max(0.0f, n.start) * sr);
  const auto count = static_cast<std::size_t>(std::max(0.0f, n.length + n.envelope.release) * sr);
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  Noise noise{seed * 2654435761u + 12345u};
  const float lpA = n.lowPass > 0 ? 1.0f - std::exp(-kTwoPi * n.lowPass / sr) : 1.0f;
  const bool glide = n.frequencyEnd > 0 && n.frequency > 0 && n.length > 0;
  // Glides by equal ratios: 440 to 880 Hz passes about 622 Hz at half the length, then stays at
  // 880 through the release.
  const float ratio = glide ? std::log(n.frequencyEnd / n.frequency) : 0.0f;
  float phase = 0.0f, lp1 = 0.0f, lp2 = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / sr;
    float f = n.frequency;
    if (glide) f = n.frequency * std::exp(ratio * std::min(1.0f, t / n.length));
    float x;
    switch (n.wave) {
      case Wave::Sine:
        x = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        x = phase < n.duty ? 1.0f : -1.0f;
        break;
      case Wave::Triangle:
        x = 4.0f * std::abs(phase - 0.5f) - 1.0f;
        break;
      case Wave::Saw:
        x = 2.0f * phase - 1.0f;
        break;
      case Wave::Noise:
        x = noise.next();
        break;
      default:
        x = 0;
        break;
    }
    // Phase is accumulated, not computed from t, so a glide bends the pitch without jumps. The
    // wrap keeps it within one period, which the square, triangle and saw formulas rely on.
    phase += f / sr;
    phase -= std::floor(phase);
    if (n.lowPass > 0) {
      lp1 += lpA * (x - lp1);
      lp2 += lpA * (lp1 - lp2);
      x = lp2;
    }
    out[first + i] += x * n.amplitude * n.envelope.level(t, n.length);
  }
}

Clip Synth::render(std::string name, float seconds, bool loop) const {
  std::vector<float> mix;
  // The index shifts the seed so that noise notes differ; reordering them therefore changes the
  // sound.
  for (std::size_t i = 0; i < notes_.size(); ++i) renderNote(notes_[i], seed_ + static_cast<std::uint32_t>(i), mix);
  std::size_t length = mix.size();
  if (seconds > 0) length = static_cast<std::size_t>(seconds * static_cast<float>(rate_));
  if (loop && length > 0) {
    // Must run before the resize drops the tail. With length 100 and a mix of 250, samples 100 to
    // 199 land on 0 to 99, and 200 to 249 on 0 to 49.
    for (std::size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
  }
  mix.resize(length, 0.0f);
  Clip c;
  c.name = std::move(name);
  c.sampleRate = rate_;
  c.channels = 1;
  c.samples.resize(length);
  for (std::size_t i = 0; i < length; ++i)
    c.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
  return c;
}

std::size_t Synth::frames(float seconds) const {
  if (seconds > 0) return static_cast<std::size_t>(seconds * static_cast<float>(rate_));
  // As renderNote sizes the mix.
  const float sr = static_cast<float>(rate_);
  std::size_t n = 0;
  for (const Note& note : notes_)
    n = std::max(n, static_cast<std::size_t>(std::max(0.0f, note.start) * sr) +
                        static_cast<std::size_t>(std::max(0.0f, note.length + note.envelope.release) * sr));
  return n;
}

Clip Synth::silence(std::string name, float seconds) const {
  constexpr int kRate = 1000;
  const double length = static_cast<double>(frames(seconds)) / static_cast<double>(rate_);
  Clip c;
  c.name = std::move(name);
  c.sampleRate = kRate;
  c.channels = 1;
  // Rounding up keeps a very short clip from becoming empty: one frame at 44100 Hz still gives one
  // sample.
  c.samples.assign(static_cast<std::size_t>(std::ceil(length * kRate)), 0);
  return c;
}

void Synth::normalize(Clip& clip, float peak) {
  int m = 0;
  for (std::int16_t s : clip.samples) m = std::max(m, std::abs(static_cast<int>(s)));
  // A silent clip has no peak to scale and would divide by zero.
  if (m == 0) return;
  const float k = std::clamp(peak, 0.0f, 1.0f) * 32767.0f / static_cast<float>(m);
  for (std::int16_t& s : clip.samples)
    s = static_cast<std::int16_t>(std::clamp(std::lround(static_cast<float>(s) * k), -32767L, 32767L));
}

float Synth::midiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Clip Synth::tone(std::string name, float frequency, float seconds, float amplitude, Wave wave, int sampleRate) {
  Synth s(sampleRate);
  Note n;
  n.wave = wave;
  n.frequency = frequency;
  // Short ramps at both ends keep the edges from clicking.
  const float ramp = std::min(0.005f, seconds / 4);
  // The release starts early enough to end at seconds: for 1 s the ramp is 0.005 and the note is
  // held 0.995.
  n.length = seconds - ramp;
  n.amplitude = amplitude;
  n.envelope = Envelope{ramp, 0.0f, 1.0f, ramp};
  s.add(n);
  return s.render(std::move(name), seconds);
}

}  // namespace fontanal::engine::audio
