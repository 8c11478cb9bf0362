// The board builder and saver (LevelBoard, the board part of the play scene's
// SaveLoadManager) on real level files in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/board_plan.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/level_board.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/shared_values.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "support/temp_folder.h"

using namespace fontanal;
using namespace fontanal::engine;
namespace fs = std::filesystem;

namespace {

// A piece's configuration behaviour as the builder and saver see it; it
// remembers which template it came from and what it held at its start step.
class TestConfig : public Behaviour, public PieceConfiguration {
 public:
  // The object's own name cannot tell this, because a coloured clone is renamed to the name in its
  // board entry.
  std::string templateName;
  NameFamily fam = NameFamily::ControlPieza;
  PieceFlags f;
  int color = 0;
  // Stays empty until start() runs, so comparing it with expected flags also fails when the start
  // step never happened.
  std::optional<PieceFlags> flagsAtStart;
  // The value -1 means start() has not run, which keeps it apart from 0, the value for no colour.
  int colorAtStart = -1;

  NameFamily family() const override { return fam; }
  PieceFlags flags() const override { return f; }
  void setFlags(const PieceFlags& x) override { f = x; }
  void setColor(int c) override { color = c; }
  void start() override {
    flagsAtStart = f;
    colorAtStart = color;
  }
};

// The defaults let a case give only what it tests: {"Canal", 40} stands at x 40, y 3.95, z 0 with
// code "N". The name is optional so that an entry with a null name can be written.
struct Entry {
  std::optional<std::string> name;
  float x = 0, y = 3.95f, z = 0;
  std::optional<std::string> code = "N";
};

// The lists of a Save run in parallel, so index i in each one describes the same piece. The level
// stored inside is 7 whatever file name the board is written under. Without codes the fijo list
// stays empty and hasFijo is false.
Save board(const std::vector<Entry>& entries, bool withCodes = true) {
  Save s;
  s.level = 7;
  s.hasFijo = withCodes;
  for (const Entry& en : entries) {
    s.pieza.push_back(en.name);
    s.positionx.push_back(en.x);
    s.positiony.push_back(en.y);
    s.positionz.push_back(en.z);
    if (withCodes) s.fijo.push_back(en.code);
  }
  return s;
}

// Counts the entries of /proc/self/fd, which exists on Linux. The iterator's own descriptor can be
// among them, but it is there at each call, so two counts can still be compared.
int openFiles() {
  int n = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

// Gives each test an engine, a temporary folder for the data, designer and asset files, a set of
// small templates and a "Play" scene. A test writes board files, sets the shared values that
// choose between them, calls play() and then looks at pieces(), m and the static counters of
// ControladorJuego.
class SaveLoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared values are static and outlive a test, so they are reset both here and in
    // TearDown; otherwise a level or mode left by one test would steer the next.
    resetSharedValues();
    fs::create_directories(dir / "assets");
    e.storage().setUserDataDir(dir / "data");
    e.storage().setDesignerDir(dir / "designer");
    e.storage().setResourceRoots({dir / "assets"});

    // "CubFuenteG" is contained in "CubFuenteGC1", so the longer name is listed first; in the
    // other order the shorter one would take the longer one's entries.
    piece("CubFuenteGC1", NameFamily::ControlPiezaCubetaB);
    piece("CubFuenteG", NameFamily::ControlPiezaCubetaB);
    piece("CubaFuente", NameFamily::ControlPiezaCubetaB, /*fixedByTemplate=*/true);
    piece("CuFuente", NameFamily::ControlPiezaC);
    piece("Canal", NameFamily::ControlPieza);
    piece("Bloque1", NameFamily::ControlPiezaFuente);
    piece("PiedraFuente7", std::nullopt);
    order = {"CubFuenteGC1", "CubFuenteG", "CubaFuente", "CuFuente", "Canal", "Bloque1", "PiedraFuente7"};

    // The callback runs at each load and reads the order list at that moment, so a test can change
    // the list before play() and get a board with other templates. Each load also points m at the
    // new scene's builder.
    e.registerScene("Play", [this](Engine& en) {
      en.createObject("Controlador")->addComponent<ControladorJuego>();
      m = en.createObject("Manager")->addComponent<LevelBoard>();
      for (auto& n : order) m->templates.push_back(Template{n});
    });
  }
  void TearDown() override { resetSharedValues(); }

  // A piece template: a root tagged "Pieza" with a body collider and, unless
  // it has none, its configuration behaviour.
  void piece(const std::string& name, std::optional<NameFamily> family, bool fixedByTemplate = false) {
    // The lambda captures by value because it runs for each later clone, long after the arguments
    // of piece() are gone.
    e.registerTemplate(name, [=](Engine& en) {
      GameObject* root = en.createObject(name);
      root->setTag("Pieza");
      root->addComponent<BoxCollider>()->setSize(Vec3(1.9f, 0.76f, 1.9f));
      root->transform()->setLocalScale(Vec3(10));
      if (family) {
        auto* c = root->addComponent<TestConfig>();
        c->templateName = name;
        c->fam = *family;
        // This state belongs to the template and is set before any code from a board is applied,
        // so an entry with code "N" can still end up fixed.
        c->f.esPiezaFija = fixedByTemplate;
      }
      return root;
    });
  }

  // A failed ASSERT in a void helper leaves only the helper: the failure is recorded, but the
  // calling test goes on. The same holds for play().
  void writeFile(const fs::path& p, const Save& s) { ASSERT_TRUE(files::writeAtomic(p, writeLevelFile(s))); }
  void writeAsset(const std::string& name, const Save& s) {
    writeFile(dir / "assets" / (name + ".bytes"), s);
    e.storage().setResourceRoots({dir / "assets"});  // index again
  }
  // Loads the play scene and runs its first frame (the builder's start step).
  void play(int level) {
    // The level must be set before the load, because the builder's start step picks its file by
    // this number.
    ControladorJuego::nivelActual = level;
    ASSERT_TRUE(e.loadSceneNow("Play"));
    // Clones made during this frame have not started when play() returns; a test that checks their
    // start values runs one more frame.
    e.frame();
  }
  // Pieces already marked for destruction are left out, so a cleared board counts as empty even
  // before the engine removes the objects. The tests index the result in the order of the board's
  // entries.
  std::vector<GameObject*> pieces() const {
    std::vector<GameObject*> out;
    for (GameObject* g : e.findObjectsWithTag("Pieza"))
      if (!g->destroyRequested()) out.push_back(g);
    return out;
  }
  static TestConfig* config(GameObject* g) { return g->getComponent<TestConfig>(); }

  Engine e;
  fontanal::testing::TempFolder dir{"slm"};
  std::vector<std::string> order;
  // Belongs to the scene's "Manager" object. It is null before the first load and replaced by each
  // later one, so it must not be kept across play() calls.
  LevelBoard* m = nullptr;
};

TEST_F(SaveLoadManagerTest, TheFirstContainedTemplateInListOrderIsClonedWithNameAndColour) {
  struct Case {
    std::vector<std::string> order;
    std::string cloned;
  };
  const Case cases[] = {
      {{"CubFuenteGC1", "CubFuenteG"}, "CubFuenteGC1"},
      {{"CubFuenteG", "CubFuenteGC1"}, "CubFuenteG"},
      {{}, "CubFuenteGC1"},  // no list: the engine's registry order
  };
  // The name contains both "CubFuenteGC1" and "CubFuenteG", so the template that gets cloned shows
  // which one came first in the list. The ending "Col2" gives colour 2.
  writeAsset("gm4", board({{"CubFuenteGC1Col2", 20, 3.95f, 40}}));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cloned);
    order = k.order;
    play(4);
    auto ps = pieces();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(config(ps[0])->templateName, k.cloned);
    EXPECT_EQ(ps[0]->name(), "CubFuenteGC1Col2");
    EXPECT_EQ(ps[0]->transform()->position(), Vec3(20, 3.95f, 40));
    e.frame();  // the clone's start step
    EXPECT_EQ(config(ps[0])->colorAtStart, 2);
    EXPECT_EQ(ControladorJuego::requiredFuentes, 1);
  }
}

TEST_F(SaveLoadManagerTest, CodesAreSetBeforeTheStartStepAndUncolouredClonesKeepTheirName) {
  writeAsset("gm5",
             board({{"Canal", 0, 3.95f, 0, "Y"}, {"Bloque1(3)", 20, 3.95f, 0, "5"}, {"Canal", 40, 3.95f, 0, "A"}}));
  play(5);
  e.frame();
  auto ps = pieces();
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0]->name(), "Canal");
  EXPECT_EQ(ps[1]->name(), "Bloque1");  // no colour: the engine's name
  PieceFlags fixed;
  fixed.esPiezaFija = true;
  PieceFlags fixedTex3Plants = fixed;
  // Code "5" is expected to give a fixed piece with textures 3 and 4, while "A" gives texture 2 on
  // a piece that stays movable.
  fixedTex3Plants.esTextura3 = fixedTex3Plants.esTextura4 = true;
  PieceFlags movableTex2;
  movableTex2.esTextura2 = true;
  EXPECT_EQ(config(ps[0])->flagsAtStart, fixed);
  EXPECT_EQ(config(ps[1])->flagsAtStart, fixedTex3Plants);
  EXPECT_EQ(config(ps[2])->flagsAtStart, movableTex2);
}

// Three of the four entries are water targets. "CubaFuenteRota" has no template here, so it is
// counted but not built: the requirement is 3 and the pieces are two targets and the channel.
TEST_F(SaveLoadManagerTest, WaterTargetsCountWithOrWithoutATemplateAndOnlyTheStartSetsTheRequirement) {
  writeAsset("gm9", board({{"CubaFuenteRota"}, {"CubFuenteGCol1", 20}, {"CuFuenteCol3", 40}, {"Canal", 60}}));
  // Without the "CubaFuente" template the first target matches nothing.
  order = {"CubFuenteGC1", "CubFuenteG", "CuFuente", "Canal"};
  play(9);
  EXPECT_EQ(ControladorJuego::requiredFuentes, 3);
  EXPECT_EQ(pieces().size(), 3u);
  // Filling both targets on the board cannot complete the level.
  ControladorJuego::numFuentes = 2;
  // Gives the completion check plenty of frames to run; with 2 filled out of 3 required it must
  // stay false throughout.
  e.runFrames(120);
  EXPECT_FALSE(ControladorJuego::misionComplete);

  // A restart clears and builds again: counted again, requirement kept.
  m->doBorradoPiezas();
  e.frame();
  EXPECT_TRUE(pieces().empty());
  EXPECT_TRUE(m->doCargarEscena());
  // The builder's counter runs on over both builds, 3 + 3 = 6. The requirement was taken from the
  // first build, so it stays at 3 and a restarted level can still be completed.
  EXPECT_EQ(m->contadorFuentes, 6);
  EXPECT_EQ(ControladorJuego::requiredFuentes, 3);
  EXPECT_EQ(pieces().size(), 3u);
}

// The two files differ only in x, so the position of the single piece tells which one was read.
// The designer's copy is wanted when design mode or authoring is on, and the same rule holds for
// solution files.
TEST_F(SaveLoadManagerTest, DesignerCopiesAreReadFirstInDesignModeAndThePackagedFileOtherwise) {
  struct Case {
    const char* what;
    int designMode;
    bool authoring;
    PlatformId platform;
    bool designerCopy;
    bool solution;
    float expectX;  // designer boards stand at -20, packaged ones at 40
  };
  const Case cases[] = {
      {"design mode, copy present", 1, false, PlatformId::Other, true, false, -20},
      {"design mode, copy missing", 1, false, PlatformId::Other, false, false, 40},
      {"play mode ignores the copy", 0, false, PlatformId::Other, true, false, 40},
      {"authoring desktop", 0, true, PlatformId::Other, true, false, -20},
      {"solution, design mode", 1, false, PlatformId::Other, true, true, -20},
      {"solution, play mode", 0, false, PlatformId::Other, true, true, 40},
      {"android copy in the data folder", 1, false, PlatformId::Android, true, false, -20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Copies from the case before would otherwise still be found, and the missing-copy case would
    // then read one.
    fs::remove_all(dir / "data");
    fs::remove_all(dir / "designer");
    // On Android the designer's copies are looked for in the user data folder, elsewhere in the
    // designer folder.
    const fs::path folder = k.platform == PlatformId::Android ? dir / "data" : dir / "designer";
    if (k.designerCopy) {
      // Level boards use the prefix "gm" and solution boards "so", giving gm12.bytes or
      // so12.bytes.
      writeFile(folder / (std::string(k.solution ? "so" : "gm") + "12.bytes"), board({{"Canal", -20}}));
    }
    writeAsset(k.solution ? "so12" : "gm12", board({{"Canal", 40}}));
    shared::UIManagerSelScript0::var_design = k.designMode;
    shared::UIManagerSelScript::var_solucion = k.solution ? 1 : 0;
    e.storage().authoring = k.authoring;
    e.storage().platform = k.platform;
    play(12);
    auto ps = pieces();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0]->transform()->position().x, k.expectX);
    // The next case may need the other prefix, so the packaged file goes too; a leftover gm12
    // could hide a solution read from the wrong name.
    fs::remove_all(dir / "assets");
    fs::create_directories(dir / "assets");
  }
}

// Level 0 does not follow the usual naming: the board comes from "gm" without a number and the
// solution from "so1". The files gm0 and so0 are decoys at x 99, so a name built straight from the
// number would show in the position.
TEST_F(SaveLoadManagerTest, LevelZeroReadsGmAndSo1) {
  writeAsset("gm", board({{"Canal", 0}}));
  writeAsset("gm0", board({{"Canal", 99}}));
  writeAsset("so1", board({{"Canal", 20}}));
  writeAsset("so0", board({{"Canal", 99}}));
  play(0);
  ASSERT_EQ(pieces().size(), 1u);
  EXPECT_EQ(pieces()[0]->transform()->position().x, 0);
  shared::UIManagerSelScript::var_solucion = 1;
  play(0);
  ASSERT_EQ(pieces().size(), 1u);
  EXPECT_EQ(pieces()[0]->transform()->position().x, 20);
}

TEST_F(SaveLoadManagerTest, CollectRightAfterTheBuildGivesEveryPieceWithTheCodeItsFlagsGive) {
  writeAsset("gm30", board({
                         {"Canal", 0, 3.95f, 0, "A"},
                         {"Canal", 20, 3.95f, 0, "Y"},
                         {"Bloque1", 40, 11.95f, 0, "5"},
                         {"CubaFuenteCol1", 60, 3.95f, 0, "N"},   // fixed by its template
                         {"PiedraFuente7", -20, 3.95f, 20, "Y"},  // no configuration
                         {"CuFuenteCol2", 0, 3.95f, 20, "4"},
                     }));
  ControladorJuego::nivelActual = 30;
  ASSERT_TRUE(e.loadSceneNow("Play"));
  e.frame();
  // Same frame as the build: nothing has started yet.
  const Save got = m->collect();
  // The file itself says level 7, so 30 shows that collect() reports the level being played.
  EXPECT_EQ(got.level, 30);
  EXPECT_EQ(m->respawns.size(), 6u);
  ASSERT_EQ(got.pieza.size(), 6u);
  const std::vector<std::optional<std::string>> names{"Canal",          "Canal",         "Bloque1",
                                                      "CubaFuenteCol1", "PiedraFuente7", "CuFuenteCol2"};
  EXPECT_EQ(got.pieza, names);
  // A movable channel keeps its texture and stays movable ("A"); the pool
  // writes its template's fixed state; the stone piece has no code to give.
  const std::vector<std::optional<std::string>> codes{"A", "Y", "5", "Y", "N", "4"};
  EXPECT_EQ(got.fijo, codes);
  EXPECT_EQ(got.positionx, (std::vector<float>{0, 20, 40, 60, -20, 0}));
  EXPECT_EQ(got.positiony, (std::vector<float>{3.95f, 3.95f, 11.95f, 3.95f, 3.95f, 3.95f}));
  EXPECT_EQ(got.positionz, (std::vector<float>{0, 0, 0, 0, 20, 20}));

  // Cleared this frame, the pieces are no longer collected.
  m->doBorradoPiezas();
  // No frame runs between the clearing and this call, so collect() has to leave out pieces that
  // are marked but may still exist.
  EXPECT_TRUE(m->collect().pieza.empty());
}

// Takes the board through a whole cycle: save a snapshot to gs0.bytes, clear, and build again from
// that file. Position, name, colour and flags must all come back, including a move made after the
// level was loaded.
TEST_F(SaveLoadManagerTest, TheBoardSnapshotBringsEveryPieceBackWithItsFlags) {
  writeAsset("gm31", board({{"Canal", 0, 3.95f, 0, "A"}, {"Canal", 20, 3.95f, 0, "3"}, {"CuFuenteCol4", 40}}));
  play(31);
  e.frame();
  // Noted before the snapshot is taken, to be compared with what the rebuilt clones hold at their
  // own start step.
  std::vector<PieceFlags> before;
  for (GameObject* g : pieces()) before.push_back(config(g)->f);
  // The player moves a piece before looking at the solution.
  pieces()[0]->transform()->setPosition(Vec3(-20, 11.95f, 40));

  ASSERT_TRUE(m->doSalvarTablero()) << m->lastError;
  EXPECT_TRUE(files::exists(dir / "designer" / "gs0.bytes"));
  m->doBorradoPiezas();
  e.frame();
  ASSERT_TRUE(pieces().empty());
  ASSERT_TRUE(m->doCargarTablero());
  e.frame();
  auto ps = pieces();
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0]->transform()->position(), Vec3(-20, 11.95f, 40));
  EXPECT_EQ(ps[2]->name(), "CuFuenteCol4");
  EXPECT_EQ(config(ps[2])->colorAtStart, 4);
  for (std::size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(config(ps[i])->flagsAtStart, before[i]) << i;
}

TEST_F(SaveLoadManagerTest, ABoardFileThatCannotBeReadNeverCountsAsCompleted) {
  const std::vector<std::uint8_t> garbage{0, 1, 0, 0, 0, 0xff, 0xff};
  struct Case {
    const char* what;
    bool designMode;
    std::optional<std::vector<std::uint8_t>> packaged;  // none: missing
    std::optional<std::vector<std::uint8_t>> designer;
    bool completes;
  };
  // A valid file with no entries, which sets "read, but nothing to fill" apart from "could not be
  // read".
  const auto empty = writeLevelFile(board({}));
  const Case cases[] = {
      {"packaged file missing", false, std::nullopt, std::nullopt, false},
      {"packaged file unreadable", false, garbage, std::nullopt, false},
      {"designer copy unreadable", true, empty, garbage, false},
      // Nothing to fill is no level: it must not complete and raise the progress.
      {"readable file without targets", false, empty, std::nullopt, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(dir / "designer");
    fs::remove(dir / "assets" / "gm40.bytes");
    if (k.packaged) {
      ASSERT_TRUE(files::writeAtomic(dir / "assets" / "gm40.bytes", *k.packaged));
    }
    if (k.designer) {
      ASSERT_TRUE(files::writeAtomic(dir / "designer" / "gm40.bytes", *k.designer));
    }
    e.storage().setResourceRoots({dir / "assets"});
    shared::UIManagerSelScript0::var_design = k.designMode ? 1 : 0;
    // Counted after the case's files are written and just before the load, so a difference can
    // come only from play().
    const int fdsBefore = openFiles();
    play(40);
    EXPECT_EQ(openFiles(), fdsBefore);  // no file left open on the failure path
    EXPECT_TRUE(pieces().empty());
    // Required and filled are both zero here, so a bare comparison of the two would already match.
    // The frames that follow show that completion needs more than equal counts.
    EXPECT_EQ(ControladorJuego::requiredFuentes, 0);
    e.runFrames(120);
    EXPECT_EQ(ControladorJuego::misionComplete, k.completes);
  }
  // The unreadable copy can be replaced at once and then builds.
  ASSERT_TRUE(files::writeAtomic(dir / "designer" / "gm40.bytes", writeLevelFile(board({{"CubFuenteG1Col1"}}))));
  shared::UIManagerSelScript0::var_design = 1;
  play(40);
  EXPECT_EQ(pieces().size(), 1u);
  EXPECT_TRUE(ControladorJuego::nivelLeido);
}

// The bad entry is second of four, and the good ones behind it must not be built either. That
// differs from a name that matches no template, which is passed over while the build goes on.
TEST_F(SaveLoadManagerTest, AnEntryWithoutANameOrARealPositionEndsTheBuildKeepingWhatWasBuilt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Entry bad;
    bool shortLists;
  };
  const Case cases[] = {
      {"NaN x", {"Canal", nan, 3.95f, 0}, false},
      {"infinite y", {"Canal", 20, inf, 0}, false},
      {"minus infinite z", {"Canal", 20, 3.95f, -inf}, false},
      {"null name", {std::nullopt, 20, 3.95f, 0}, false},
      {"no position", {"Canal", 20, 3.95f, 0}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Save s = board({{"CuFuenteCol1", 0}, k.bad, {"CuFuenteCol2", 40}, {"Canal", 60}});
    // The names and codes keep four entries while the positions are cut to one, so index 1 has a
    // name but no position.
    if (k.shortLists) {
      s.positionx.resize(1);
      s.positiony.resize(1);
      s.positionz.resize(1);
    }
    writeAsset("gm41", s);
    play(41);
    auto ps = pieces();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0]->transform()->position(), Vec3(0, 3.95f, 0));
    // Targets past the stop are not counted either.
    EXPECT_EQ(ControladorJuego::requiredFuentes, 1);
    // A build that stopped early still counts as a level that was read, unlike a file that could
    // not be parsed.
    EXPECT_TRUE(ControladorJuego::nivelLeido);
  }
}

TEST_F(SaveLoadManagerTest, AuthoringCopiesGoUnderAssetsResourcesAndReplaceTheOldOnes) {
  // They land under the designer's folder, whatever folder the game runs in.
  const fs::path work = fs::current_path();
  fs::create_directories(dir / "elsewhere");
  // The working folder is changed for the whole process, so a relative save path would land in
  // "elsewhere"; it is put back before the results are checked.
  fs::current_path(dir / "elsewhere");
  writeAsset("gm77", board({{"Canal", 0}, {"CuFuenteCol3", 20, 3.95f, 0, "4"}}));
  play(77);
  ASSERT_TRUE(m->callOperation("salvarEscena"));
  ASSERT_TRUE(m->callOperation("salvarEscenaSolucion"));
  // Only the level is saved again after this move. The level file must therefore show x -40, while
  // the solution file keeps the earlier 0.
  pieces()[0]->transform()->setPosition(Vec3(-40, 3.95f, 0));
  m->salvarEscena();
  fs::current_path(work);

  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "Assets"));
  // The authoring copy of a level is called gamesave77, not gm77 as in play, while the solution
  // keeps its "so" prefix.
  auto level = files::readAll(dir / "designer" / "Assets/Resources/gamesave77.bytes");
  auto solution = files::readAll(dir / "designer" / "Assets/Resources/so77.bytes");
  ASSERT_TRUE(level && solution);
  auto l = readLevelFile(*level);
  auto so = readLevelFile(*solution);
  ASSERT_TRUE(l && so);
  EXPECT_EQ(l.save->level, 77);
  EXPECT_EQ(l.save->positionx, (std::vector<float>{-40, 20}));
  EXPECT_EQ(so.save->positionx, (std::vector<float>{0, 20}));
  EXPECT_EQ(so.save->fijo, (std::vector<std::optional<std::string>>{"N", "4"}));
}

// A shipped level planned without an engine, then built: the builder places
// exactly the plan. Some of its names match none of this fixture's templates
// (the fixed blocks) and build nothing, so both paths of the plan are seen.
TEST_F(SaveLoadManagerTest, AShippedLevelIsBuiltAsItsPlanSays) {
  const fs::path shipped = fs::path(FONTANAL_SOURCE_DIR) / "assets" / "levels";
  const auto bytes = files::readAll(shipped / "gm351.bytes");
  ASSERT_TRUE(bytes);
  const LevelFileRead r = readLevelFile(*bytes);
  ASSERT_TRUE(r) << r.error;
  // The plan gets the same template order as the scene; with another order the two could choose
  // different templates for one name.
  const BoardPlan plan = planBoard(*r.save, order);

  // The level's facts, as the generator wrote them beside it.
  const auto catalogue = files::readText(shipped / "catalogue.json");
  ASSERT_TRUE(catalogue);
  // Stays -1 if the catalogue has no entry for level 351, so the comparison below fails instead of
  // passing unnoticed.
  int targets = -1;
  const nlohmann::json facts = nlohmann::json::parse(*catalogue);
  for (const auto& l : facts["levels"])
    if (l["level"] == 351) targets = l["targets"];
  EXPECT_EQ(plan.waterTargets, targets);
  EXPECT_EQ(plan.refusedStack + plan.refusedBoard, 0);
  ASSERT_FALSE(plan.pieces.empty());
  EXPECT_LT(plan.pieces.size(), r.save->pieza.size());
  // Every planned piece stands on a cell centre of the 7x7 board, at a root.
  for (const PlannedPiece& p : plan.pieces) {
    SCOPED_TRACE(p.name);
    // Turns a position into a cell number: the first cell's centre gives 0 and each step of kCell
    // adds 1, so seven cells run from 0 to 6.
    const float col = (p.position.x - geometry::kFirstCell7) / geometry::kCell;
    const float row = (p.position.z - geometry::kFirstCell7) / geometry::kCell;
    const float level = (p.position.y - geometry::kGroundRootY) / geometry::kLevel;
    for (float v : {col, row, level}) {
      EXPECT_NEAR(v, std::round(v), 1e-4f);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 6.0f);
    }
    // The entry field is the piece's index in the file's lists, which are longer than the plan
    // because unmatched names are skipped.
    EXPECT_EQ(*r.save->pieza[p.entry], p.name);
  }

  ASSERT_TRUE(files::writeAtomic(dir / "assets" / "gm351.bytes", *bytes));
  e.storage().setResourceRoots({dir / "assets"});
  play(351);
  const auto ps = pieces();
  // The loop below pairs clone i with planned piece i, so the counts must agree before anything is
  // indexed.
  ASSERT_EQ(ps.size(), plan.pieces.size());
  EXPECT_EQ(ControladorJuego::requiredFuentes, plan.waterTargets);
  e.frame();  // the clones' start steps
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const PlannedPiece& p = plan.pieces[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(ps[i]->transform()->position(), p.position);
    const TestConfig* c = config(ps[i]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->templateName, p.templateName);
    EXPECT_EQ(c->colorAtStart, p.colour);
    // An uncoloured clone keeps the engine's name, which need not equal the entry's, so the name
    // is checked for coloured pieces alone.
    if (p.colour != 0) {
      EXPECT_EQ(ps[i]->name(), p.name);
    }
    // A code is expected to take effect only if the clone's configuration is of the family the
    // plan names; with "N" or another family the flags stay at their defaults.
    const PieceFlags expected =
        p.code != "N" && c->fam == p.family ? applyCode(p.family, p.code, PieceFlags{}) : PieceFlags{};
    EXPECT_EQ(c->flagsAtStart, expected);
  }
  // Collected back, the board is the planned entries, in order.
  const Save back = m->collect();
  ASSERT_EQ(back.pieza.size(), plan.pieces.size());
  // Collected index i is looked up through the plan, not used directly: if entry 1 built nothing,
  // collected piece 1 may be entry 2 of the file.
  for (std::size_t i = 0; i < back.pieza.size(); ++i)
    EXPECT_EQ(back.positionx[i], r.save->positionx[plan.pieces[i].entry]);
}

}  // namespace
