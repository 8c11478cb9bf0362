// `fontanal check-levels` proves levels with the game itself. The starter
// levels pass with a hand-made catalogue of their par moves; copies of their
// files, broken on purpose in a temporary folder, show that each check can fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "core/shared_values.h"
#include "engine/files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = FONTANAL_SOURCE_DIR;
// The hand-made starter levels and a catalogue of their par moves, worked out
// by hand from the boards.
const fs::path kStarter = kSource / "tests" / "data" / "starter";
const fs::path kStarterCatalogue = kStarter / "levels" / "catalogue.json";

struct CommandRun {
  int rc = -1;
  std::string out, err;
};

CommandRun checkLevels(std::vector<std::string> args) {
  args.insert(args.begin(), {"fontanal", "check-levels"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  CommandRun r;
  r.rc = fontanal::app::main(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  fontanal::resetSharedValues();
  return r;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(CheckLevels, EveryStarterLevelPassesAllThreeChecksInParallelWorkers) {
  ::setenv("FONTANAL_ASSETS", kStarter.c_str(), 1);
  const CommandRun r = checkLevels({"--catalogue", kStarterCatalogue.string(), "--jobs", "2"});
  ::unsetenv("FONTANAL_ASSETS");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  const auto ls = lines(r.out);
  const std::vector<int> starters = {1, 2, 3, 4, 5, 6, 7, 8, 251, 351, 401, 451};
  ASSERT_EQ(ls.size(), starters.size() + 2) << r.out;
  // One line per level, in level order, whichever worker finished first.
  for (std::size_t i = 0; i < starters.size(); ++i)
    EXPECT_TRUE(std::regex_match(ls[i], std::regex("level " + std::to_string(starters[i]) + " ok a b c [0-9.]+s")))
        << ls[i];
  EXPECT_NE(ls[12].find("checked 12 levels with 2 jobs"), std::string::npos) << ls[12];
  EXPECT_NE(ls[12].find("12 ok, 0 failed, (c) skipped on 0"), std::string::npos) << ls[12];
  EXPECT_EQ(ls[13].rfind("per level ", 0), 0u) << ls[13];
}

// Two boards of an earlier generated set whose par moves once failed in the
// game though a fresh board of the same layout completes: level 81, where a
// channel glided in past a neighbour's body and its inlet never poured its
// falls, and level 207, where a switch block met the water while still in
// the air and never looked again once it stood.
TEST(CheckLevels, PiecesGlidingInBesideWaterStillCarryIt) {
  const fs::path glide = kSource / "tests" / "data" / "glide";
  ::setenv("FONTANAL_ASSETS", glide.c_str(), 1);
  const CommandRun r = checkLevels({"--catalogue", (glide / "levels" / "catalogue.json").string(), "--jobs", "1"});
  ::unsetenv("FONTANAL_ASSETS");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  const auto ls = lines(r.out);
  ASSERT_GE(ls.size(), 2u) << r.out;
  EXPECT_TRUE(std::regex_match(ls[0], std::regex("level 81 ok a b c [0-9.]+s"))) << ls[0];
  EXPECT_TRUE(std::regex_match(ls[1], std::regex("level 207 ok a b c [0-9.]+s"))) << ls[1];
}

// Copies of starter files in a temporary resource folder, altered per case.
class CheckLevelsFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("check");  // a fresh one for every case
    dir_ = folder_->path();
    fs::create_directories(dir_ / "levels");
    for (const char* f : {"gm1", "so1", "gm7", "so7"})
      fs::copy_file(kStarter / "levels" / (std::string(f) + ".bytes"), dir_ / "levels" / (std::string(f) + ".bytes"));
    ::setenv("FONTANAL_ASSETS", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("FONTANAL_ASSETS");
    folder_.reset();
  }
  void copyOver(const std::string& from, const std::string& to) {
    fs::copy_file(dir_ / "levels" / (from + ".bytes"), dir_ / "levels" / (to + ".bytes"),
                  fs::copy_options::overwrite_existing);
  }
  std::string catalogue(const std::string& levels) {
    const fs::path p = dir_ / "catalogue-test.json";
    EXPECT_TRUE(fontanal::engine::files::writeAtomic(p, "{\"version\":1,\"levels\":[" + levels + "]}"));
    return p.string();
  }
  std::optional<fontanal::testing::TempFolder> folder_;
  fs::path dir_;
};

// Level 1: the channel at (20,-20) belongs in the gap at (0,20). Level 7: the
// channel at (20,40) belongs on the block at (0,-20); (20,-20) holds a block
// with a pool on it, which takes no drop.
const char* kLevel1Right = R"({"level":1,"par":1,"moves":[{"from":[20,-20],"to":[0,20]}]})";
const char* kLevel7Right = R"({"level":7,"par":1,"moves":[{"from":[20,40],"to":[0,-20]}]})";

TEST_F(CheckLevelsFailures, EachCheckFailsOnTheFaultItGuardsAgainst) {
  struct Case {
    const char* what;
    std::string swapFrom, swapTo;      // file copied over another first
    std::vector<std::string> garbage;  // files written as bytes no reader takes
    std::string levels;                // catalogue entries
    std::vector<std::string> args;
    int rc;
    std::string expected;  // a line of the output
  };
  const Case cases[] = {
      {"a move to the wrong cell lands but solves nothing",
       "",
       "",
       {},
       R"({"level":1,"par":1,"moves":[{"from":[20,-20],"to":[0,40]}]})",
       {},
       1,
       "level 1 FAIL \\(c\\) the level is not complete 30 s after the last move \\(0 of 1 targets\\) .*"},
      {"a drop onto a pool is refused",
       "",
       "",
       {},
       R"({"level":7,"par":1,"moves":[{"from":[20,40],"to":[20,-20]}]})",
       {},
       1,
       "level 7 FAIL \\(c\\) move 1 refused: the piece from \\(20,40\\) landed at .*, not on \\(20.0,19.95,-20.0\\) "
       ".*"},
      {"a fixed piece cannot be lifted",
       "",
       "",
       {},
       R"({"level":7,"par":1,"moves":[{"from":[0,-20],"to":[20,40]}]})",
       {},
       1,
       "level 7 FAIL \\(c\\) move 1 refused: pressing at screen .* did not pick up the piece at \\(0,-20\\) .*"},
      {"a par that is not the move count",
       "",
       "",
       {},
       R"({"level":1,"par":2,"moves":[{"from":[20,-20],"to":[0,20]}]})",
       {},
       1,
       "level 1 FAIL \\(c\\) the catalogue's par 2 is not its 1 moves .*"},
      {"a solution board that does not complete",
       "gm1",
       "so1",
       {},
       kLevel1Right,
       {},
       1,
       "level 1 FAIL \\(b\\) the solution board is not complete after 30 s \\(0 of 1 targets\\).*"},
      {"a level board that completes by itself",
       "so1",
       "gm1",
       {},
       kLevel1Right,
       {},
       1,
       "level 1 FAIL \\(a\\) the level board completes by itself.*"},
      // Every level of the range has packaged files now (and the lookup falls
      // back to the shipped ones), so a damaged copy stands in for a lost one.
      {"level files no reader takes",
       "",
       "",
       {"gm9", "so9"},
       kLevel1Right,
       {"--from", "9", "--to", "9"},
       1,
       "level 9 FAIL \\(a\\) the level board has no water targets; \\(b\\) the solution board is not complete .*"},
      {"a level without a catalogue entry",
       "",
       "",
       {},
       kLevel1Right,
       {"--from", "7", "--to", "7"},
       0,
       "level 7 ok a b [0-9.]+s \\(c\\) skipped: no catalogue entry"},
      {"the right moves",
       "",
       "",
       {},
       std::string(kLevel1Right) + "," + kLevel7Right,
       {},
       0,
       "level 7 ok a b c [0-9.]+s"},
      {"a catalogue that is not one", "", "", {}, "{\"level\":\"one\"}", {}, 2, ""},
      {"a catalogue entry with a broken move list",
       "",
       "",
       {},
       R"({"level":1,"par":1,"moves":[{"from":[20,-20]}]})",
       {},
       2,
       ""},
      {"a level listed twice", "", "", {}, std::string(kLevel1Right) + "," + kLevel1Right, {}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (!c.swapFrom.empty()) copyOver(c.swapFrom, c.swapTo);
    for (const std::string& g : c.garbage)
      ASSERT_TRUE(fontanal::engine::files::writeAtomic(dir_ / "levels" / (g + ".bytes"), "not a level file"));
    std::vector<std::string> args = {"--catalogue", catalogue(c.levels), "--jobs", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun r = checkLevels(args);
    EXPECT_EQ(r.rc, c.rc) << r.out << r.err;
    if (!c.expected.empty()) {
      bool found = false;
      for (const std::string& l : lines(r.out)) found = found || std::regex_match(l, std::regex(c.expected));
      EXPECT_TRUE(found) << "no line matches '" << c.expected << "' in\n" << r.out;
    } else {
      EXPECT_NE(r.err.find("catalogue"), std::string::npos) << r.err;
    }
    TearDown();
  }
}

TEST(CheckLevels, SamplesEveryKthLevelAndRejectsBadOptions) {
  ::setenv("FONTANAL_ASSETS", kStarter.c_str(), 1);
  const CommandRun r = checkLevels({"--catalogue", kStarterCatalogue.string(), "--every", "5", "--jobs", "1"});
  ::unsetenv("FONTANAL_ASSETS");
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  const auto ls = lines(r.out);
  ASSERT_EQ(ls.size(), 5u) << r.out;  // levels 1, 6 and 401 of the twelve, and the summary
  EXPECT_EQ(ls[0].rfind("level 1 ok", 0), 0u);
  EXPECT_EQ(ls[1].rfind("level 6 ok", 0), 0u);
  EXPECT_EQ(ls[2].rfind("level 401 ok", 0), 0u);

  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--from", "0"},
                                              {"--from", "9", "--to", "3"},
                                              {"--jobs", "0"},
                                              {"--every"},
                                              {"--colour"}})
    EXPECT_EQ(checkLevels(bad).rc, 2) << bad[0];
}

// The channel to lift stands behind a stack of four blocks that hides the
// middle of its top from the starting view; the replay presses where its top
// shows, as a player would.
TEST_F(CheckLevelsFailures, APieceHalfHiddenBehindATallStackIsPressedWhereItsTopShows) {
  auto level = [&](const std::string& stem, float channelX, float channelZ) {
    std::string pieces = R"({"name":"Hierba1_3Azul","x":-20,"y":3.95,"z":20,"code":"Y"},)"
                         R"({"name":"CubFuenteG1Col1","x":20,"y":3.95,"z":20,"code":"N"},)";
    for (int k = 0; k < 4; ++k)
      pieces += R"({"name":"BloqueFijo","x":20,"y":)" + std::to_string(3.95 + 8 * k) + R"(,"z":-20,"code":"Y"},)";
    pieces += R"({"name":"CanalRecto13","x":)" + std::to_string(channelX) + R"(,"y":3.95,"z":)" +
              std::to_string(channelZ) + R"(,"code":"N"})";
    const auto save = fontanal::saveFromJson(R"({"level":1,"pieces":[)" + pieces + "]}");
    ASSERT_TRUE(save.save) << save.error;
    ASSERT_TRUE(fontanal::engine::files::writeAtomic(dir_ / "levels" / (stem + ".bytes"),
                                                     fontanal::writeLevelFile(*save.save)));
  };
  level("gm1", 20, 0);
  level("so1", 0, 20);
  const CommandRun r = checkLevels(
      {"--catalogue", catalogue(R"({"level":1,"par":1,"moves":[{"from":[20,0],"to":[0,20]}]})"), "--jobs", "1"});
  EXPECT_EQ(r.rc, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("level 1 ok a b c", 0), 0u) << r.out;
}

}  // namespace
