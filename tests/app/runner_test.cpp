// The runner end to end, in process: command line in, exit code and report out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "core/nrbf_writer.h"
#include "core/shared/ui_manager_sel_script0.h"
#include "core/shared_values.h"
#include "engine/files.h"
#include "support/temp_folder.h"

using namespace fontanal;
namespace fs = std::filesystem;
namespace files = engine::files;

namespace {

// Drives the runner's entry point in process and checks its exit code and the text it leaves in
// two string streams. A test calls run() for a bare exit code, or report() for a headless run
// whose output is parsed as JSON. Level files and the data folder live in a temporary folder that
// belongs to the test. Shared values are reset around each test, since successive runs share one
// process and would otherwise see what an earlier test left.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { resetSharedValues(); }
  void TearDown() override {
    ::unsetenv("FONTANAL_ASSETS");
    resetSharedValues();
  }

  // Takes the arguments by value because it puts the program name in front. The argv pointers
  // point into those strings, so they are collected only after the insert, which could move them.
  // Both streams are emptied first, so afterwards they hold this run's text alone.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "fontanal");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    out.str("");
    err.str("");
    return app::main(static_cast<int>(argv.size()), argv.data(), out, err);
  }
  // A headless run with its own data folder, reporting at the end.
  nlohmann::json report(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--report", "--data-dir", (dir / "data").string()});
    const int rc = run(args);
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that returns
    // void. The parse then takes the whole output, so a stray line printed beside the report fails
    // the test too.
    EXPECT_EQ(rc, 0) << err.str();
    return nlohmann::json::parse(out.str());
  }

  fontanal::testing::TempFolder dir{"runner"};
  std::ostringstream out, err;
};

TEST_F(RunnerTest, ABadCommandLineOrAnUnknownSceneExitsWith2) {
  EXPECT_EQ(run({"--bogus"}), 2);
  EXPECT_NE(err.str().find("unknown option '--bogus'"), std::string::npos) << err.str();
  // The options here are well formed, so the 2 comes from the scene name alone.
  EXPECT_EQ(run({"--headless", "--scene", "NoSuchScene", "--data-dir", (dir / "data").string()}), 2);
  EXPECT_NE(err.str().find("unknown scene 'NoSuchScene'"), std::string::npos) << err.str();
  EXPECT_EQ(run({"level", "frobnicate"}), 2);
}

TEST_F(RunnerTest, AHeadlessRunReportsItsSceneAndFrames) {
  const auto j = report({"--scene", "DevTriggers", "--frames", "120"});
  EXPECT_EQ(j["scene"], "DevTriggers");
  EXPECT_EQ(j["frames"], 120);
}

TEST_F(RunnerTest, LevelOpensThePartsPlaySceneWithTheLevelValues) {
  struct Case {
    int level;
    int parte;
    const char* scene;
  };
  // The rows sit on the edges between parts and fit fifty levels to a part: (250 - 1) / 50 + 1 =
  // 5, while (251 - 1) / 50 + 1 = 6. Level 0 must land in part 1. Parts 5 and 6 also differ in
  // scene, so an off-by-one shows up twice.
  const Case cases[] = {{3, 1, "Levely5"},        {250, 5, "Levely5"},       {251, 6, "Levely5_6x6"},
                        {351, 8, "Levely5_7x7"},  {450, 9, "Levely5_basic"}, {500, 10, "Levely5_basic"},
                        {550, 11, "Levely5_6x6"}, {0, 1, "Levely5"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    // One frame is enough for the scene and level values to be in the report; level 3 alone runs
    // on for 60.
    const auto j = report({"--level", std::to_string(k.level), "--frames", k.level == 3 ? "60" : "1"});
    EXPECT_EQ(j["scene"], k.scene);
    EXPECT_EQ(j["nivelActual"], k.level);
    EXPECT_EQ(j["parte"], k.parte);
    for (const char* key : {"requiredFuentes", "numFuentes", "misionComplete", "pieces"})
      EXPECT_TRUE(j.contains(key)) << key;
  }
}

TEST_F(RunnerTest, TheReportShowsTheBoardTheLevelFileBuilt) {
  ::setenv("FONTANAL_ASSETS", (dir / "assets").c_str(), 1);
  // Writes one piece per name, 20 units apart along x, over the same gm3.bytes each time. The five
  // lists run in parallel, so every piece adds one entry to each.
  auto level = [&](const std::vector<std::string>& names) {
    Save s;
    for (std::size_t i = 0; i < names.size(); ++i) {
      s.pieza.emplace_back(names[i]);
      s.positionx.push_back(20.0f * static_cast<float>(i));
      s.positiony.push_back(3.95f);
      s.positionz.push_back(0);
      s.fijo.emplace_back("N");
    }
    ASSERT_TRUE(files::writeAtomic(dir / "assets" / "gm3.bytes", writeLevelFile(s)));
  };
  // No target: nothing to fill, so it never completes.
  level({});
  auto j = report({"--level", "3", "--frames", "120"});
  EXPECT_EQ(j["requiredFuentes"], 0);
  // With no target, filled and required could match at 0, so this pins that an empty board is not
  // a win.
  EXPECT_EQ(j["misionComplete"], false);
  // Two pools, none filled.
  level({"CubaFuente", "CuFuenteCol2"});
  j = report({"--level", "3", "--frames", "60"});
  EXPECT_EQ(j["requiredFuentes"], 2);
  EXPECT_EQ(j["numFuentes"], 0);
  EXPECT_EQ(j["misionComplete"], false);
}

TEST_F(RunnerTest, LevelWithADesignerFolderPlaysTheDesignersFileOutsideDesignMode) {
  ::setenv("FONTANAL_ASSETS", (dir / "assets").c_str(), 1);
  // The two files differ only in their number of pieces, 1 against 3, so the count in the report
  // tells which one was played.
  auto write = [&](const fs::path& path, int pieces) {
    Save s;
    for (int i = 0; i < pieces; ++i) {
      s.pieza.emplace_back("CubFuenteG1Col1");
      s.positionx.push_back(20.0f * static_cast<float>(i));
      s.positiony.push_back(3.95f);
      s.positionz.push_back(0);
      s.fijo.emplace_back("N");
    }
    ASSERT_TRUE(files::writeAtomic(path, writeLevelFile(s)));
  };
  write(dir / "assets" / "gm3.bytes", 1);
  write(dir / "designer" / "gm3.bytes", 3);
  struct Case {
    std::vector<std::string> extra;
    int pieces;
  };
  // The third case names a folder that was never created, which must fall back to the packaged
  // file.
  for (const Case& c : {Case{{}, 1}, Case{{"--designer-dir", (dir / "designer").string()}, 3},
                        Case{{"--designer-dir", (dir / "empty").string()}, 1}}) {
    SCOPED_TRACE(c.extra.empty() ? "packaged" : c.extra[1]);
    std::vector<std::string> args = {"--level", "3", "--frames", "30"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto j = report(args);
    EXPECT_EQ(j["pieces"], c.pieces) << "the designer's file when there is one, else the packaged level";
    EXPECT_EQ(j["requiredFuentes"], c.pieces);
    EXPECT_EQ(j["scene"], "Levely5");
    EXPECT_EQ(shared::UIManagerSelScript0::var_design, 0) << "played as a player would, not as a test play";
  }
  // The designer on that level: the level's values, the scene asked for.
  const auto j = report({"--level", "12", "--scene", "Levelz5", "--frames", "5"});
  // An explicit scene wins over the one the level number would pick, and the level number is still
  // kept.
  EXPECT_EQ(j["scene"], "Levelz5");
  EXPECT_EQ(j["nivelActual"], 12);
}

TEST_F(RunnerTest, LevelDumpAndEncodeRoundTripAFileByteForByte) {
  Save withCodes;
  withCodes.level = 12;
  withCodes.pieza = {"Canal", "CuFuenteCol3", "Bloque1(2)"};
  // Awkward floats on purpose: 0.1 has no exact binary form, 1e-7 needs an exponent or many
  // digits, and the -0.0 below loses its sign if printed as plain 0. Each must come back from JSON
  // text with the same bits for the byte comparison to hold.
  withCodes.positionx = {0.1f, -20, 1e-7f};
  withCodes.positiony = {3.95f, 11.95f, 19.95f};
  withCodes.positionz = {60, 40, -0.0f};
  withCodes.fijo = {"N", "4", "N"};
  Save codeless = withCodes;
  codeless.hasFijo = false;
  codeless.fijo.clear();

  for (const Save* s : {&withCodes, &codeless}) {
    SCOPED_TRACE(s->hasFijo ? "with codes" : "without codes");
    const auto bytes = writeLevelFile(*s);
    const fs::path in = dir / "gm12.bytes", json = dir / "gm12.json", back = dir / "back.bytes";
    ASSERT_TRUE(files::writeAtomic(in, bytes));
    ASSERT_EQ(run({"level", "dump", in.string()}), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["level"], 12);
    ASSERT_EQ(j["pieces"].size(), 3u);
    EXPECT_EQ(j["pieces"][1]["name"], "CuFuenteCol3");
    EXPECT_EQ(j["pieces"][1]["y"].get<float>(), 11.95f);
    if (s->hasFijo) {
      EXPECT_EQ(j["pieces"][1]["code"], "4");
    } else {
      // A missing code and a null one both pass; only a real value fails.
      EXPECT_FALSE(j["pieces"][1].contains("code") && !j["pieces"][1]["code"].is_null());
    }
    // The dump has to be saved before the next run(), which empties the stream.
    ASSERT_TRUE(files::writeAtomic(json, out.str()));
    ASSERT_EQ(run({"level", "encode", json.string(), back.string()}), 0) << err.str();
    EXPECT_EQ(files::readAll(back), bytes);
  }
}

TEST_F(RunnerTest, DumpingAnUnreadableFileExitsWith1AndSaysWhy) {
  const fs::path bad = dir / "bad.bytes";
  ASSERT_TRUE(files::writeAtomic(bad, std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(run({"level", "dump", bad.string()}), 1);
  EXPECT_NE(err.str().find("unreadable"), std::string::npos) << err.str();
  // A failed dump prints nothing to the output, so a redirected file never holds half a level.
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(run({"level", "dump", (dir / "missing.bytes").string()}), 1);
}

TEST_F(RunnerTest, SolvePrintsParAndMovesOrSaysWhyNot) {
  // The hand-made level 8's source: four moves, the packaged file the same board.
  const fs::path starter = fs::path(FONTANAL_SOURCE_DIR) / "tests" / "data" / "starter" / "levels";
  const std::string source = (starter / "gm8.json").string();
  const std::string packaged = (starter / "gm8.bytes").string();
  for (const std::string& f : {source, packaged}) {
    SCOPED_TRACE(f);
    // The limit is one move above par, so finding four moves and no fifth shows that the solver
    // reports the shortest solution and does not just fill the depth allowed.
    ASSERT_EQ(run({"solve", f, "--max-depth", "5"}), 0) << err.str();
    EXPECT_NE(out.str().find("par 4\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("move 4: "), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("move 5: "), std::string::npos) << out.str();
  }
  // The first move of level 1 carries the loose channel into the gap.
  ASSERT_EQ(run({"solve", (starter / "gm1.json").string()}), 0);
  EXPECT_NE(out.str().find("move 1: (20,-20) -> (0,20)"), std::string::npos) << out.str();

  // As a catalogue entry's fields.
  ASSERT_EQ(run({"solve", source, "--json"}), 0) << err.str();
  const auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["par"], 4);
  ASSERT_EQ(j["moves"].size(), 4u);
  EXPECT_EQ(j["moves"][0]["from"].size(), 2u);
  // Counts the different solutions of par length, so it changes with the board of level 8 or with
  // what the solver counts as different.
  EXPECT_EQ(j["solutionsAtPar"], 48);
  EXPECT_EQ(j["size"], 5);

  // One move short of par: the search ends without an answer, which is exit 1 with the message on
  // the normal output, unlike the file errors below.
  EXPECT_EQ(run({"solve", source, "--max-depth", "3"}), 1);
  EXPECT_NE(out.str().find("no solution within limits"), std::string::npos) << out.str();
  const fs::path bad = dir / "bad.bytes";
  ASSERT_TRUE(files::writeAtomic(bad, std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(run({"solve", bad.string()}), 1);
  EXPECT_NE(err.str().find("unreadable"), std::string::npos) << err.str();
  EXPECT_EQ(run({"solve", (dir / "missing.json").string()}), 1);
  EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
  EXPECT_EQ(run({"solve"}), 2);
  // A limit that is not a number is a usage error, so it exits with 2 like the missing file name
  // above.
  EXPECT_EQ(run({"solve", source, "--max-nodes", "lots"}), 2);
}

}  // namespace
