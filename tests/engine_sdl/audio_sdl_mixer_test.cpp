// The SDL_mixer device on SDL's dummy driver (no sound card needed): clips
// built in memory play, loop, stop, take volume changes at once and play
// resampled for a pitch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/backend_sdl/sdl_mixer_device.h"
#include "engine/engine.h"

using namespace fontanal::engine;

namespace {

struct Mixer : ::testing::Test {
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // Real playback runs on the mixer's thread: wait up to `seconds` for a condition.
  template <class F>
  static bool within(float seconds, F&& f) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (SDL_GetTicks64() < end) {
      if (f()) return true;
      SDL_Delay(5);
    }
    return f();
  }
};

TEST_F(Mixer, OpensOnTheDummyDriverAndPlaysLoopsStopsAndSetsVolume) {
  std::string why;
  auto dev = SdlMixerDevice::open(why);
  ASSERT_NE(dev, nullptr) << why;
  EXPECT_EQ(dev->driver(), "dummy");
  EXPECT_GT(dev->frequency(), 0);

  auto blip = std::make_shared<audio::Clip>(audio::Synth::tone("Click", 1000, 0.05f));
  auto loop = std::make_shared<audio::Clip>(audio::Synth::tone("Chill", 220, 0.1f));
  const int b = dev->play(blip, 0.5f, 1.0f, false);
  const int l = dev->play(loop, 1.0f, 1.0f, true);
  ASSERT_GT(b, 0);
  ASSERT_GT(l, 0);
  EXPECT_NE(b, l);
  EXPECT_TRUE(dev->playing(b));
  EXPECT_EQ(dev->channelVolume(b), 64);
  dev->setVolume(l, 0.25f);
  EXPECT_EQ(dev->channelVolume(l), 32) << "a volume change reaches the playing channel at once";

  EXPECT_TRUE(within(3.0f, [&] { return !dev->playing(b); })) << "a 50 ms one-shot ends";
  SDL_Delay(250);
  EXPECT_TRUE(dev->playing(l)) << "a 100 ms loop still plays after 250 ms";
  dev->stop(l);
  EXPECT_FALSE(dev->playing(l));
  EXPECT_EQ(dev->channelVolume(l), -1);
  dev->stop(l);  // twice is harmless
  EXPECT_FALSE(dev->playing(12345));
}

TEST_F(Mixer, PitchPlaysAResampledCopyKeptForNextTimeAndFreedWithItsClip) {
  std::string why;
  auto dev = SdlMixerDevice::open(why);
  ASSERT_NE(dev, nullptr) << why;
  auto clip = std::make_shared<audio::Clip>(audio::Synth::tone("drop", 440, 0.4f));
  const int plain = dev->play(clip, 1.0f, 1.0f, false);
  EXPECT_EQ(dev->cachedChunks(), 1u);
  const int fast = dev->play(clip, 1.0f, 2.0f, false);
  const int fast2 = dev->play(clip, 1.0f, 2.0f, false);
  EXPECT_EQ(dev->cachedChunks(), 2u) << "one copy per pitch";
  EXPECT_TRUE(within(3.0f, [&] { return !dev->playing(fast); }));
  // Nobody holds the clip and nothing plays it: its copies go.
  std::weak_ptr<audio::Clip> gone = clip;
  dev->stop(plain);
  dev->stop(fast2);
  clip.reset();
  dev->update(0);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(dev->cachedChunks(), 0u);
}

TEST_F(Mixer, APreparedClipIsConvertedOnceAndPlaysAndALeftOverPreparationEndsWithTheDevice) {
  std::string why;
  auto dev = SdlMixerDevice::open(why);
  ASSERT_NE(dev, nullptr) << why;
  auto clip = std::make_shared<const audio::Clip>(audio::Synth::tone("Chill", 220, 2.0f));
  dev->prepare([clip] { return clip; });
  // Played at once: it waits for the preparing thread (starting on an update)
  // or converts it itself; either way one copy is kept.
  const int v = dev->play(clip, 1.0f, 1.0f, true);
  ASSERT_GT(v, 0);
  EXPECT_TRUE(dev->playing(v));
  ASSERT_TRUE(within(3.0f, [&] {
    dev->update(0);
    return dev->waitingVoices() == 0;
  }));
  EXPECT_TRUE(dev->playing(v));
  EXPECT_EQ(dev->cachedChunks(), 1u);
  dev->stop(v);
  // A device closed while a preparation still runs waits for it.
  std::atomic<bool> made{false};
  dev->prepare([&made] {
    SDL_Delay(50);
    made = true;
    return std::make_shared<const audio::Clip>(audio::Synth::tone("Musica", 330, 2.0f));
  });
  dev.reset();
  EXPECT_TRUE(made);
}

TEST_F(Mixer, PlaysOfAClipStillBeingConvertedReturnAtOnceAndStartTogetherOnAnUpdate) {
  std::string why;
  auto dev = SdlMixerDevice::open(why);
  ASSERT_NE(dev, nullptr) << why;
  // A minute of stereo at a quarter of the device's rate: the preparing
  // thread takes a good while to convert it.
  audio::Clip long_;
  long_.name = "Chill";
  long_.sampleRate = 11025;
  long_.channels = 2;
  long_.samples.resize(60 * 11025 * 2);
  for (std::size_t i = 0; i < long_.samples.size(); ++i) long_.samples[i] = static_cast<std::int16_t>((i * 37) % 2000);
  auto chill = std::make_shared<const audio::Clip>(std::move(long_));
  auto musica = std::make_shared<const audio::Clip>(audio::Synth::tone("Musica", 330, 0.5f));
  auto click = std::make_shared<const audio::Clip>(audio::Synth::tone("Click", 900, 0.05f));
  dev->prepare([chill] { return chill; });
  SDL_Delay(20);  // the worker has the clip and is converting it

  const int a = dev->play(chill, 0.5f, 1.0f, true);
  const int b = dev->play(musica, 1.0f, 1.0f, true);  // a loop played meanwhile joins the waiting one
  const int c = dev->play(click, 1.0f, 1.0f, false);  // a one-shot waits for nobody
  const int d = dev->play(musica, 1.0f, 1.0f, true);
  ASSERT_GT(a, 0);
  EXPECT_EQ(dev->waitingVoices(), 3u);
  for (int v : {a, b, c, d}) EXPECT_TRUE(dev->playing(v)) << v;
  EXPECT_EQ(dev->channelVolume(c), 128) << "the one-shot is on a channel already";
  dev->setVolume(a, 0.25f);
  EXPECT_EQ(dev->channelVolume(a), 32) << "a waiting voice takes volume changes";
  dev->stop(d);
  EXPECT_FALSE(dev->playing(d)) << "and stops";
  EXPECT_EQ(dev->waitingVoices(), 2u);

  bool split = false;
  ASSERT_TRUE(within(20.0f, [&] {
    dev->update(0);
    split = split || dev->waitingVoices() == 1;
    return dev->waitingVoices() == 0;
  }));
  EXPECT_FALSE(split) << "the two loops start on the same update";
  // Each at its volume; the stopped one never started.
  EXPECT_TRUE(dev->playing(a));
  EXPECT_TRUE(dev->playing(b));
  EXPECT_FALSE(dev->playing(d));
  EXPECT_EQ(dev->channelVolume(a), 32);
  EXPECT_EQ(dev->channelVolume(b), 128);
  EXPECT_EQ(dev->cachedChunks(), 3u) << "the long clip converted once, by its worker";
}

TEST_F(Mixer, ADeviceOpenedLaterHoldsItsVoicesAndPreparedClipsUntilItOpens) {
  auto dev = SdlMixerDevice::openLater();
  EXPECT_TRUE(dev->waitingToOpen());
  EXPECT_TRUE(dev->audible()) << "the scene picks its clips as for an open device";
  auto loop = std::make_shared<const audio::Clip>(audio::Synth::tone("Chill", 220, 0.5f));
  dev->prepare([loop] { return loop; });
  const int l = dev->play(loop, 0.5f, 1.0f, true);
  const int fast = dev->play(loop, 1.0f, 1.5f, false);  // a pitched one-shot keeps its pitch
  ASSERT_GT(l, 0);
  ASSERT_GT(fast, 0);
  EXPECT_EQ(dev->waitingVoices(), 2u);
  EXPECT_TRUE(dev->playing(l));
  dev->setVolume(l, 0.25f);
  EXPECT_EQ(dev->channelVolume(l), 32);
  dev->pauseAll(true);
  dev->pauseAll(false);
  dev->update(0);
  EXPECT_EQ(dev->waitingVoices(), 2u) << "nothing starts before the device opens";

  std::string why;
  ASSERT_TRUE(dev->openNow(why)) << why;
  EXPECT_FALSE(dev->waitingToOpen());
  EXPECT_EQ(dev->driver(), "dummy");
  EXPECT_TRUE(dev->openNow(why)) << "once open, opening again is nothing";
  ASSERT_TRUE(within(3.0f, [&] {
    dev->update(0);
    return dev->waitingVoices() == 0;
  }));
  EXPECT_TRUE(dev->playing(l));
  EXPECT_EQ(dev->channelVolume(l), 32) << "the volume set while it waited";
  EXPECT_EQ(dev->cachedChunks(), 2u) << "the prepared copy and the pitched one";

  // A device that never opens lets its waiting preparation go as it closes.
  auto never = SdlMixerDevice::openLater();
  std::atomic<bool> made{false};
  never->prepare([&made] {
    made = true;
    return std::make_shared<const audio::Clip>(audio::Synth::tone("Musica", 330, 0.2f));
  });
  ASSERT_TRUE(within(3.0f, [&] { return made.load(); }));
  never.reset();  // returns: the thread waiting for the open was let go
}

TEST_F(Mixer, AnUnknownDriverFallsBackToTheDummyDriver) {
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string why;
  auto dev = SdlMixerDevice::open(why);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(dev, nullptr) << why;
  EXPECT_EQ(dev->driver(), "dummy");
  EXPECT_GT(dev->play(std::make_shared<audio::Clip>(audio::Synth::tone("Click", 900, 0.05f)), 1, 1, false), 0);
}

TEST_F(Mixer, AnAudioSourcePlaysThroughIt) {
  std::string note;
  auto dev = openAudioDevice(&note);
  ASSERT_NE(dynamic_cast<SdlMixerDevice*>(dev.get()), nullptr) << note;
  auto* mixer = static_cast<SdlMixerDevice*>(dev.get());
  Engine e;
  e.setAudioDevice(std::move(dev));
  auto* src = e.createObject("Sound_1_Musica")->addComponent<audio::AudioSource>();
  src->setClip(std::make_shared<audio::Clip>(audio::Synth::tone("Musica", 330, 0.2f)));
  src->setLoop(true);
  src->setVolume(0.5f);
  src->play();
  ASSERT_TRUE(src->isPlaying());
  src->setVolume(1.0f);
  EXPECT_EQ(mixer->channelVolume(src->voice()), 128);
  e.runFrames(3);
  EXPECT_TRUE(src->isPlaying());
  src->gameObject()->setActive(false);
  EXPECT_FALSE(mixer->playing(src->voice()));
}

}  // namespace
