// The level flow of the real play scene: completion, the complete box,
// progress, restart, next level, the rate prompt and the switches.
#include "play_scene.h"

#include "audio/new_audio_manager.h"
#include "core/nrbf_reader.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "play/caja_complete.h"
#include "play/leveltexto.h"

namespace fontanal::testing {
namespace {

using CJ = shared::ControladorJuego;
using engine::Vec4;

TEST_F(PlayScene, TheCompleteBoxComesFourSecondsAfterDetectionWithNextAndHomeAndProgressRises) {
  writeLevel(3, solvedRow());
  e().prefs().setInt("levelMaxP1", 2);
  open(3);
  ASSERT_GT(framesUntilComplete(400), 0);
  EXPECT_FALSE(CJ::piezasMovibles);
  EXPECT_FALSE(interactable(slm()->MenuButton));
  EXPECT_FALSE(interactable(slm()->solutionButton));
  EXPECT_EQ(colourOf(slm()->lightBulb), Vec4(0.5f, 0.5f, 0.5f, 1));
  ASSERT_TRUE(cj()->completado);
  frames(1);  // the completion object's start step
  EXPECT_EQ(e().prefs().getInt("levelMaxP1", 0), 3);

  seconds(3.9f);
  EXPECT_FALSE(shown(slm()->cajaComplete));
  seconds(0.2f);
  ASSERT_TRUE(shown(slm()->cajaComplete));
  frames(1);  // the box's start step
  auto* box = slm()->cajaComplete->getComponent<CajaComplete>();
  EXPECT_TRUE(shown(box->buttonNext));
  EXPECT_TRUE(shown(box->buttonHome));
  EXPECT_FALSE(shown(box->buttonHome1));
  EXPECT_EQ(textOf(box->labelLevel[0]), "LEVEL 3");

  // Next: the following level of the part in the part's play scene.
  writeLevel(4, openRow());
  ASSERT_TRUE(click(box->buttonNext));
  frames(2);  // the load at the end of a frame, the start steps in the next
  EXPECT_EQ(CJ::nivelActual, 4);
  EXPECT_EQ(e().sceneName(), "Levely5");
  EXPECT_FALSE(CJ::misionComplete);
  EXPECT_EQ(CJ::requiredFuentes, 1);
}

TEST_F(PlayScene, ProgressOnlyGrowsAndTheLastLevelOfAPartOffersOnlyHome) {
  struct Case {
    int level, before, after;
    bool last;
  };
  // Level 73 (part 2, n 23) under 80 leaves it; 81 raises it; 100 is n 50.
  for (const Case& k : {Case{73, 80, 80, false}, Case{81, 80, 81, false}, Case{100, 80, 100, true}}) {
    SCOPED_TRACE(k.level);
    writeLevel(k.level, solvedRow());  // solved as built: completes once the water has run
    e().prefs().setInt("levelMaxP2", k.before);
    open(k.level);
    ASSERT_GT(framesUntilComplete(400), 0);
    seconds(4.2f);
    EXPECT_EQ(e().prefs().getInt("levelMaxP2", 0), k.after);
    ASSERT_TRUE(shown(slm()->cajaComplete));
    auto* box = slm()->cajaComplete->getComponent<CajaComplete>();
    EXPECT_EQ(shown(box->buttonHome1), k.last);
    EXPECT_EQ(shown(box->buttonNext), !k.last);
    // Closing the box: at n 50 the solution button comes back instead of next.
    slm()->botonCompleteOff();
    EXPECT_EQ(shown(slm()->NextButton), !k.last);
    EXPECT_EQ(shown(slm()->solutionButton), k.last);
    EXPECT_TRUE(interactable(slm()->MenuButton));
    seconds(0.5f);
    EXPECT_FALSE(shown(slm()->cajaComplete)) << "played out and gone";
  }
}

TEST_F(PlayScene, RestartWithinTheFourSecondsShowsNoBoxRemovesTheCloneAndKeepsTheRequirement) {
  writeLevel(5, openRow());
  open(5);
  EXPECT_EQ(CJ::requiredFuentes, 1);
  // The player's move, as the drag lands it: the channel into the gap.
  pieceNamed("CanalRecto13")->transform()->setPosition(engine::Vec3(0, geometry::rootY(0), 0));
  ASSERT_GT(framesUntilComplete(400), 0);
  frames(1);
  engine::Ref<engine::GameObject> clone = cj()->completado;
  ASSERT_TRUE(clone);

  seconds(2);
  ASSERT_TRUE(click(slm()->RestartButton));
  EXPECT_TRUE(CJ::piezasMovibles);
  EXPECT_FALSE(CJ::misionComplete);
  frames(1);
  EXPECT_FALSE(clone) << "the completion clone went with the restart";
  EXPECT_EQ(pieces().size(), 3u);
  EXPECT_EQ(pieceNamed("CanalRecto13")->transform()->position().z, 40.0f) << "the level board again";
  EXPECT_EQ(CJ::requiredFuentes, 1);
  EXPECT_TRUE(interactable(slm()->MenuButton));
  EXPECT_EQ(colourOf(slm()->botonNumSol), Vec4(146, 248, 180, 255) / 255.0f);

  seconds(6);
  EXPECT_FALSE(shown(slm()->cajaComplete)) << "the box of the left run never comes";
  EXPECT_FALSE(CJ::misionComplete);
  EXPECT_EQ(CJ::numFuentes, 0);
}

TEST_F(PlayScene, TheRatePromptComesOnceOnItsLevelsAndLocksThePiecesUntilAnswered) {
  writeLevel(20, openRow());
  open(20);
  // The completion controller's start step ran first: the prompt's lock holds.
  EXPECT_FALSE(CJ::piezasMovibles);
  EXPECT_FALSE(interactable(slm()->RestartButton));
  EXPECT_EQ(colourOf(slm()->barra), Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(colourOf(slm()->botonNumSol), Vec4(85, 163, 112, 255) / 255.0f);
  EXPECT_EQ(e().prefs().getInt("RateMostrado20", 0), 1);
  seconds(1.9f);
  EXPECT_FALSE(shown(slm()->cajaRate));
  seconds(0.2f);
  ASSERT_TRUE(shown(slm()->cajaRate));
  slm()->doNotNow();
  EXPECT_FALSE(shown(slm()->cajaRate));
  EXPECT_TRUE(CJ::piezasMovibles);
  EXPECT_TRUE(interactable(slm()->RestartButton));
  EXPECT_EQ(colourOf(slm()->barra), Vec4(0.9f, 0.9f, 0.9f, 1));

  // Restarting or reopening the level does not ask again.
  ASSERT_TRUE(click(slm()->RestartButton));
  open(20);
  seconds(2.5f);
  EXPECT_FALSE(shown(slm()->cajaRate));
  EXPECT_TRUE(CJ::piezasMovibles);

  // Rating: remembered, the store page opens, and no later level asks.
  writeLevel(10, openRow());
  open(10);
  seconds(2.1f);
  ASSERT_TRUE(shown(slm()->cajaRate));
  slm()->doRate();
  EXPECT_EQ(e().prefs().getInt("RateDone", 0), 1);
  ASSERT_EQ(platform_.opened.size(), 1u);
  EXPECT_FALSE(platform_.opened[0].empty());
  writeLevel(30, openRow());
  open(30);
  seconds(2.5f);
  EXPECT_FALSE(shown(slm()->cajaRate));

  // Never on a level off the list.
  e().prefs().deleteAll();
  writeLevel(50, openRow());
  open(50);
  seconds(2.5f);
  EXPECT_FALSE(shown(slm()->cajaRate));
  EXPECT_TRUE(CJ::piezasMovibles);
}

TEST_F(PlayScene, ThePromptLockHoldsWhicheverManagerIsCreatedFirst) {
  // The builder before the completion controller: the rule waits for the
  // controller's start step.
  writeLevel(40, openRow());
  e().registerScene("Reversed", [](engine::Engine& en) {
    en.createObject("SaveLoadManager")->addComponent<SaveLoadManager>();
    en.createObject("ControladorJuego")->addComponent<ControladorJuego>();
  });
  CJ::nivelActual = 40;
  shared::UIManagerSelScript0::parte = 1;
  ASSERT_TRUE(e().loadSceneNow("Reversed"));
  frames(1);
  EXPECT_FALSE(CJ::piezasMovibles);
  EXPECT_EQ(e().prefs().getInt("RateMostrado40", 0), 1);
}

TEST_F(PlayScene, SoundAndMusicSwitchesWriteTheirKeysAndShowTheOffMarkers) {
  writeLevel(3, openRow());
  e().prefs().setInt("MusicaON", 0);
  open(3);
  UIManagerScript* ui = hud();
  EXPECT_EQ(UIManagerScript::sonidoFuen, 1);
  EXPECT_FALSE(shown(ui->soundOff));
  EXPECT_EQ(UIManagerScript::musicLevel, 0);
  EXPECT_TRUE(shown(ui->musicFuera));

  ASSERT_TRUE(click(slm()->SoundButton));
  EXPECT_EQ(e().prefs().getInt("Soundlevel", 1), 0);
  EXPECT_EQ(UIManagerScript::sonidoFuen, 0);
  EXPECT_TRUE(shown(ui->soundOff));
  ASSERT_TRUE(click(slm()->SoundButton));
  EXPECT_EQ(e().prefs().getInt("Soundlevel", 0), 1);
  EXPECT_FALSE(shown(ui->soundOff));

  ASSERT_TRUE(click(slm()->MusicButton));
  EXPECT_EQ(e().prefs().getInt("MusicaON", 0), 1);
  EXPECT_FALSE(shown(ui->musicFuera));
  ASSERT_TRUE(click(slm()->MusicButton));
  EXPECT_EQ(e().prefs().getInt("MusicaON", 1), 0);
  EXPECT_TRUE(shown(ui->musicFuera));

  // The turn buttons ask for a quarter turn.
  UIManagerScript::giroDerecha = UIManagerScript::giroIzda = false;
  ui->RotacionDerecha();
  EXPECT_TRUE(UIManagerScript::giroDerecha);
}

// Every play scene titles its level with the part's title as part and level
// selection show it, and the level's number in its part.
TEST_F(PlayScene, EveryPartTitlesItsLevelsWithThePartsTitleAndTheNumberInThePart) {
  struct Row {
    int level;
    const char* title;
  };
  for (const Row& r : {Row{7, "EASY  LEVEL 7"}, Row{57, "HARD  LEVEL 7"}, Row{150, "MASTER  LEVEL 50"},
                       Row{151, "GENIUS  LEVEL 1"}, Row{223, "NUEVOS  LEVEL 23"}, Row{251, "MIX  LEVEL 1"},
                       Row{349, "MIXnew  LEVEL 49"}, Row{351, "MANIAC  LEVEL 1"}, Row{410, "BASIC  LEVEL 10"},
                       Row{451, "POOLS  LEVEL 1"}, Row{507, "POOLS 6x6  LEVEL 7"}}) {
    SCOPED_TRACE(r.level);
    writeLevel(r.level, openRow());
    open(r.level);
    const Leveltexto* title = e().findObjectOfType<Leveltexto>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(textOf(title->textoFront), r.title);
    EXPECT_EQ(textOf(title->textoSombra), r.title);
  }
}

// The sound switch silences every effect of the play scene. Off: neither the
// landing channel nor the filling pool is heard. On again: both are, and
// switching off while one rings cuts it.
TEST_F(PlayScene, SoundOffSilencesEveryEffectOfThePlayScene) {
  writeLevel(12, openRow());
  open(12);
  frames(10);
  ASSERT_TRUE(click(slm()->SoundButton));
  ASSERT_EQ(UIManagerScript::sonidoFuen, 0);
  ASSERT_NO_FATAL_FAILURE(carry(0, 40, 0, 0));
  ASSERT_GT(framesUntilComplete(600), 0) << "the channel never fed the pool";
  EXPECT_EQ(plays("Drop"), 0);

  ASSERT_TRUE(click(slm()->RestartButton));
  frames(2);
  ASSERT_TRUE(click(slm()->SoundButton));
  ASSERT_EQ(UIManagerScript::sonidoFuen, 1);
  ASSERT_NO_FATAL_FAILURE(carry(0, 40, 0, 0));
  int guard = 0;
  for (; plays("Drop") < 2 && guard < 600; ++guard) frames(1);
  ASSERT_EQ(plays("Drop"), 2) << "the landing and the pool's fill";
  NewAudioManager* nam = NewAudioManager::nam();
  ASSERT_NE(nam, nullptr);
  ASSERT_TRUE(nam->sfx->isPlaying());
  ASSERT_TRUE(click(slm()->SoundButton));
  EXPECT_FALSE(nam->sfx->isPlaying());
}

TEST_F(PlayScene, NextLoadsThePartsPlaySceneAndAMissingMenuSceneIsReportedNotFatal) {
  struct Case {
    int level;
    const char* scene;
  };
  for (const Case& k : {Case{272, "Levely5_6x6"}, Case{360, "Levely5_7x7"}, Case{410, "Levely5_basic"},
                        Case{520, "Levely5_6x6"}, Case{12, "Levely5"}}) {
    SCOPED_TRACE(k.level);
    writeLevel(k.level + 1, {{"BloqueFijo", 0, 0}});
    open(k.level);
    ASSERT_TRUE(UIManagerScript::doNextLevel(e()));
    frames(2);
    EXPECT_EQ(CJ::nivelActual, k.level + 1);
    EXPECT_EQ(e().sceneName(), k.scene);
    EXPECT_EQ(pieces().size(), 1u);
  }
  // This engine has no level selection: menu stays in the play scene.
  hud()->botonMenuDown();
  frames(1);
  EXPECT_EQ(e().sceneName(), "Levely5");
}

}  // namespace
}  // namespace fontanal::testing

namespace fontanal::testing {
namespace {

// The rotation hint stays clear of the board and of every control shown, on
// screens of every shape the game runs on, for each board size, and shows
// at a readable size.
TEST_F(PlayScene, TheTurnHintIsClearOfTheBoardAndTheControlsOnEveryScreen) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{800, 1000}, {768, 1024},  {720, 1280},  {1080, 2340}, {1080, 1920}, {1536, 2048},
                        {600, 800},  {480, 854},   {1000, 1000}, {1280, 720},  {1024, 768},  {1920, 1080},
                        {1366, 768}, {2560, 1080}, {800, 600},   {1280, 1024}, {854, 480},   {2340, 1080}};
  for (const int level : {1, 251, 351}) {  // 5x5, 6x6, 7x7
    writeLevel(level, openRow());
    const int cells = level == 1 ? 5 : level == 251 ? 6 : 7;
    for (const Size s : sizes) {
      SCOPED_TRACE(std::to_string(cells) + " cells at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      e().setScreenSize(s.w, s.h);
      open(level);
      frames(1);
      engine::GameObject* hint = cj()->helpRotate.get();
      ASSERT_TRUE(shown(hint));
      engine::ui::layout(e());
      const auto* rect = hint->getComponent<engine::ui::UiRect>();
      const engine::ui::Rect r = rect->screenRect();
      EXPECT_GT(rect->alpha, 0.0f) << "no room for the hint";
      // Shown at 0.6 of its size or more.
      EXPECT_GE(r.w, 0.6f * 300 * e().findObjectOfType<engine::ui::Canvas>()->scaleFactor() - 1);
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.xMax(), s.w);
      EXPECT_LE(r.yMax(), s.h);

      // The board on screen: its cells' outer edges, on the floor and at the
      // top of a piece standing on them.
      const float first = geometry::kLastCell - geometry::kCell * static_cast<float>(cells - 1);
      const float lo = first - geometry::kCell / 2, hi = geometry::kLastCell + geometry::kCell / 2;
      engine::ui::Rect board{1e9f, 1e9f, 0, 0};
      engine::Vec2 top(-1e9f);
      for (float x : {lo, hi})
        for (float z : {lo, hi})
          for (float y : {geometry::kCellSurfaceY, geometry::rootY(1)}) {
            const engine::Vec3 p = e().mainCamera()->worldToScreenPoint(engine::Vec3(x, y, z));
            board.x = std::min(board.x, p.x);
            board.y = std::min(board.y, p.y);
            top = glm::max(top, engine::Vec2(p.x, p.y));
          }
      board.w = top.x - board.x;
      board.h = top.y - board.y;
      EXPECT_TRUE(r.intersect(board).empty()) << "over the board";
      // Nor over anything else the heads-up display shows.
      for (engine::Transform* t : hint->transform()->parent()->children()) {
        engine::GameObject* c = t->gameObject();
        const auto* cr = c->getComponent<engine::ui::UiRect>();
        if (!cr || c == hint || !c->activeInHierarchy()) continue;
        // A holder whose contents are all hidden (the notice line) shows nothing.
        bool shows = c->getComponent<engine::ui::Image>() != nullptr;
        for (engine::Transform* k : t->children()) shows = shows || k->gameObject()->activeSelf();
        if (!shows) continue;
        EXPECT_TRUE(r.intersect(cr->screenRect()).empty()) << "over " << c->name();
      }
      if (HasFailure()) return;
    }
  }
}

// A play scene that nobody draws makes none of its textures: ground, stones,
// water. Proving levels headless starts that much faster.
TEST_F(PlayScene, AHeadlessPlaySceneMakesNoTexturePixels) {
  writeLevel(3, solvedRow());
  open(3);
  seconds(2.0f);
  int textured = 0;
  for (auto* r : e().findObjectsOfType<engine::MeshRenderer>())
    for (const auto& m : r->materials())
      if (m && m->mainTexture && m->mainTexture->width > 1) {
        ++textured;
        EXPECT_TRUE(m->mainTexture->deferredPending()) << m->mainTexture->name << " on " << r->gameObject()->name();
      }
  EXPECT_GT(textured, 10) << "the scene has its textured ground and pieces";
}

// The scene's manager answers to the board's operations by name as well as to
// its own: the authoring copy and clearing the board.
TEST_F(PlayScene, TheBoardOperationsAnswerByNameOnTheScenesManager) {
  writeLevel(3, solvedRow());
  open(3);
  const std::size_t built = pieces().size();
  ASSERT_GT(built, 0u);
  ASSERT_TRUE(slm()->callOperation("salvarEscena"));
  const auto copy = engine::files::readAll(dir() / "designer" / "Assets/Resources/gamesave3.bytes");
  ASSERT_TRUE(copy);
  const LevelFileRead r = readLevelFile(*copy);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.save->pieza.size(), built);
  ASSERT_TRUE(slm()->callOperation("doBorradoPiezas"));
  frames(1);
  EXPECT_TRUE(pieces().empty());
  EXPECT_TRUE(slm()->callOperation("doRestartLevel"));
  EXPECT_EQ(pieces().size(), built);
}

}  // namespace
}  // namespace fontanal::testing
