// "levels generate": one pack grown into a temporary folder twice gives the
// same bytes; its packaged files are its sources encoded; its catalogue
// describes every level; and the real game agrees on a few of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// Runs the command line in process to grow a level pack, then checks the result as bytes, as JSON
// and by playing it. filesUnder turns an output folder into a map from relative path to content,
// so two runs can be compared whole and a file looked up by name. run hands arguments to the app's
// entry point and gives back its exit code and text. The fixture owns the temporary folder and
// undoes the environment variable and shared values that the game runs leave set.
std::map<std::string, std::vector<std::uint8_t>> filesUnder(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = *fontanal::engine::files::readAll(e.path());
  return out;
}

// The argv pointers borrow from args, which outlives the call, and the program name fills argv[0]
// by convention. The caller gets standard text followed by error text in one string, so a failed
// check can print both.
int run(const std::vector<std::string>& args, std::string* output = nullptr) {
  std::vector<const char*> argv{"fontanal"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int rc = fontanal::app::main(static_cast<int>(argv.size()), argv.data(), out, err);
  if (output) *output = out.str() + err.str();
  return rc;
}

class LevelsGenerate : public ::testing::Test {
 protected:
  // The environment and the shared values belong to the process, so without this a later test
  // would start with them still set.
  void TearDown() override {
    ::unsetenv("FONTANAL_ASSETS");
    fontanal::resetSharedValues();
  }
  fontanal::testing::TempFolder tmp_{"levels"};
};

TEST_F(LevelsGenerate, OnePackTwiceGivesTheSameBytesAndACatalogueTheGameAgreesWith) {
  std::string log;
  ASSERT_EQ(run({"levels", "generate", "--part", "1", "--out", (tmp_ / "a").string()}, &log), 0) << log;
  EXPECT_NE(log.find("pack 1 EASY"), std::string::npos) << log;
  EXPECT_NE(log.find("candidates"), std::string::npos) << "the gate counts are printed";
  ASSERT_EQ(run({"levels", "generate", "--part", "1", "--out", (tmp_ / "b").string()}, &log), 0) << log;
  const auto a = filesUnder(tmp_ / "a"), b = filesUnder(tmp_ / "b");
  // Fifty levels each have a gm and an so board, and each board has a source and a packaged file:
  // 50 * 4 = 200. Level 0 adds one of each, and the catalogue makes 203.
  ASSERT_EQ(a.size(), 50u * 4 + 2 + 1) << "gm/so sources and packaged files, level 0, catalogue";
  EXPECT_TRUE(a == b) << "regenerating from the same seed changed some file";

  // Every packaged file is its source encoded; level 0 is level 1's board.
  for (const auto& [name, bytes] : a) {
    // Only names that begin with levels/ are sources; assets/levels/ fails this prefix test. For
    // levels/gm7.json the stem is gm7, and its partner is assets/levels/gm7.bytes.
    if (name.rfind("levels/", 0) != 0) continue;
    const std::string stem = fs::path(name).stem().string();
    const auto src = fontanal::saveFromJson(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(src) << name << ": " << src.error;
    EXPECT_EQ(fontanal::writeLevelFile(*src.save), a.at("assets/levels/" + stem + ".bytes")) << stem;
  }
  auto piecesOf = [&](const std::string& stem) {
    const auto& t = a.at("levels/" + stem + ".json");
    return nlohmann::json::parse(t.begin(), t.end())["pieces"];
  };
  EXPECT_EQ(piecesOf("gm"), piecesOf("gm1"));

  const auto& catBytes = a.at("assets/levels/catalogue.json");
  const auto cat = nlohmann::json::parse(catBytes.begin(), catBytes.end());
  EXPECT_EQ(cat["version"], 1);
  ASSERT_EQ(cat["levels"].size(), 50u);
  int n = 1;
  for (const auto& e : cat["levels"]) {
    EXPECT_EQ(e["level"], n++);
    EXPECT_EQ(e["part"], 1);
    EXPECT_EQ(e["size"], 5);
    EXPECT_EQ(e["colours"].size(), 1u) << "one colour in the first pack";
    EXPECT_GE(e["par"].get<int>(), 1);
    EXPECT_LE(e["par"].get<int>(), 3);
    EXPECT_EQ(e["moves"].size(), e["par"].get<std::size_t>());
    for (const auto& m : e["moves"])
      for (const char* k : {"from", "to"})
        for (int i = 0; i < 2; ++i) {
          const double v = m[k][i].get<double>();
          // The five cells along one side have their centres at -20, 0, 20, 40 and 60.
          EXPECT_TRUE(v >= -20 && v <= 60 && static_cast<int>(v) % 20 == 0) << "a cell centre: " << v;
        }
    EXPECT_GE(e["solutionsAtPar"].get<int>(), 1);
  }

  // The real game on the first, a middle and the last level of the pack.
  ::setenv("FONTANAL_ASSETS", (tmp_ / "a" / "assets").c_str(), 1);
  for (int level : {1, 25, 50}) {
    // Each run gets its own data folder, such as d25 without the solution and d25s with it, so
    // nothing saved by one run can reach the other.
    auto report = [&](bool solution, const char* secs) {
      fontanal::resetSharedValues();
      std::vector<std::string> args{"--headless",
                                    "--level",
                                    std::to_string(level),
                                    "--seconds",
                                    secs,
                                    "--report",
                                    "--data-dir",
                                    (tmp_ / ("d" + std::to_string(level) + (solution ? "s" : ""))).string()};
      if (solution) args.push_back("--solution");
      std::string o;
      EXPECT_EQ(run(args, &o), 0) << o;
      std::string last;
      std::istringstream lines(o);
      // The run may print other lines too, so the last one that opens with a brace is taken as the
      // report.
      for (std::string l; std::getline(lines, l);)
        if (!l.empty() && l[0] == '{') last = l;
      return nlohmann::json::parse(last);
    };
    EXPECT_FALSE(report(false, "20")["misionComplete"].get<bool>()) << "level " << level << " solves itself";
    EXPECT_TRUE(report(true, "30")["misionComplete"].get<bool>())
        << "the solution of level " << level << " does not complete";
  }
}

TEST_F(LevelsGenerate, RefusesWhatItCannotDo) {
  std::string log;
  EXPECT_EQ(run({"levels", "generate", "--part", "12"}, &log), 2) << log;
  EXPECT_EQ(run({"levels", "generate", "--seed", "x"}, &log), 2) << log;
  EXPECT_EQ(run({"levels", "make"}, &log), 2) << log;
}

}  // namespace
