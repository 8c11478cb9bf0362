// Saves a player can trust: what one action changes is committed together,
// stored numbers are read into their ranges, a read error is not damage, a
// damaged file is told about once, one game at a time saves into a folder,
// and the developer's reset is a developer's only.
#include <climits>

#include "engine/ui/slider.h"
#include "frontend/menu_fixture.h"
#include "frontend/select_level1.h"
#include "frontend/ui_manager_opt_script.h"
#include "frontend/ui_manager_port_script.h"
#include "frontend/ui_manager_sel_script.h"
#include "play/play_scene.h"
#include "reliability/reliability.h"

namespace fontanal::reliability {
namespace {

using engine::Preferences;
namespace files = engine::files;

// ---------------------------------------------------------------- one action, one commit

int prefsRenames = 0;
void countPrefsRenames(const fs::path& file, files::WriteStep step) {
  if (step == files::WriteStep::Done && file.filename() == "preferences.json") ++prefsRenames;
}

class PaidSolution : public testing::PlayScene {};

TEST_F(PaidSolution, TheCreditAndThePaidMarkReachTheFileInOneReplacement) {
  const fs::path file = dir() / "data" / "preferences.json";
  e().setPreferences(std::make_unique<Preferences>(file));
  writeLevel(12, testing::openRow(), testing::solvedRow());
  open(12);
  prefsRenames = 0;
  files::setWriteStepHook(countPrefsRenames);
  slm()->showSolution();
  slm()->okSolution();
  files::setWriteStepHook(nullptr);
  ASSERT_TRUE(slm()->solution);
  // Two replacements would leave a moment where the credit is gone and the
  // level still unpaid: a crash there charges the player twice.
  EXPECT_EQ(prefsRenames, 1);
  const auto j = readJson(file);
  EXPECT_EQ(j["NumSoluciones"]["i"], 5);
  EXPECT_EQ(j["Sol12"]["i"], 1);
}

// ---------------------------------------------------------------- out-of-range values

fs::path writePrefs(const std::string& json) {
  const fs::path dir = testFolder("prefs");
  EXPECT_TRUE(files::writeAtomic(dir / "preferences.json", json));
  return dir / "preferences.json";
}

class OutOfRange : public menutest::MenuTest {};

TEST_F(OutOfRange, StoredProgressOutsideItsPartNeverLocksLevelOneAndShowsClamped) {
  struct Case {
    const char* stored;  // raw JSON, as a damaged or hand-edited file may hold it
    int shown;           // the progress level selection works with
  };
  const Case cases[] = {
      {"2147483647", 50},  {"-3", 0},  {"-2147483648", 0}, {"18446744073709551615", 50},
      {"99999999999", 50}, {"3.5", 0}, {"\"7\"", 0},       {"12", 12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    e.setPreferences(
        std::make_unique<Preferences>(writePrefs(std::string("{\"levelMaxP1\": {\"i\": ") + k.stored + "}}")));
    shared::UIManagerSelScript0::parte = 1;
    open("SelLevel1");
    EXPECT_EQ(e.findObjectOfType<SelectLevel1>()->levelMax, k.shown);
    tap("Nivel1");
    EXPECT_EQ(e.sceneName(), "Levely5");
  }
}

TEST_F(OutOfRange, StoredVolumesReadIntoZeroToOne) {
  e.setPreferences(std::make_unique<Preferences>(
      writePrefs(R"({"Conf_music": {"f": 7.5}, "Conf_sound": {"f": -2}, "primeraVez": {"i": 1}})")));
  open("Settings");
  auto* opt = e.findObjectOfType<UIManagerOptScript>();
  EXPECT_EQ(opt->valor1, 1.0f);
  EXPECT_EQ(opt->valor2, 0.0f);
  EXPECT_EQ(opt->volumen1->value(), 1.0f);
}

class OutOfRangeCredits : public testing::PlayScene {};

TEST_F(OutOfRangeCredits, NegativeCreditsShowAsNoneAndSpendNothing) {
  e().setPreferences(std::make_unique<Preferences>(writePrefs(R"({"NumSoluciones": {"i": -3}})")));
  writeLevel(12, testing::openRow(), testing::solvedRow());
  open(12);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 0);
  EXPECT_EQ(textOf(slm()->textNumS), "0");
  slm()->showSolution();
  EXPECT_TRUE(shown(slm()->cajaNoMore));
  EXPECT_FALSE(slm()->solution);
}

// ---------------------------------------------------------------- unreadable, damaged, linked

TEST(PreferencesFile, AReadErrorIsNotDamageTheFileStaysAndNothingIsWritten) {
  // A folder in the file's place reads with an error as a file without
  // permission does (the tests run as the superuser, whom permissions do not stop).
  const fs::path dir = testFolder("readerror");
  const fs::path file = dir / "preferences.json";
  fs::create_directories(file / "inside");
  CerrCapture cap;
  Preferences p(file);
  EXPECT_FALSE(p.saving());
  EXPECT_TRUE(p.setAside().empty());
  p.setInt("levelMaxP1", 9);
  EXPECT_EQ(p.getInt("levelMaxP1", 0), 9);  // the run plays on in memory
  EXPECT_TRUE(fs::is_directory(file / "inside"));
  EXPECT_EQ(temporariesIn(dir).size(), 0u);
  for (auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "preferences.json");
  EXPECT_NE(p.notice().find("could not be read"), std::string::npos);
  EXPECT_NE(p.notice().find("not saved"), std::string::npos);
  EXPECT_NE(cap.text().find("preferences.json"), std::string::npos);
}

TEST(PreferencesFile, ALinkedFileIsWrittenThroughToItsTarget) {
  const fs::path dir = testFolder("link");
  fs::create_directories(dir / "real");
  ASSERT_TRUE(files::writeAtomic(dir / "real" / "prefs.json", std::string("{}")));
  fs::create_symlink("real/prefs.json", dir / "preferences.json");
  Preferences p(dir / "preferences.json");
  p.setInt("levelMaxP1", 4);
  EXPECT_TRUE(fs::is_symlink(dir / "preferences.json"));
  EXPECT_EQ(readJson(dir / "real" / "prefs.json")["levelMaxP1"]["i"], 4);
  EXPECT_EQ(Preferences(dir / "preferences.json").getInt("levelMaxP1", 0), 4);
}

TEST(PreferencesFile, AWriteThatKeepsFailingIsSaidOnce) {
  // A file where the folder should be fails every write alike, as a full disk does.
  const fs::path dir = testFolder("fails");
  ASSERT_TRUE(files::writeAtomic(dir / "notafolder", std::string("x")));
  CerrCapture cap;
  Preferences p(dir / "notafolder" / "preferences.json");
  for (int i = 0; i < 20; ++i) p.setFloat("Conf_music", static_cast<float>(i) / 20.0f);
  EXPECT_FALSE(p.lastError().empty());
  EXPECT_EQ(cap.lines(), 1) << cap.text();
}

class CoverNotice : public menutest::MenuTest {};

TEST_F(CoverNotice, ADamagedFileIsToldOnceWithItsNameAndTheCopyKept) {
  const fs::path file = writePrefs("{\"levelMaxP1\": {\"i\": 7");  // cut short
  {
    CerrCapture quiet;
    e.setPreferences(std::make_unique<Preferences>(file));
  }
  const fs::path kept = e.prefs().setAside();
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(fs::exists(kept));
  open("Portada");
  const std::string said = text("Aviso");
  EXPECT_NE(said.find("preferences.json"), std::string::npos) << said;
  EXPECT_NE(said.find(kept.filename().string()), std::string::npos) << said;
  // Back on the cover later in the same run: said already.
  open("Settings");
  open("Portada");
  EXPECT_EQ(text("Aviso"), "");
}

// ---------------------------------------------------------------- the developer's reset

class DeveloperReset : public menutest::MenuTest {};

TEST_F(DeveloperReset, OnlyWithTheDeveloperSettingAndTheOldFileKeptAside) {
  const fs::path file = writePrefs(R"({"levelMaxP1": {"i": 30}, "NumSoluciones": {"i": 2}, "Sol4": {"i": 1}})");
  e.setPreferences(std::make_unique<Preferences>(file));
  // Off by default: no button to tap, and the operation by name does nothing.
  open("Portada");
  EXPECT_EQ(e.find("SimularPrimeraVez"), nullptr);
  ASSERT_TRUE(e.findObjectOfType<UIManagerPortScript>()->callOperation("doSimularPrimeravez"));
  EXPECT_EQ(e.prefs().getInt("levelMaxP1", 0), 30);

  e.storage().developer = true;
  open("Portada");
  tap("SimularPrimeraVez");
  EXPECT_FALSE(e.prefs().hasKey("levelMaxP1"));
  fs::path copy;
  for (auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind("preferences.json.before-reset-", 0) == 0) copy = entry.path();
  ASSERT_FALSE(copy.empty());
  const auto j = readJson(copy);
  EXPECT_EQ(j["levelMaxP1"]["i"], 30);
  EXPECT_EQ(j["NumSoluciones"]["i"], 2);
  EXPECT_EQ(j["Sol4"]["i"], 1);
}

// ---------------------------------------------------------------- one game per data folder

TEST(DataFolder, ASecondInstanceSaysSoAndSavesNothingTheFirstWrote) {
  const fs::path dir = testFolder("two");
  const fs::path data = dir / "data";
  ASSERT_TRUE(files::writeAtomic(data / "preferences.json", std::string(R"({"levelMaxP1": {"i": 3}})")));
  bool busy = false;
  std::string why;
  auto first = files::FolderLock::tryLock(data, busy, why);  // the first instance
  ASSERT_TRUE(first) << why;

  // The second solves level 1 (its solution board completes on its own) and
  // would write its own idea of the progress over the first's.
  const RunResult r =
      runGame({"--headless", "--level", "1", "--solution", "--seconds", "30", "--report", "--data-dir", data.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["misionComplete"], true);
  EXPECT_NE(r.cerr.find("another instance"), std::string::npos) << r.cerr;
  EXPECT_EQ(readJson(data / "preferences.json"), nlohmann::json::parse(R"({"levelMaxP1": {"i": 3}})"));

  // Once the first is gone the folder is free again and saves.
  first.reset();
  const RunResult again =
      runGame({"--headless", "--level", "5", "--solution", "--seconds", "30", "--data-dir", data.string()});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(readJson(data / "preferences.json")["levelMaxP1"]["i"], 5);
}

TEST(DataFolder, StaleTemporariesOfTheGamesOwnFilesGoWhenItOpens) {
  const fs::path dir = testFolder("stale");
  const fs::path data = dir / "data";
  fs::create_directories(data / "levels");
  const std::vector<std::string> ours = {"preferences.json.tmp123", "preferences.json.tmp987654321"};
  const std::vector<std::string> oursDesigner = {"gs0.bytes.tmp42", "gm7.bytes.tmp5"};
  const std::vector<std::string> notOurs = {"notes.txt.tmp12", "preferences.json.tmpabc", ".tmp12", "photo.tmp"};
  for (auto& n : ours) ASSERT_TRUE(files::writeAtomic(data / n, std::string("x")));
  for (auto& n : notOurs) ASSERT_TRUE(files::writeAtomic(data / n, std::string("x")));
  for (auto& n : oursDesigner) ASSERT_TRUE(files::writeAtomic(data / "levels" / n, std::string("x")));
  const RunResult r = runGame({"--headless", "--frames", "2", "--data-dir", data.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  for (auto& n : ours) EXPECT_FALSE(fs::exists(data / n)) << n;
  for (auto& n : oursDesigner) EXPECT_FALSE(fs::exists(data / "levels" / n)) << n;
  for (auto& n : notOurs) EXPECT_TRUE(fs::exists(data / n)) << n;
}

}  // namespace
}  // namespace fontanal::reliability
