/*
 * Pins the names and folders under which levels, solutions and board snapshots are stored, then
 * checks them against a real file. The earlier tests compare name and path functions with literal
 * strings. The last one joins both halves: it writes an encoded Save at the computed path and
 * decodes it again from a path spelled out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "core/level_files.h"
#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "engine/files.h"
#include "support/temp_folder.h"

namespace fontanal {
namespace {

namespace fs = std::filesystem;
namespace files = fontanal::engine::files;

// Index 0 is the special case: the level name drops its number and becomes "gm", while the
// solution and both older names use 1 instead. The other indexes are appended as they are, so 57
// gives "gm57".
TEST(LevelFiles, ResourceAndFileNames) {
  EXPECT_EQ(levelResourceName(0), "gm");
  EXPECT_EQ(solutionResourceName(0), "so1");
  EXPECT_EQ(levelResourceName(57), "gm57");
  EXPECT_EQ(solutionResourceName(550), "so550");
  EXPECT_EQ(olderBoardResourceName(0), "gamesave1");
  EXPECT_EQ(olderSolutionResourceName(0), "solu1");
  EXPECT_EQ(olderBoardResourceName(12), "gamesave12");
  EXPECT_EQ(designerLevelFileName(57), "gm57.bytes");
  EXPECT_EQ(designerSolutionFileName(57), "so57.bytes");
  EXPECT_EQ(boardSnapshotFileName(), "gs0.bytes");
  EXPECT_EQ(authoringBoardCopyName(3), "gamesave3.bytes");
  EXPECT_EQ(authoringSolutionCopyName(3), "so3.bytes");
  EXPECT_EQ(olderAuthoringSolutionCopyName(3), "solu3.bytes");
}

TEST(LevelFiles, PlacesByPlatform) {
  const fs::path data = "/data/user";
  const fs::path designer = "/work/levels/";
  struct Case {
    Platform platform;
    fs::path level, solution, snapshot;
  };
  const Case cases[] = {
      {Platform::Android, "/data/user/gm57.bytes", "/data/user/so57.bytes", "/data/user/gs0.bytes"},
      // The iPhone keeps the designer level in the designer's folder, but
      // the solution and the snapshot in its data folder.
      {Platform::IPhone, "/work/levels/gm57.bytes", "/data/user/so57.bytes", "/data/user/gs0.bytes"},
      {Platform::Other, "/work/levels/gm57.bytes", "/work/levels/so57.bytes", "/work/levels/gs0.bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    const PlatformIdentity id{c.platform, false};
    EXPECT_EQ(designerLevelPath(57, id, data, designer), c.level);
    EXPECT_EQ(designerSolutionPath(57, id, data, designer), c.solution);
    EXPECT_EQ(boardSnapshotPath(id, data, designer), c.snapshot);
  }
}

// Design mode, the last argument, is enough by itself on Android. Without it the flag in the
// identity decides, and it counts for Platform::Other but not for the iPhone.
TEST(LevelFiles, DesignerCopiesAreReadInDesignModeOrWhenAuthoringOnADesktop) {
  EXPECT_TRUE(readsDesignerCopies({Platform::Android, false}, true));
  EXPECT_FALSE(readsDesignerCopies({Platform::Android, false}, false));
  EXPECT_FALSE(readsDesignerCopies({Platform::IPhone, true}, false));
  EXPECT_TRUE(readsDesignerCopies({Platform::Other, true}, false));
  EXPECT_FALSE(readsDesignerCopies({Platform::Other, false}, false));
}

TEST(LevelFiles, JoinRefusesNamesThatLeaveTheFolder) {
  for (std::string_view bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..\\x"})
    EXPECT_EQ(files::join("/levels", bad), std::nullopt) << bad;
  // The explicit length keeps the zero byte and the "x" after it in the view. Built from the
  // literal alone, the view would end at "gm1", which is a valid name.
  EXPECT_EQ(files::join("/levels", std::string_view("gm1\0x", 5)), std::nullopt);
  EXPECT_EQ(files::join("/levels", "gm1.bytes"), fs::path("/levels/gm1.bytes"));
  EXPECT_EQ(files::join("/levels/", "gm1.bytes"), fs::path("/levels/gm1.bytes"));
  EXPECT_EQ(files::join("/levels", "..gm1"), fs::path("/levels/..gm1"));
  EXPECT_EQ(files::join("", "gm1.bytes"), fs::path("gm1.bytes"));
  EXPECT_EQ(*files::join(fs::path(kAuthoringFolder), authoringBoardCopyName(4)),
            fs::path("Assets/Resources/gamesave4.bytes"));
}

// A designer level written to and read from a real file in its place.
TEST(LevelFiles, DesignerLevelSurvivesAFileRoundTrip) {
  const fontanal::testing::TempFolder root("level-files");
  fs::create_directories(root / "data");
  fs::create_directories(root / "designer");

  Save s;
  s.level = 57;
  s.pieza = {"CanalRecto", "CubaFuente2Col3"};
  s.positionx = {0.0f, 20.0f};
  s.positiony = {3.95f, 11.95f};
  s.positionz = {-20.0f, 40.0f};
  s.fijo = {"Y", "N"};

  const fs::path path = designerLevelPath(57, {Platform::Android, false}, root / "data", root / "designer");
  {
    const std::vector<std::uint8_t> bytes = writeLevelFile(s);
    // Leaving the inner scope destroys the stream, which flushes and closes the file. Without
    // that, the read below could find it empty or cut short.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::ifstream in(root / "data" / "gm57.bytes", std::ios::binary);
  // The extra parentheses stop this line from being parsed as a function declaration. Stream
  // buffer iterators also skip no whitespace bytes, unlike formatted reads.
  const std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const LevelFileRead r = readLevelFile(back);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(*r.save, s);
}

}  // namespace
}  // namespace fontanal
