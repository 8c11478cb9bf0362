// The synthesized sounds: lengths, loudness, and the two music loops joining
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/sounds/game_sounds.h"

namespace {

using fontanal::engine::audio::Clip;
namespace snd = fontanal::content::sounds;

int peak(const Clip& c) {
  int m = 0;
  for (auto s : c.samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}
int largestStep(const Clip& c) {
  int m = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i) m = std::max(m, std::abs(c.samples[i] - c.samples[i - 1]));
  return m;
}
// RMS of the sample-to-sample difference over the RMS of the signal: about
// 2·sin(π·f/rate) for a tone of f, so a small value means nothing shrill.
double brightness(const Clip& c) {
  double e = 0, d = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i) {
    e += static_cast<double>(c.samples[i]) * c.samples[i];
    const double k = static_cast<double>(c.samples[i]) - c.samples[i - 1];
    d += k * k;
  }
  return e > 0 ? std::sqrt(d / e) : 0;
}

TEST(GameSounds, MusicLoopsAreLongQuietOfHighsAndJoinWithoutASeam) {
  for (auto clip : {snd::chill(), snd::musica()}) {
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, snd::kMusicRate);
    EXPECT_NEAR(clip->seconds(), snd::kMusicSeconds, 0.01f) << clip->name;
    EXPECT_GT(peak(*clip), 32767 / 4) << clip->name;       // audible
    EXPECT_LT(peak(*clip), 32767 * 7 / 10) << clip->name;  // headroom: both play at once
    // The jump from the last sample back to the first is no bigger than the
    // steps inside the clip: no click at the loop point.
    const int seam = std::abs(clip->samples.back() - clip->samples.front());
    EXPECT_LE(seam, largestStep(*clip) / 4) << clip->name;
    // Below about 1.5 kHz of brightness at 22.05 kHz.
    EXPECT_LT(brightness(*clip), 0.4) << clip->name;
  }
  // Same length and rate, so started together they stay together.
  EXPECT_EQ(snd::chill()->samples.size(), snd::musica()->samples.size());
}

TEST(GameSounds, EffectsAreShortAndSoft) {
  struct Case {
    fontanal::engine::audio::ClipPtr clip;
    float maxSeconds;
  };
  for (const Case& c : {Case{snd::click(), 0.1f}, Case{snd::drop(), 0.3f}, Case{snd::fill(), 1.0f}}) {
    ASSERT_TRUE(c.clip);
    EXPECT_GT(c.clip->seconds(), 0.02f) << c.clip->name;
    EXPECT_LE(c.clip->seconds(), c.maxSeconds) << c.clip->name;
    EXPECT_LE(peak(*c.clip), 32767 * 6 / 10 + 1) << c.clip->name;
    // It fades out: the last few milliseconds are near silence.
    const std::size_t tail = static_cast<std::size_t>(c.clip->sampleRate / 500);
    int end = 0;
    for (std::size_t i = c.clip->samples.size() - tail; i < c.clip->samples.size(); ++i)
      end = std::max(end, std::abs(static_cast<int>(c.clip->samples[i])));
    EXPECT_LT(end, peak(*c.clip) / 10) << c.clip->name;
  }
  EXPECT_EQ(snd::click()->name, "Click");
}

TEST(GameSounds, RenderedOnceAndShared) {
  EXPECT_EQ(snd::chill().get(), snd::chill().get());
  EXPECT_EQ(snd::click().get(), snd::click().get());
  EXPECT_TRUE(snd::made(snd::Sound::Chill)) << "a sound made is known to be there without waiting";
}

}  // namespace

// A device nobody hears gets silent stand-ins of the same names and lengths,
// so the recorder's one-shot voices end when the real ones would.
TEST(GameSounds, SilentStandInsMatchTheRealSoundsForADeviceNobodyHears) {
  using snd::Sound;
  const auto recorder = fontanal::engine::audio::makeNullDevice();
  for (Sound s : {Sound::Click, Sound::Chill, Sound::Musica, Sound::Drop, Sound::Fill}) {
    const auto real = snd::clip(s), quiet = snd::silent(s);
    SCOPED_TRACE(real->name);
    EXPECT_EQ(quiet->name, real->name);
    EXPECT_NEAR(quiet->seconds(), real->seconds(), 0.002f);
    EXPECT_TRUE(std::all_of(quiet->samples.begin(), quiet->samples.end(), [](auto v) { return v == 0; }));
    EXPECT_EQ(snd::forDevice(s, *recorder).get(), quiet.get());
    EXPECT_EQ(snd::forDeviceIfReady(s, *recorder).get(), quiet.get()) << "a stand-in never has to wait";
    EXPECT_EQ(snd::silent(s).get(), quiet.get()) << "made once";
  }
}
