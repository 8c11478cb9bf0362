// A play-through killed at every step of every write it makes: a level
// completed, the settings moved, a solution paid for and shown, a designer
// level saved. After each kill every file parses and holds exactly what the
// last finished write put there (progress and credits included), and the
// next start leaves no temporary behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "app/session.h"
#include "content/catalog.h"
#include "core/nrbf_reader.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "designer/ui_manager_script_design.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "frontend/ui_manager_opt_script.h"
#include "play/save_load_manager.h"
#include "reliability/reliability.h"

namespace fontanal::reliability {
namespace {

namespace files = engine::files;
using CJ = shared::ControladorJuego;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kStride = 4;  // a sample of the kill points under the sanitizers
#else
constexpr int kStride = 1;
#endif

// ---- in the child

int killAt = -1;  // the write step at which the child dies; -1 records instead
int steps = 0;
std::ofstream* commitLog = nullptr;
fs::path commitCopies;

void onWriteStep(const fs::path& file, files::WriteStep step) {
  ++steps;
  if (steps == killAt) ::raise(SIGKILL);
  if (killAt < 0 && step == files::WriteStep::Done && commitLog) {
    // What this write committed, kept for the runs that die later.
    const fs::path copy = commitCopies / std::to_string(steps);
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    *commitLog << steps << ' ' << file.string() << '\n';
    commitLog->flush();
  }
}

void playThrough(const fs::path& data) {
  engine::Engine e;
  e.storage().setResourceRoots({fs::path(FONTANAL_SOURCE_DIR) / "assets"});
  e.storage().setUserDataDir(data);
  const auto lock = app::openDataFolder(e, data);
  content::registerAll(e);
  engine::ui::install(e);
  std::string scene, why;

  // A level completes: its solution board fills on its own.
  app::openLevel(e, 1, true, scene, why);
  e.loadSceneNow(scene);
  for (int i = 0; i < 3600 && !CJ::misionComplete; ++i) e.frame();
  e.runFrames(30);

  // The settings.
  shared::UIManagerSelScript::var_solucion = 0;
  e.loadSceneNow("Settings");
  e.runFrames(2);
  auto* opt = e.findObjectOfType<UIManagerOptScript>();
  opt->volumenMusicChanged(0.7f);
  opt->volumenSoundChanged(0.2f);
  e.runFrames(2);

  // A solution paid for, shown and put back.
  app::openLevel(e, 2, false, scene, why);
  e.loadSceneNow(scene);
  e.runFrames(5);
  auto* slm = e.findObjectOfType<SaveLoadManager>();
  slm->showSolution();
  slm->okSolution();
  e.runFrames(5);
  slm->doSolucionLevel();
  e.runFrames(5);

  // A designer level and its solution saved.
  CJ::nivelActual = 3;
  shared::UIManagerSelScript0::parte = 1;
  shared::UIManagerSelScript0::var_design = 1;
  shared::UIManagerSelScript::var_design = 1;
  e.loadSceneNow("Levelz5");
  e.runFrames(1);
  auto* d = e.findObjectOfType<UIManagerScriptDesign>();
  d->IncluirPieza("CanalCruz");
  e.runFrames(2);
  d->salvarEscena();
  d->salvarSolucion();
  e.runFrames(2);
}

// Runs f in a child process; its exit status as waitpid gives it.
template <class F>
int inChild(F&& f) {
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    f();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// ---- in the parent

struct Commit {
  int step;
  fs::path file;  // relative to the data folder
  fs::path copy;
};

bool parses(const fs::path& p) {
  const auto bytes = files::readAll(p);
  if (!bytes) return false;
  if (p.extension() == ".json")
    return !nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false).is_discarded();
  return static_cast<bool>(readLevelFile(*bytes));
}

// Every file of the game's under a folder (not the lock, not temporaries).
std::vector<fs::path> gameFiles(const fs::path& data) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string name = it->path().filename().string();
    if (name == ".lock" || files::isStaleTemporaryName(name)) continue;
    out.push_back(it->path().lexically_relative(data));
  }
  return out;
}

TEST(CrashSafety, AKillAtAnyWriteStepLeavesTheLastCommittedFilesAndNoTemporary) {
  const fs::path base = testFolder("crash");
  const fs::path record = base / "record";
  commitCopies = base / "commits";
  fs::create_directories(commitCopies);
  const fs::path logPath = base / "commits.log";

  // One run to the end, recording every write's step and what it committed.
  const int recorded = inChild([&] {
    std::ofstream log(logPath);
    commitLog = &log;
    files::setWriteStepHook(onWriteStep);
    playThrough(record);
    std::ofstream(base / "steps") << steps;
  });
  ASSERT_TRUE(WIFEXITED(recorded) && WEXITSTATUS(recorded) == 0);
  int total = 0;
  std::ifstream(base / "steps") >> total;
  std::vector<Commit> commits;
  {
    std::ifstream log(logPath);
    int step;
    std::string file;
    while (log >> step >> file)
      commits.push_back({step, fs::path(file).lexically_relative(record), commitCopies / std::to_string(step)});
  }
  // Each kind of write of the play-through is there.
  std::map<std::string, int> kinds;
  for (const Commit& c : commits) ++kinds[c.file.filename().string()];
  ASSERT_GE(kinds["preferences.json"], 3);
  ASSERT_EQ(kinds["gs0.bytes"], 1);
  ASSERT_EQ(kinds["gm3.bytes"], 1);
  ASSERT_EQ(kinds["so3.bytes"], 1);
  ASSERT_EQ(total, static_cast<int>(commits.size()) * 6);

  int kills = 0, filesChecked = 0, failures = 0;
  for (int k = 1; k <= total; k += kStride) {
    SCOPED_TRACE("killed at write step " + std::to_string(k));
    const fs::path data = base / "run";
    fs::remove_all(data);
    const int status = inChild([&] {
      killAt = k;
      files::setWriteStepHook(onWriteStep);
      playThrough(data);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++kills;

    // What each file must hold: the last write of it that got as far as its rename.
    std::map<fs::path, fs::path> expected;
    for (const Commit& c : commits)
      if (c.step <= k) expected[c.file] = c.copy;
    const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    for (const fs::path& f : gameFiles(data)) {
      ++filesChecked;
      EXPECT_TRUE(parses(data / f)) << f;
      ASSERT_TRUE(expected.count(f)) << f << " was never committed";
      EXPECT_EQ(files::readAll(data / f), files::readAll(expected[f])) << f;
    }
    for (const auto& [f, copy] : expected) EXPECT_TRUE(fs::exists(data / f)) << f;
    // Progress and credits in particular.
    const auto prefs = readJson(data / "preferences.json");
    const auto want = expected.count("preferences.json") ? readJson(expected["preferences.json"]) : nlohmann::json();
    for (const char* key : {"levelMaxP1", "NumSoluciones", "Sol2"}) {
      const bool has = want.is_object() && want.contains(key);
      EXPECT_EQ(prefs.is_object() && prefs.contains(key), has) << key;
      if (has) {
        EXPECT_EQ(prefs[key], want[key]) << key;
      }
    }
    // A credit spent is a solution paid: never one without the other.
    if (prefs.is_object() && prefs.contains("NumSoluciones")) {
      EXPECT_TRUE(prefs.contains("Sol2") && prefs["Sol2"]["i"] == 1) << prefs.dump();
    }

    // The next start takes what the kill left behind.
    const int next = inChild([&] {
      std::ostringstream out, err;
      const std::string d = data.string();
      const char* argv[] = {"fontanal", "--headless", "--frames", "1", "--data-dir", d.c_str()};
      ::_exit(app::main(6, argv, out, err));
    });
    EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0);
    EXPECT_TRUE(temporariesIn(data).empty());
    EXPECT_TRUE(temporariesIn(data / "levels").empty());
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore)
      ++failures;
  }
  std::cout << "crash safety: " << total << " write steps, " << kills << " kills, " << filesChecked
            << " files checked, " << failures << " runs with failures\n";
  RecordProperty("kills", kills);
  RecordProperty("filesChecked", filesChecked);
}

}  // namespace
}  // namespace fontanal::reliability
