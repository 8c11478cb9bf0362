// Packaged levels proven by the real game running headless: the level board
// must not start complete (nothing solves itself in 20 s), and the solution
// board must complete. Each packaged file must also be exactly what the level
// tool makes of its source in levels/. The game proves a sample here (the
// first, a middle and the last level of every pack); check-levels proves all.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "core/shared_values.h"
#include "engine/files.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = FONTANAL_SOURCE_DIR;

std::vector<int> starterLevels() {
  std::vector<int> out;
  const std::regex name("gm([0-9]+)\\.json");
  for (auto& ent : fs::directory_iterator(kSource / "levels")) {
    std::smatch m;
    const std::string f = ent.path().filename().string();
    if (std::regex_match(f, m, name)) out.push_back(std::stoi(m[1]));
  }
  std::sort(out.begin(), out.end());
  return out;
}

nlohmann::json runLevel(int level, bool solution, double seconds, const fs::path& data) {
  fontanal::resetSharedValues();
  const std::string lv = std::to_string(level), secs = std::to_string(seconds), dataDir = data.string();
  std::vector<const char*> argv = {"fontanal",   "--headless", "--level",    lv.c_str(),     "--seconds",
                                   secs.c_str(), "--report",   "--data-dir", dataDir.c_str()};
  if (solution) argv.push_back("--solution");
  std::ostringstream out, err;
  const int rc = fontanal::app::main(static_cast<int>(argv.size()), argv.data(), out, err);
  EXPECT_EQ(rc, 0) << err.str();
  std::string last;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);)
    if (!l.empty()) last = l;
  return nlohmann::json::parse(last);
}

class StarterLevels : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("FONTANAL_ASSETS", (kSource / "assets").c_str(), 1); }
  void TearDown() override {
    ::unsetenv("FONTANAL_ASSETS");
    fontanal::resetSharedValues();
  }
  fontanal::testing::TempFolder data_{"starters"};
};

TEST_F(StarterLevels, ThereAreLevelsInTheFirstPartAndInEveryKindOfBoard) {
  const auto levels = starterLevels();
  ASSERT_GE(levels.size(), 12u);
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 251, 351, 401, 451})
    EXPECT_NE(std::find(levels.begin(), levels.end(), n), levels.end()) << n;
}

TEST_F(StarterLevels, PackagedFilesAreTheirSourcesEncoded) {
  for (int n : starterLevels())
    for (const char* kind : {"gm", "so"}) {
      const std::string stem = kind + std::to_string(n);
      auto text = fontanal::engine::files::readText(kSource / "levels" / (stem + ".json"));
      ASSERT_TRUE(text) << stem;
      auto save = fontanal::saveFromJson(*text);
      ASSERT_TRUE(save.save) << stem << ": " << save.error;
      auto packaged = fontanal::engine::files::readAll(kSource / "assets" / "levels" / (stem + ".bytes"));
      ASSERT_TRUE(packaged) << stem << " is not packaged; run tools/make-levels.sh";
      EXPECT_EQ(fontanal::writeLevelFile(*save.save), *packaged) << stem << " is stale; run tools/make-levels.sh";
    }
}

// The first, middle and last level of each pack, and any level a maker added
// by hand outside the full set.
std::vector<int> sampleLevels() {
  const auto all = starterLevels();
  std::vector<int> out;
  for (int n : all) {
    const int place = (n - 1) % 50 + 1;
    if (place == 1 || place == 25 || place == 50 || all.size() < 550) out.push_back(n);
  }
  return out;
}

TEST_F(StarterLevels, NoLevelStartsSolvedAndEverySolutionCompletes) {
  for (int n : sampleLevels()) {
    const auto start = runLevel(n, false, 20.0, data_ / ("l" + std::to_string(n)));
    EXPECT_GT(start["pieces"].get<int>(), 0) << n;
    EXPECT_GT(start["requiredFuentes"].get<int>(), 0) << n;
    EXPECT_FALSE(start["misionComplete"].get<bool>()) << "level " << n << " solves itself";
    const auto solved = runLevel(n, true, 8.0, data_ / ("s" + std::to_string(n)));
    EXPECT_TRUE(solved["misionComplete"].get<bool>()) << "the solution of level " << n << " does not complete";
    EXPECT_EQ(solved["numFuentes"].get<int>(), solved["requiredFuentes"].get<int>()) << n;
  }
}

}  // namespace
