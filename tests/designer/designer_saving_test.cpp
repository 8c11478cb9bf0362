// What the designer writes, side by side with the board saver; failed saves;
// the older authoring loader.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "designer/save_load_manager_design.h"
#include "designer/ui_manager_script1.h"
#include "designer/ui_manager_script2.h"
#include "designer_fixture.h"
#include "engine/files.h"
#include "engine/ui/text.h"
#include "pieces/control_pieza.h"

namespace fontanal::testing {

namespace {

// One case: a template, the flags to switch on, and the code expected from each of the two savers.
// Flags are pointers to members, so the loop can set them without knowing their names.
struct Row {
  const char* tmpl;
  std::vector<bool PieceFlags::*> flags;
  const char* designer;  // the designer's code (rule by the behaviour carried)
  const char* board;     // the board saver's code (rule by the name family)
};

}  // namespace

// Pieces placed with the toggles on; the designer's record against the board
// saver's code for the same piece.
TEST_F(DesignerTest, DesignerCodesSideBySideWithTheBoardSaver) {
  openDesigner(57);
  using P = PieceFlags;
  // The savers part where a name's family does not lead to the behaviour that holds the flags:
  // LadrilloLateral1 with esTextura3 is "3" for the designer and "N" for the board saver.
  const std::vector<Row> rows = {
      {"CanalRecto13", {&P::esTextura3}, "B", "B"},
      {"CanalRecto13", {&P::esTextura2, &P::esTextura4}, "A", "A"},
      {"CanalRecto13", {&P::esPiezaFija, &P::esTextura2, &P::esTextura4}, "4", "4"},
      {"CanalRecto13", {&P::esPiezaFija, &P::esTextura7}, "C", "C"},
      {"PiedraFuente5", {&P::esPiezaFija, &P::esTextura2, &P::esTextura6}, "8", "8"},
      {"PiedraFuente5", {&P::esTextura2, &P::esTextura6}, "N", "N"},
      {"BloqueFijo", {&P::esTextura7, &P::esTextura4}, "D", "N"},
      {"LadrilloLateral1", {&P::esTextura3}, "3", "N"},
      {"Hierba1_1Azul", {&P::esTextura5}, "6", "N"},
      {"Hierba1_1Azul", {&P::esPiezaFija, &P::esTextura5, &P::esTextura4}, "7", "7"},
      {"CubFuenteG1Col1", {&P::esPiezaFija}, "Y", "Y"},
      {"CuFuenteT3Col2", {&P::esTextura4}, "4", "4"},
      {"CuFuenteT3Col2", {&P::esPiezaFija}, "Y", "Y"},
  };
  for (const Row& r : rows) {
    // Clears the board, and the frame lets the destruction take effect, so that the record below
    // holds exactly the one new piece and codeAt(0) is its code.
    for (GameObject* go : e().findObjectsWithTag("Pieza")) e().destroy(go);
    frames(1);
    GameObject* g = e().instantiate(r.tmpl, Vec3(0, geometry::kGroundRootY, 0));
    ASSERT_NE(g, nullptr) << r.tmpl;
    NameFamily carried;
    PieceConfiguration* c = UIManagerScriptDesign::designerBehaviour(*g, &carried);
    ASSERT_NE(c, nullptr) << r.tmpl;
    // Flags are copied out, changed and written back as a whole, so whatever the template already
    // had switched on stays on beside the row's flags.
    PieceFlags f = c->flags();
    for (auto m : r.flags) f.*m = true;
    c->setFlags(f);
    const Save s = d()->designerRecord();
    ASSERT_EQ(s.pieza.size(), 1u);
    EXPECT_EQ(s.codeAt(0), r.designer) << r.tmpl;
    const NameFamily family = nameFamilyOf(g->name());
    // The board saver's side looks the behaviour up by family name. It may find none, and then the
    // code is worked out from default flags.
    const PieceConfiguration* byName = SaveLoadManager::configurationOf(*g, family);
    EXPECT_EQ(boardCodeFor(family, byName ? byName->flags() : PieceFlags{}), r.board) << r.tmpl;
  }

  // A piece carrying both a pool's and a channel's behaviour is coded by the channel rule.
  for (GameObject* go : e().findObjectsWithTag("Pieza")) e().destroy(go);
  frames(1);
  GameObject* both = e().instantiate("CubFuenteG1Col1", Vec3(0, geometry::kGroundRootY, 0));
  // The flag is set on the added channel behaviour alone. The answer "B" is what CanalRecto13 gets
  // for esTextura3 in the first row, which shows that the pool's own behaviour did not decide it.
  auto* extra = both->addComponent<ControlPieza>();
  extra->esTextura3 = true;
  EXPECT_EQ(d()->designerRecord().codeAt(0), "B");
}

TEST_F(DesignerTest, SavesGoByPlatformThroughTheSharedPathFunctions) {
  openDesigner(57);
  d()->IncluirPieza("CanalCruz");
  // The platform is changed on the running game, so each save has to look it up anew rather than
  // keep what was set at start.
  e().storage().platform = PlatformId::Android;
  d()->salvarEscena();
  d()->salvarSolucion();
  EXPECT_TRUE(files::exists(dir() / "data" / "gm57.bytes"));
  EXPECT_TRUE(files::exists(dir() / "data" / "so57.bytes"));
  EXPECT_TRUE(d()->checkSalvar);
  e().storage().platform = PlatformId::IPhone;  // the level goes to the designer's folder, the solution stays
  EXPECT_TRUE(d()->doSalvar(false));
  EXPECT_TRUE(files::exists(dir() / "designer" / "gm57.bytes"));
  // Also shows that the Android solution save above went to the data folder alone.
  EXPECT_FALSE(files::exists(dir() / "designer" / "so57.bytes"));
}

// A save that cannot be written changes nothing, shows nothing and says why
// on standard error.
TEST_F(DesignerTest, AFailedSaveLeavesTheOldFileAndTheBoard) {
  openDesigner(57);
  d()->IncluirPieza("CanalCruz");
  frames(1);
  // This good save provides the reference: its bytes are compared later and its length becomes the
  // size limit.
  ASSERT_TRUE(d()->doSalvar(false));
  const auto old = files::readAll(dir() / "designer" / "gm57.bytes");
  ASSERT_TRUE(old);
  // Four more pieces make the next level file longer than the old one, which the size limit below
  // depends on.
  for (const char* n : {"CanalRecto13", "CanalGiro12", "BloqueFijo", "PiedraFuente5"}) d()->IncluirPieza(n);
  frames(1);
  const Save before = d()->designerRecord();
  const std::size_t objects = e().objectCount();

  // The file cannot grow past the old one: the new, longer file fails to write.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
  // The old limits are kept so they can be put back.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Lowers the soft limit alone. An unprivileged process may raise that again up to the hard
  // limit, but could not undo a lowered hard limit. The limit covers every file the process
  // writes, a temporary one included.
  small.rlim_cur = old->size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ::testing::internal::CaptureStderr();
  // The tap runs both of its frames before returning, so the whole save happens while standard
  // error is captured and the limit is in force.
  tap("boton_salvarEscena");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Restored before the checks, so a failing one cannot leave the small limit to later tests.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_NE(err.find("could not save"), std::string::npos) << err;
  EXPECT_FALSE(d()->lastError.empty());
  EXPECT_EQ(files::readAll(dir() / "designer" / "gm57.bytes"), old) << "the old file is intact";
  // The level file must be the sole entry, so a partly written file under any other name fails
  // here.
  for (const auto& entry : std::filesystem::directory_iterator(dir() / "designer"))
    EXPECT_EQ(entry.path().filename(), "gm57.bytes") << "a temporary file was left";
  // The failed save may not add or remove engine objects, and the pieces must still match the
  // record taken before it.
  EXPECT_EQ(e().objectCount(), objects);
  EXPECT_EQ(d()->designerRecord().pieza, before.pieza);

  // A designer folder that cannot be made.
  ASSERT_TRUE(files::writeAtomic(dir() / "afile", std::string_view("x")));
  // "afile" is a regular file, so no folder can be created beneath it, whatever rights the test
  // runs with.
  e().storage().setDesignerDir(dir() / "afile" / "levels");
  ::testing::internal::CaptureStderr();
  tap("boton_salvarSolucion");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not save"), std::string::npos);
  EXPECT_EQ(d()->designerRecord().pieza, before.pieza);
  // The maker is told, with the file's name.
  ASSERT_TRUE(d()->mensaje->activeSelf());
  const std::string shown = d()->mensaje->getComponentInChildren<ui::Text>()->text;
  // rfind with position 0 tries a match at the start only, so this is a test for a prefix.
  EXPECT_EQ(shown.rfind("NOT SAVED", 0), 0u) << shown;
  EXPECT_NE(shown.find("so57.bytes"), std::string::npos) << shown;
  EXPECT_TRUE(d()->mensajeFallo);
}

// A good save names the file it wrote and where; the message says which.
TEST_F(DesignerTest, ASaveShowsTheFileItWrote) {
  openDesigner(57);
  d()->IncluirPieza("CanalCruz");
  frames(1);
  EXPECT_FALSE(d()->mensaje->activeSelf()) << "nothing before a save";
  struct Row {
    const char* button;
    const char* file;
    const char* what;
  };
  // Both saves run in one session, so the second has to replace the text the first left in the
  // message.
  for (Row r : {Row{"boton_salvarEscena", "gm57.bytes", "Level 57"},
                Row{"boton_salvarSolucion", "so57.bytes", "Solution 57"}}) {
    SCOPED_TRACE(r.button);
    tap(r.button);
    ASSERT_TRUE(files::exists(dir() / "designer" / r.file));
    ASSERT_TRUE(d()->mensaje->activeSelf());
    const std::string shown = d()->mensaje->getComponentInChildren<ui::Text>()->text;
    // For the first row the message must begin "Level 57 saved as gm57.bytes"; the folder may
    // follow anywhere after that.
    EXPECT_EQ(shown.rfind(std::string(r.what) + " saved as " + r.file, 0), 0u) << shown;
    EXPECT_NE(shown.find((dir() / "designer").string()), std::string::npos) << shown;
    EXPECT_FALSE(d()->mensajeFallo);
  }
}

// Tests of the older loaders, which read boards from named assets. A test writes its asset first
// and opens the scene afterwards, because the board is loaded as the scene starts.
class OlderLoaderTest : public DesignerTest {
 protected:
  // Pieces stand in a row 20 apart from x = -20, so five of them lie at -20, 0, 20, 40 and 60 and
  // no two share a place. The level inside the save is 57 whatever the asset is called.
  void writeAsset(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pieces) {
    Save s;
    s.level = 57;
    float x = -20;
    for (const auto& [n, code] : pieces) {
      place(s, n, x, 0, 0, code);
      x += 20;
    }
    game().writeAsset(name, s);
  }
  // Runs `f` with the working folder at the temporary folder.
  template <class F>
  void inTempFolder(F f) {
    // The older savers write to a path relative to the working folder. That folder belongs to the
    // whole process, so it is put back once f returns; f has to return normally for that.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir());
    f();
    std::filesystem::current_path(cwd);
  }
};

TEST_F(OlderLoaderTest, LoadsCountsAfterTheResetAndWritesAuthoringCopies) {
  writeAsset("gamesave57", {{"CubaFuente3Col1", "N"},
                            {"CubFuenteGNinguna", "N"},
                            {"CanalRecto13", "Y"},
                            {"BloqueFijo", "Y"},
                            {"LadrilloLateral1", "Y"}});
  openDesigner(57, "Levely5z");
  auto* loader = e().findObjectOfType<SaveLoadManagerDesign>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->checkCargar);
  // Two names in the asset contain "Fuente", and both are counted although CubFuenteGNinguna
  // builds no piece.
  EXPECT_EQ(loader->contadorFuentes, 2);
  EXPECT_EQ(shared::ControladorJuego::requiredFuentes, 2) << "the completion controller's reset came after";
  GameObject* channel = e().find("CanalRecto13");
  ASSERT_NE(channel, nullptr);
  // The asset gave this piece "Y", which the loader turns into the fixed flag.
  EXPECT_TRUE(config(channel, NameFamily::ControlPieza)->flags().esPiezaFija);
  EXPECT_TRUE(config(e().find("BloqueFijo"), NameFamily::ControlFijo)->flags().esPiezaFija);
  EXPECT_FALSE(config(e().find("LadrilloLateral1"), NameFamily::cambiaMascara)->flags().esPiezaFija)
      << "only ControlPieza and ControlFijo take the code";

  inTempFolder([&] {
    loader->salvarEscena();
    loader->salvarEscenaSolucion();
  });
  // The saver's own relative path starts with "designer", so the copy ends up below the temporary
  // folder.
  const auto copy = files::readAll(dir() / "designer" / "Assets" / "Resources" / "gamesave57.bytes");
  ASSERT_TRUE(copy);
  EXPECT_TRUE(files::exists(dir() / "designer" / "Assets" / "Resources" / "solu57.bytes"));
  const Save s = *readLevelFile(*copy).save;
  // Keyed by name, which works because the asset repeats none; duplicates would collapse into one
  // entry. A name that is absent reads as an empty code and fails its check.
  std::map<std::string, std::string> codes;
  for (std::size_t i = 0; i < s.pieza.size(); ++i) codes[*s.pieza[i]] = s.codeAt(i);
  EXPECT_EQ(codes.size(), 4u);  // the unmatched name built nothing
  EXPECT_EQ(codes["CanalRecto13"], "N") << "a fixed channel comes back as N";
  EXPECT_EQ(codes["BloqueFijo"], "Y");
  EXPECT_EQ(codes["CubaFuente3Col1"], "N");
}

TEST_F(OlderLoaderTest, SolutionAndMissingBoards) {
  writeAsset("solu57", {{"CubFuenteG1Col1", "N"}});
  // Selects the "solu" asset instead of "gamesave", and has to be set before the scene opens.
  shared::UIManagerSelScript::var_solucion = 1;
  openDesigner(57, "Levely5z");
  EXPECT_EQ(shared::ControladorJuego::requiredFuentes, 1);
  EXPECT_NE(e().find("CubFuenteG1Col1"), nullptr);
  // Back to the ordinary board. The count of 1 left by the solution must drop to 0 even though
  // there is no board to count from, and the solution's piece must be gone.
  shared::UIManagerSelScript::var_solucion = 0;
  openDesigner(58, "Levely5z");  // no "gamesave58"
  EXPECT_EQ(shared::ControladorJuego::requiredFuentes, 0);
  EXPECT_TRUE(e().findObjectsWithTag("Pieza").empty());
}

TEST_F(OlderLoaderTest, UIManagerScript1LoadsWithoutCodesAndSavesNone) {
  // Both pieces carry "Y", so a loader that did apply the codes would show up as a fixed channel.
  writeAsset("gamesave57", {{"CanalRecto13", "Y"}, {"BloqueFijo", "Y"}});
  // Set directly, since this test loads its own scene and does not go through openDesigner().
  shared::ControladorJuego::nivelActual = 57;
  e().registerScene("Older1", [](Engine& en) {
    auto* s = en.createObject("UIManagerScript1")->addComponent<UIManagerScript1>();
    // The component gets its templates while the scene is being built, ahead of the frame after
    // which the board is checked.
    for (const std::string& n : content::pieceTemplateNames(en)) s->templates.push_back(Template{n});
  });
  ASSERT_TRUE(e().loadSceneNow("Older1"));
  frames(1);
  GameObject* channel = e().find("CanalRecto13");
  ASSERT_NE(channel, nullptr);
  EXPECT_FALSE(config(channel, NameFamily::ControlPieza)->flags().esPiezaFija) << "codes are ignored";
  inTempFolder([&] { e().findObjectOfType<UIManagerScript1>()->salvarEscena(); });
  const auto copy = files::readAll(dir() / "designer" / "Assets" / "Resources" / "gamesave57.bytes");
  ASSERT_TRUE(copy);
  const Save s = *readLevelFile(*copy).save;
  EXPECT_EQ(s.pieza.size(), 2u);
  // No codes are stored at all, so codeAt(0) falls back to "N".
  EXPECT_TRUE(s.fijo.empty());
  EXPECT_EQ(s.codeAt(0), "N");
}

TEST_F(OlderLoaderTest, UIManagerScript2ClonesTheLevelsTemplate) {
  // Level 0 and level 2 must pick the same entry, and 9 lies past the three in the list.
  for (int level : {0, 2, 9}) {
    shared::ControladorJuego::nivelActual = level;
    e().registerScene("Older2", [](Engine& en) {
      auto* s = en.createObject("UIManagerScript2")->addComponent<UIManagerScript2>();
      s->niveles = {Template{"BloqueFijo"}, Template{"CanalCruz"}, Template{"PiedraFuente5"}};
    });
    ASSERT_TRUE(e().loadSceneNow("Older2"));
    // Looked up without running a frame, so the clone must exist once loadSceneNow() returns. Each
    // load also has to clear the previous pass's piece, or the counts of one and none would be
    // wrong.
    const auto pieces = e().findObjectsWithTag("Pieza");
    if (level == 9) {
      EXPECT_TRUE(pieces.empty()) << "a level past the list clones nothing";
      continue;
    }
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->name(), "CanalCruz") << level;  // index 1 both for level 0 and level 2
  }
}

}  // namespace fontanal::testing
