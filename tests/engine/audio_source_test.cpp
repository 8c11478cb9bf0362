// Audio players on the recorder device: what played, at which volume, and
// when it stopped.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"

using namespace fontanal::engine;
using audio::NullAudioDevice;
using Ev = NullAudioDevice::Event;

namespace {

// Tests play clips through one source and read back what the device recorded, and time passes by
// running frames, 60 to the second. The frame counts are chosen against the clip lengths: 0.1 s
// for the click, 2 s for the music. The engine owns the device, so dev is a borrowed pointer that
// serves only while the engine keeps it.
struct AudioScene : ::testing::Test {
  AudioScene() {
    auto d = std::make_unique<NullAudioDevice>();
    // Taken before the move, which leaves d empty.
    dev = d.get();
    e.setAudioDevice(std::move(d));
    click = std::make_shared<audio::Clip>(audio::Synth::tone("Click", 1200, 0.1f));
    music = std::make_shared<audio::Clip>(audio::Synth::tone("Musica", 220, 2.0f));
    go = e.createObject("Sound_1_Musica");
    src = go->addComponent<audio::AudioSource>();
  }
  Engine e;
  NullAudioDevice* dev = nullptr;
  audio::ClipPtr click, music;
  GameObject* go = nullptr;
  audio::AudioSource* src = nullptr;
};

TEST_F(AudioScene, PlayVolumeAndStopAreRecordedAndAVolumeChangeReachesThePlayingVoiceAtOnce) {
  src->setClip(music);
  src->setLoop(true);
  src->setVolume(0.3f);
  src->setPitch(1.0f);
  src->play();
  ASSERT_TRUE(src->isPlaying());
  const int v = src->voice();
  ASSERT_EQ(dev->events().size(), 1u);
  EXPECT_EQ(dev->events()[0].kind, Ev::Play);
  EXPECT_EQ(dev->events()[0].clip, "Musica");
  EXPECT_EQ(dev->events()[0].volume, 0.3f);
  EXPECT_TRUE(dev->events()[0].loop);

  // The settings slider moves: heard at once, no frame in between.
  src->setVolume(0.8f);
  EXPECT_EQ(dev->volumeOf(v), 0.8f);
  EXPECT_EQ(dev->events().back().kind, Ev::Volume);
  EXPECT_EQ(dev->events().back().voice, v);

  // The clip lasts 2 s, so without the loop it would have ended long before.
  e.runFrames(300);  // five seconds: a loop goes on
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(dev->events().back().kind, Ev::Stop);
  EXPECT_EQ(dev->playingCount(), 0u);
}

TEST_F(AudioScene, OneShotsPlayOverTheMainVoiceAndEndByThemselves) {
  src->setClip(music);
  src->setLoop(true);
  src->setVolume(0.5f);
  src->play();
  src->playOneShot(click, 0.6f);
  EXPECT_EQ(dev->playingCount(), 2u) << "a one-shot does not cut the music";
  // The source's volume times the one-shot's own scale: 0.5 * 0.6.
  EXPECT_FLOAT_EQ(dev->events().back().volume, 0.3f);
  EXPECT_FALSE(dev->events().back().loop);
  src->setVolume(1.0f);
  // The last event must be the one-shot's, 1.0 * 0.6; the main voice would show 1.0.
  EXPECT_FLOAT_EQ(dev->events().back().volume, 0.6f) << "the one-shot keeps its scale of the new volume";
  // Six frames only reach the click's 0.1 s; the seventh passes it.
  e.runFrames(7);  // 0.117 s: the 0.1 s click is over
  EXPECT_EQ(dev->playingCount(), 1u);
  EXPECT_TRUE(src->isPlaying());
  // Play restarts the main voice.
  const int before = src->voice();
  src->play();
  // A new voice with the count still at one means the old voice was stopped, not left to overlap.
  EXPECT_NE(src->voice(), before);
  EXPECT_EQ(dev->playingCount(), 1u);
}

TEST_F(AudioScene, PitchReachesTheDeviceAndShortensAOneShot) {
  src->setClip(click);
  src->setPitch(2.0f);
  src->play();
  EXPECT_EQ(dev->events().back().pitch, 2.0f);
  // Pitch 2 halves the 0.1 s click; three frames would only just reach 0.05 s.
  e.runFrames(4);  // 0.067 s > 0.05 s
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioScene, SwitchingTheObjectOffOrDestroyingItStopsItsSoundAndPlayOnAwakeStartsIt) {
  src->setClip(music);
  src->setLoop(true);
  src->playOnAwake = true;
  // The object was already active when playOnAwake was set, so it takes an off and on to start the
  // sound.
  go->setActive(false);
  EXPECT_EQ(dev->playingCount(), 0u);
  go->setActive(true);
  EXPECT_TRUE(src->isPlaying()) << "play on awake";
  go->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(dev->events().back().kind, Ev::Stop);
  go->setActive(true);
  e.destroy(go);
  EXPECT_EQ(dev->playingCount(), 1u) << "destruction waits for the end of the frame";
  e.frame();
  // Asked of the device, since src goes with its object in this frame.
  EXPECT_EQ(dev->playingCount(), 0u);
}

TEST_F(AudioScene, NoClipPlaysNothingAndPausedVoicesHold) {
  src->play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(dev->events().empty());
  src->setClip(click);
  src->play();
  dev->pauseAll(true);
  // Half a second, five times the click's length, so only the pause can keep it playing.
  e.runFrames(30);
  EXPECT_TRUE(src->isPlaying()) << "a minimised window holds the sound";
  dev->pauseAll(false);
  e.runFrames(7);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
