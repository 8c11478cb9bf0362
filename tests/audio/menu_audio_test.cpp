// The menu audio manager over the real menu scenes, and the older manager
// and the effects player in small scenes of their own.
#include "frontend/menu_fixture.h"

#include "audio/audio_manager0.h"
#include "audio/audio_managerold.h"
#include "audio/new_audio_manager.h"
#include "content/sounds/game_sounds.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "engine/audio/synth.h"
#include "engine/ui/slider.h"

namespace menutest {
namespace {

// Both helpers read the recorder's event log rather than the voices now sounding, so their answers
// cover everything logged since clearEvents() was last called. A test that needs a fresh count has
// to clear the log first.
class MenuAudioTest : public MenuTest {
 protected:
  // Matches the clip's exact name and counts starts, so a play whose voice has since ended still
  // counts.
  int plays(const std::string& clip) {
    int n = 0;
    for (auto& ev : audio().events())
      if (ev.kind == audio::NullAudioDevice::Event::Play && ev.clip == clip) ++n;
    return n;
  }
  // Walks the whole log without stopping early, so the latest matching play wins. A clip that was
  // never played gives -1, which no expected volume equals.
  float lastPlayVolume(const std::string& clip) {
    float v = -1;
    for (auto& ev : audio().events())
      if (ev.kind == audio::NullAudioDevice::Event::Play && ev.clip == clip) v = ev.volume;
    return v;
  }
};

// Headless menus play silent music of the real length: nothing is synthesized
// for a device nobody hears.
TEST_F(MenuAudioTest, MenusOnTheRecorderPlaySilentMusicOfTheRealLength) {
  open("Portada");
  for (const char* name : {"Sound_1_Chill", "Sound_2_Musica"}) {
    SCOPED_TRACE(name);
    const audio::NullAudioDevice::Voice* v = voiceOf(name);
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->clip->seconds(), content::sounds::kMusicSeconds, 0.01f);
    // all_of is also true for a clip without samples, so this check means something only together
    // with the length check before it.
    EXPECT_TRUE(std::all_of(v->clip->samples.begin(), v->clip->samples.end(), [](auto x) { return x == 0; }));
  }
}

TEST_F(MenuAudioTest, FirstSoundWritesTheFirstRunVolumesAndPlaysAtThem) {
  open("Portada");
  // The fallback passed to each read differs from the expected value, so a key that was never
  // written fails here instead of passing by default.
  EXPECT_EQ(e.prefs().getInt("primeraVez", 0), 1);
  EXPECT_FLOAT_EQ(e.prefs().getFloat("Conf_music", -1), 0.3f);
  EXPECT_FLOAT_EQ(e.prefs().getFloat("Conf_sound", -1), 0.3f);
  ASSERT_NE(voiceOf("Sound_1_Chill"), nullptr);
  ASSERT_NE(voiceOf("Sound_2_Musica"), nullptr);
  EXPECT_FLOAT_EQ(voiceOf("Sound_1_Chill")->volume, 0.3f);
  EXPECT_TRUE(voiceOf("Sound_1_Chill")->loop);
  tap("Settings");
  EXPECT_EQ(plays("Click"), 1);
  EXPECT_FLOAT_EQ(lastPlayVolume("Click"), 0.3f);

  // Volumes the player chose are never overwritten by a later first-run check.
  e.prefs().setFloat("Conf_sound", 0.9f);
  tap("Atras");
  EXPECT_FLOAT_EQ(lastPlayVolume("Click"), 0.9f);
}

TEST_F(MenuAudioTest, SliderChangeIsHeardOnTheNextFrameAndKeptForTheNextVisit) {
  // Marks the first run as done. Otherwise the manager would write 0.3 over the two volumes set
  // below.
  e.prefs().setInt("primeraVez", 1);
  e.prefs().setFloat("Conf_music", 0.0f);
  e.prefs().setFloat("Conf_sound", 0.5f);
  open("Settings");
  const audio::NullAudioDevice::Voice* chill = voiceOf("Sound_1_Chill");
  ASSERT_NE(chill, nullptr);
  EXPECT_FLOAT_EQ(chill->volume, 0.0f);  // playing, silently

  GameObject* track = obj("Volumen1");
  const ui::Rect r = track->getComponent<ui::UiRect>()->screenRect();
  // A point 80% along the track: with x = 100 and w = 200 it lies at 260. The slider should then
  // read about 0.8.
  const Vec2 at80(r.x + r.w * 0.8f, r.center().y);
  // The pointer stays down during the checks, so the change has to take effect on the press and
  // not wait for the release.
  at(1, InputEvent::Type::PointerDown, at80);
  frames(1);
  EXPECT_NEAR(e.prefs().getFloat("Conf_music", -1), 0.8f, 0.01f);
  EXPECT_NEAR(voiceOf("Sound_1_Chill")->volume, 0.8f, 0.01f);
  EXPECT_NEAR(voiceOf("Sound_2_Musica")->volume, 0.8f, 0.01f);
  // The flag is static and shared, so it must be lowered again by the frame that applied the new
  // volume.
  EXPECT_FALSE(AudioManager0::changedVolume);
  at(1, InputEvent::Type::PointerUp, at80);
  frames(1);

  // The effects slider drives the click only.
  GameObject* fx = obj("Volumen2");
  const ui::Rect r2 = fx->getComponent<ui::UiRect>()->screenRect();
  tapAt(Vec2(r2.x + r2.w * 0.25f, r2.center().y));
  EXPECT_NEAR(e.prefs().getFloat("Conf_sound", -1), 0.25f, 0.01f);
  EXPECT_NEAR(voiceOf("Sound_1_Chill")->volume, 0.8f, 0.01f);

  // Leaving and coming back shows that both slider positions are restored, not just the volumes
  // heard.
  tap("Atras");
  tap("Settings");
  auto* s = obj("Volumen1")->getComponent<ui::Slider>();
  EXPECT_NEAR(s->value(), 0.8f, 0.01f);
  EXPECT_NEAR(obj("Volumen2")->getComponent<ui::Slider>()->value(), 0.25f, 0.01f);
}

TEST_F(MenuAudioTest, MusicGoesOnThroughTheMenusStopsInAPlaySceneAndComesBack) {
  open("SelLevel0");
  // The voice number serves as the identity of this playback: the same number, still live after
  // the scene change, means the loop was carried over.
  const int chillVoice = e.find("Sound_1_Chill")->getComponent<audio::AudioSource>()->voice();
  ASSERT_NE(audio().voice(chillVoice), nullptr);
  tap("Parte1");
  ASSERT_EQ(e.sceneName(), "SelLevel1");
  // Same voice, never restarted; one manager and one set of players.
  EXPECT_EQ(e.find("Sound_1_Chill")->getComponent<audio::AudioSource>()->voice(), chillVoice);
  EXPECT_NE(audio().voice(chillVoice), nullptr);
  EXPECT_EQ(plays("Chill"), 1);
  EXPECT_EQ(e.findObjectsOfType<AudioManager0>().size(), 1u);
  EXPECT_EQ(AudioManager0::instance(), e.findObjectOfType<AudioManager0>());

  tap("Nivel1");
  ASSERT_EQ(e.sceneName(), "Levely5");
  frames(1);
  // Counts every voice on the device, so a leftover effect would fail this as well as a leftover
  // loop.
  EXPECT_EQ(audio().playingCount(), 0u);
  EXPECT_EQ(e.find("Sound_1_Chill"), nullptr);
  EXPECT_EQ(e.find("AudioManager"), nullptr);
  EXPECT_EQ(AudioManager0::instance(), nullptr);

  ASSERT_TRUE(e.loadScene("SelLevel1"));
  frames(2);
  // The log was not cleared, so 2 is the first start in SelLevel0 plus the new start here.
  EXPECT_EQ(plays("Chill"), 2);
  ASSERT_NE(voiceOf("Sound_1_Chill"), nullptr);
  ASSERT_NE(AudioManager0::instance(), nullptr);
}

// The play scene's music switch reaches the menu music: off, the menus play
// it silently while its volume setting stays (even when the slider moves);
// on again, it is heard at that setting.
TEST_F(MenuAudioTest, TheMusicSwitchSilencesTheMenuMusicUntilSwitchedBackOn) {
  e.prefs().setInt("primeraVez", 1);
  e.prefs().setFloat("Conf_music", 0.6f);
  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  ASSERT_NE(voiceOf("Sound_1_Chill"), nullptr);
  EXPECT_FLOAT_EQ(voiceOf("Sound_1_Chill")->volume, 0.6f);

  tap("Nivel1");
  ASSERT_EQ(e.sceneName(), "Levely5");
  frames(1);
  tap("MusicButton");
  // The fallback is 1, the opposite of what is expected, so this passes only if the button really
  // stored the switch. The later read uses 0 for the same reason.
  ASSERT_EQ(e.prefs().getInt("MusicaON", 1), 0);
  ASSERT_TRUE(e.loadScene("SelLevel1"));
  frames(2);
  for (const char* player : {"Sound_1_Chill", "Sound_2_Musica"}) {
    // A voice must exist even with the switch off: silenced means playing at volume 0, not
    // stopped.
    ASSERT_NE(voiceOf(player), nullptr) << player;
    EXPECT_FLOAT_EQ(voiceOf(player)->volume, 0.0f) << player;
  }
  EXPECT_FLOAT_EQ(e.prefs().getFloat("Conf_music", -1), 0.6f);

  // The settings slider changes the setting, not the switch.
  ASSERT_TRUE(e.loadScene("Settings"));
  frames(2);
  const ui::Rect r = obj("Volumen1")->getComponent<ui::UiRect>()->screenRect();
  tapAt(Vec2(r.x + r.w * 0.8f, r.center().y));
  EXPECT_NEAR(e.prefs().getFloat("Conf_music", -1), 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(voiceOf("Sound_1_Chill")->volume, 0.0f);

  ASSERT_TRUE(e.loadScene("SelLevel1"));
  frames(2);
  tap("Nivel1");
  ASSERT_EQ(e.sceneName(), "Levely5");
  frames(1);
  tap("MusicButton");
  ASSERT_EQ(e.prefs().getInt("MusicaON", 0), 1);
  ASSERT_TRUE(e.loadScene("SelLevel1"));
  frames(2);
  for (const char* player : {"Sound_1_Chill", "Sound_2_Musica"}) {
    ASSERT_NE(voiceOf(player), nullptr) << player;
    // The volume is 0.8 and not the 0.6 set at the start, because the slider move made while the
    // music was off was kept.
    EXPECT_NEAR(voiceOf(player)->volume, 0.8f, 0.01f) << player;
  }
}

TEST_F(MenuAudioTest, DesignerScenesKeepTheMusic) {
  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  const int chillVoice = e.find("Sound_1_Chill")->getComponent<audio::AudioSource>()->voice();
  // Levelz5 differs from the play scene Levely5 by one letter, yet the voice and the manager must
  // survive here while Levely5 ends both.
  ASSERT_TRUE(e.loadScene("Levelz5"));
  frames(2);
  EXPECT_NE(audio().voice(chillVoice), nullptr);
  EXPECT_NE(AudioManager0::instance(), nullptr);
}

TEST_F(MenuAudioTest, OnlyExactNamesPlayAndStop) {
  open("Portada");
  AudioManager0* m = AudioManager0::instance();
  ASSERT_NE(m, nullptr);
  // Drops the events of opening the menu, so an empty log proves that the next three calls did
  // nothing.
  audio().clearEvents();
  // Differs from the real name "Click" only in case, which must be enough for no match.
  m->PlaySound("click");
  m->PlaySound("Nada");
  m->StopSound("Nada");
  EXPECT_TRUE(audio().events().empty());
  m->StopSound("Chill");
  EXPECT_EQ(voiceOf("Sound_1_Chill"), nullptr);
  EXPECT_NE(voiceOf("Sound_2_Musica"), nullptr);
}

// Music still being made when a menu is built (the loops synthesized at
// start-up): the menu shows at once, writes the first-run volumes, and the
// two loops start together on the first frame both are there; a play scene
// opened meanwhile ends the wait.
TEST_F(MenuAudioTest, MusicStillBeingMadeStartsBothLoopsTogetherWhenItComes) {
  // Held by shared pointers copied into the scene builder and the clip callback, because the
  // engine keeps the builder and both must see the names the test adds later.
  auto ready = std::make_shared<std::vector<std::string>>();  // names whose clip has come
  auto asked = std::make_shared<int>(0);
  e.registerScene("MenuTarde", [ready, asked](Engine& en) {
    auto* am = en.createObject("AudioManager")->addComponent<AudioManager0>();
    // The order matters: the index becomes part of the player's name, as in Sound_1_Chill and
    // Sound_2_Musica.
    am->sounds.resize(3);
    am->sounds[0].name = "Click";
    am->sounds[0].clip = content::sounds::silent(content::sounds::Sound::Click);
    am->sounds[1].name = "Chill";
    am->sounds[1].loop = true;
    am->sounds[2].name = "Musica";
    am->sounds[2].loop = true;
    am->lateClip = [ready, asked](const std::string& name, const audio::AudioDevice&) -> audio::ClipPtr {
      ++*asked;
      // A null clip means "not there yet", and the manager is expected to ask again on a later
      // frame.
      if (std::find(ready->begin(), ready->end(), name) == ready->end()) return nullptr;
      return content::sounds::silent(name == "Chill" ? content::sounds::Sound::Chill : content::sounds::Sound::Musica);
    };
  });
  open("MenuTarde");
  EXPECT_EQ(e.prefs().getInt("primeraVez", 0), 1) << "first-run volumes written at the manager's start";
  EXPECT_FLOAT_EQ(e.prefs().getFloat("Conf_music", -1), 0.3f);
  ready->push_back("Musica");
  frames(3);
  EXPECT_EQ(plays("Chill"), 0);
  EXPECT_EQ(plays("Musica"), 0) << "one loop alone does not start";
  AudioManager0::instance()->PlaySound("Click");
  EXPECT_EQ(plays("Click"), 1) << "effects do not wait for the music";

  ready->push_back("Chill");
  audio().clearEvents();
  frames(1);
  ASSERT_EQ(audio().events().size(), 2u) << "both loops on the same frame, and nothing else";
  // The starts follow the order of the sounds list, not of arrival: Musica's clip came first, yet
  // Chill is logged first.
  EXPECT_EQ(audio().events()[0].clip, "Chill");
  EXPECT_EQ(audio().events()[1].clip, "Musica");
  for (const char* player : {"Sound_1_Chill", "Sound_2_Musica"}) {
    ASSERT_NE(voiceOf(player), nullptr) << player;
    EXPECT_FLOAT_EQ(voiceOf(player)->volume, 0.3f) << player;
    EXPECT_TRUE(voiceOf(player)->loop) << player;
  }
  // Only the growth of this count matters, since the number of questions asked during the wait is
  // not fixed.
  const int askedOnceThere = *asked;
  frames(3);
  EXPECT_EQ(*asked, askedOnceThere) << "no more asking once both have come";
  EXPECT_EQ(plays("Chill"), 1);

  // Still waiting when a play scene opens: the music never starts there.
  ready->clear();
  AudioManager0::resetStatics();
  open("MenuTarde");
  shared::UIManagerSelScript0::parte = 1;
  ASSERT_TRUE(e.loadSceneNow("Levely5"));
  // The clips come only after the play scene is open, so a manager still waiting would start them
  // within the next three frames.
  ready->assign({"Chill", "Musica"});
  audio().clearEvents();
  frames(3);
  EXPECT_EQ(plays("Chill"), 0);
  EXPECT_EQ(AudioManager0::instance(), nullptr);
}

// ---------------------------------------------------------------- older manager, effects player

audio::ClipPtr clip(const char* name, float seconds) {
  return std::make_shared<const audio::Clip>(audio::Synth::tone(name, 440, seconds));
}

void addOldManager(Engine& en) {
  auto* m = en.createObject("AudioManagerold")->addComponent<AudioManagerold>();
  // volume2 is left unset on both entries, so the 1.0 and 1.2 the test expects must come from the
  // manager itself.
  m->sounds.resize(2);
  m->sounds[0].name2 = "Chill";
  m->sounds[0].clip2 = clip("Chill", 2);
  m->sounds[0].loop2 = true;
  m->sounds[1].name2 = "SonidoCompleted";
  m->sounds[1].clip2 = clip("SonidoCompleted", 0.5f);
}

TEST_F(MenuAudioTest, OlderManagerUsesItsOwnVolumesFollowsTheSwitchAndEndsAtLevelSelection) {
  e.registerScene("MenuViejo", addOldManager);
  open("MenuViejo");
  AudioManagerold* m = AudioManagerold::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->sounds[0].volume2, 1.0f);
  EXPECT_FLOAT_EQ(m->sounds[1].volume2, 1.2f);
  EXPECT_EQ(plays("Chill"), 1);
  m->PlaySound("SonidoCompleted");
  // A volume above 1 has to reach the device without being cut down to 1.
  EXPECT_FLOAT_EQ(lastPlayVolume("SonidoCompleted"), 1.2f);

  open("MenuViejo");  // the copy of a later scene removes itself
  frames(1);
  EXPECT_EQ(e.findObjectsOfType<AudioManagerold>().size(), 1u);
  // Still the one start from the first opening: the extra copy must go without starting its own
  // loop.
  EXPECT_EQ(plays("Chill"), 1);

  shared::UIManagerSelScript0::parte = 1;
  open("SelLevel1");
  frames(1);
  EXPECT_EQ(AudioManagerold::instance(), nullptr);
  EXPECT_EQ(e.find("Sound_0_Chill"), nullptr);

  audio().clearEvents();
  // Set before the scene opens, since the switch has to hold back the music that the manager would
  // start by itself.
  e.prefs().setInt("Soundlevel", 0);
  open("MenuViejo");
  ASSERT_NE(AudioManagerold::instance(), nullptr);
  EXPECT_EQ(plays("Chill"), 0);  // sound switch off: no music
}

TEST_F(MenuAudioTest, EffectsPlayerIsLiveWithItsSceneOnly) {
  e.registerScene("Efectos", [](Engine& en) {
    en.createObject("NewAudioManager")->addComponent<NewAudioManager>()->movesound = content::sounds::drop();
  });
  open("Efectos");
  ASSERT_NE(NewAudioManager::nam(), nullptr);
  NewAudioManager::nam()->PlaySound();
  EXPECT_EQ(plays("Drop"), 1);
  open("Portada");
  // The static pointer must be cleared when the scene goes, or later callers would reach a
  // destroyed object.
  EXPECT_EQ(NewAudioManager::nam(), nullptr);
}

}  // namespace
}  // namespace menutest
