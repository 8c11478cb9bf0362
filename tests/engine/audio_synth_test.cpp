// The synthesizer that makes the game's sounds: envelope shape, loop folding,
// filtering and levels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.h"

using fontanal::engine::audio::Clip;
using fontanal::engine::audio::Synth;

namespace {

// Loudness in raw sample units, the scale the thresholds below use. The end is clamped to the
// clip, so the default covers the rest of it, and an empty range gives 0 instead of a division by
// zero.
double rms(const Clip& c, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, c.samples.size());
  double s = 0;
  for (std::size_t i = from; i < to; ++i) s += double(c.samples[i]) * c.samples[i];
  return to > from ? std::sqrt(s / double(to - from)) : 0;
}

TEST(Synth, EnvelopeAttackDecaySustainRelease) {
  const Synth::Envelope env{0.1f, 0.2f, 0.5f, 0.4f};
  struct {
    // With attack 0.1, decay 0.2, sustain 0.5 and release 0.4, t 0.2 is halfway down the decay,
    // giving 0.75, and t 1.2 is halfway through the release after a hold of 1, giving 0.25. A hold
    // of 0.05 releases from 0.5, so 0.2 s later half of that is left.
    float t, held, level;
  } cases[] = {
      {-0.1f, 1, 0},
      {0.0f, 1, 0},
      {0.05f, 1, 0.5f},
      {0.1f, 1, 1.0f},
      {0.2f, 1, 0.75f},
      {0.3f, 1, 0.5f},
      {0.9f, 1, 0.5f},
      {1.2f, 1, 0.25f},
      {1.4f, 1, 0.0f},
      {2.0f, 1, 0.0f},
      // Released during the attack: falls from where it was.
      {0.05f, 0.05f, 0.5f},
      {0.25f, 0.05f, 0.25f},
  };
  for (auto& c : cases) EXPECT_NEAR(env.level(c.t, c.held), c.level, 1e-5f) << "t " << c.t << " held " << c.held;
}

TEST(Synth, NotesMixAtTheirTimesAndLoopsFoldTheirTail) {
  Synth s(8000);
  Synth::Note a;
  a.frequency = 440;
  a.start = 0.5f;
  a.length = 0.4f;
  a.envelope.release = 0.3f;  // rings to 1.2 s
  s.add(a);
  const Clip open = s.render("open");
  // With no length given the clip runs until the note has rung out: 1.2 s * 8000.
  EXPECT_EQ(open.samples.size(), 9600u);
  EXPECT_EQ(rms(open, 0, 4000), 0.0) << "silent before the note starts";
  EXPECT_GT(rms(open, 4000, 7200), 1000.0);

  // A 1 s loop: the 0.2 s that ring past the end come back at the start.
  const Clip loop = s.render("loop", 1.0f, true);
  ASSERT_EQ(loop.samples.size(), 8000u);
  EXPECT_GT(rms(loop, 0, 1600), 100.0);
  // The note itself starts at sample 4000, so the loop's first 1600 samples hold nothing but the
  // folded tail; one unit is left for rounding.
  for (std::size_t i = 0; i < 1600; ++i) EXPECT_NEAR(loop.samples[i], open.samples[8000 + i], 1);
  const Clip cut = s.render("cut", 1.0f, false);
  EXPECT_EQ(rms(cut, 0, 1600), 0.0);
}

TEST(Synth, LowPassTakesTheHighsOutAndNormalizeSetsThePeak) {
  auto noise = [](float cutoff) {
    // A fresh synth with a fixed seed, so two calls differ only by the cutoff.
    Synth s(44100, 7);
    Synth::Note n;
    n.wave = Synth::Wave::Noise;
    n.length = 0.5f;
    n.lowPass = cutoff;
    s.add(n);
    return s.render("noise");
  };
  // Sample-to-sample change measures high frequencies.
  auto roughness = [](const Clip& c) {
    double d = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i) d += std::abs(double(c.samples[i]) - c.samples[i - 1]);
    return d / double(c.samples.size());
  };
  const Clip raw = noise(0), soft = noise(800);
  EXPECT_LT(roughness(soft), roughness(raw) * 0.15);
  EXPECT_EQ(noise(0).samples, raw.samples) << "the same seed makes the same noise";

  Clip c = Synth::tone("t", 300, 0.2f, 0.1f);
  Synth::normalize(c, 0.9f);
  int peak = 0;
  for (auto v : c.samples) peak = std::max(peak, std::abs(int(v)));
  EXPECT_NEAR(peak, int(0.9f * 32767), 2);
  EXPECT_NEAR(Synth::midiToHz(69), 440.0f, 1e-3f);
  EXPECT_NEAR(Synth::midiToHz(81), 880.0f, 1e-2f);
}

TEST(Synth, GlideEndsAtItsTargetPitch) {
  // Count zero crossings in the last 0.1 s of a sweep from 200 to 800 Hz.
  Synth s(44100);
  Synth::Note n;
  n.frequency = 200;
  n.frequencyEnd = 800;
  n.length = 1.0f;
  // Full level from the first sample to the end of the note; the release falls outside the 1 s
  // rendered.
  n.envelope = {0.0f, 0.0f, 1.0f, 0.2f};
  s.add(n);
  const Clip c = s.render("sweep", 1.0f);
  int crossings = 0;
  for (std::size_t i = 44100 - 4410; i < 44100; ++i) crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  // Two crossings make a cycle, so 156 crossings in 0.1 s would be 780 Hz. The pitch is still
  // rising in this window, which puts its average below the final 800.
  EXPECT_NEAR(crossings / 2.0 / 0.1, 780.0, 40.0);
}

}  // namespace
