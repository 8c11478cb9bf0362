// Inputs without bounds and boards nobody could build: damaged and empty
// level files, piles of pieces on one cell, hostile scripts and command
// lines, a snapshot that cannot be written, and memory that must stay flat
// however often a level is built again.
#include <cmath>
#include <fstream>

#include "core/geometry.h"
#include "core/nrbf_writer.h"
#include "designer/designer_fixture.h"
#include "engine/render/mesh.h"
#include "play/play_scene.h"
#include "reliability/reliability.h"

namespace fontanal::reliability {
namespace {

namespace files = engine::files;
using CJ = shared::ControladorJuego;

// ---------------------------------------------------------------- damaged and empty level files

TEST(LevelFiles, AFileWithNothingToFillNeverCompletesAndSaysWhy) {
  const auto level1 = files::readAll(fs::path(FONTANAL_SOURCE_DIR) / "assets" / "levels" / "gm1.bytes");
  ASSERT_TRUE(level1);
  // One bit flipped in a member's name: the file may still read with that
  // list gone.
  auto flip = [&](const std::string& member) {
    std::vector<std::uint8_t> bytes = *level1;
    const auto at = std::search(bytes.begin(), bytes.end(), member.begin(), member.end());
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end()) *at ^= 0x01;
    return bytes;
  };
  Save blocksOnly;
  blocksOnly.pieza = {std::string("BloqueFijo")};
  blocksOnly.positionx = {0};
  blocksOnly.positiony = {geometry::rootY(0)};
  blocksOnly.positionz = {0};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"the positions' member name flipped", flip("positionx"), "no water target"},
      {"the names' member name flipped", flip("pieza"), "refused"},
      {"an empty board", writeLevelFile(Save{}), "holds no pieces"},
      {"a board without targets", writeLevelFile(blocksOnly), "no water target"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path dir = testFolder("level");
    ASSERT_TRUE(files::writeAtomic(dir / "assets" / "levels" / "gm1.bytes", k.bytes));
    ::setenv("FONTANAL_ASSETS", (dir / "assets").c_str(), 1);
    // runGame points the assets at the source tree; this run needs its own.
    std::vector<std::string> args = {
        "fontanal", "--headless", "--level", "1", "--frames", "300", "--report", "--data-dir", (dir / "data").string()};
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int code = 0;
    std::string said;
    {
      CerrCapture cap;
      code = app::main(static_cast<int>(argv.size()), argv.data(), out, err);
      said = cap.text();
    }
    resetSharedValues();
    ASSERT_EQ(code, 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["requiredFuentes"], 0);
    EXPECT_EQ(j["misionComplete"], false);
    EXPECT_FALSE(readJson(dir / "data" / "preferences.json").contains("levelMaxP1"));
    EXPECT_NE(said.find(k.reason), std::string::npos) << said;
  }
  ::unsetenv("FONTANAL_ASSETS");
}

// ---------------------------------------------------------------- many pieces on one cell

class PiledBoard : public testing::PlayScene {
 protected:
  int piecesOnCell(float x, float z) {
    int n = 0;
    for (engine::GameObject* g : pieces()) {
      const auto p = g->transform()->position();
      if (std::fabs(p.x - x) < 1 && std::fabs(p.z - z) < 1) ++n;
    }
    return n;
  }
};

TEST_F(PiledBoard, TheBuilderTakesWhatABoardCanHoldAndRefusesTheRestWithAReason) {
  struct Case {
    const char* what;
    std::vector<testing::Piece> board;
    float cellX, cellZ;
    int onCell, total;
    const char* reason;
  };
  std::vector<testing::Piece> pile = testing::solvedRow(), spread;
  for (int i = 0; i < 300; ++i) pile.push_back({"CanalRecto13", 40, 40});
  // 400 pieces, one a cell, over a field far wider than any board.
  for (int i = 0; i < 400; ++i)
    spread.push_back({"BloqueFijo", 20.0f * static_cast<float>(i % 20), 20.0f * static_cast<float>(i / 20)});
  const Case cases[] = {
      {"300 channels on one cell", pile, 40, 40, geometry::kMaxStackLevels, 3 + geometry::kMaxStackLevels,
       "at most 7 levels"},
      {"400 pieces, one a cell", spread, 0, 0, 1, geometry::kMaxBoardPieces, "at most 343 pieces"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    writeLevel(1, k.board);
    CerrCapture cap;
    open(1);
    EXPECT_EQ(piecesOnCell(k.cellX, k.cellZ), k.onCell);
    EXPECT_EQ(static_cast<int>(pieces().size()), k.total);
    EXPECT_NE(cap.text().find(k.reason), std::string::npos) << cap.text();
    // A restart builds the same board again, not one beside the other.
    slm()->doRestartLevel();
    frames(2);
    EXPECT_EQ(static_cast<int>(pieces().size()), k.total);
  }
}

TEST_F(PiledBoard, TheRowStillSolvesWithAPileBesideIt) {
  std::vector<testing::Piece> board = testing::solvedRow();
  for (int i = 0; i < 300; ++i) board.push_back({"CanalRecto13", 40, 40});
  writeLevel(1, board);
  CerrCapture quiet;
  open(1);
  EXPECT_EQ(CJ::requiredFuentes, 1);
  EXPECT_GT(framesUntilComplete(600), 0);
}

class DesignerSpawn : public testing::DesignerTest {};

TEST_F(DesignerSpawn, TheStartCellTakesAFullStackAndNoMore) {
  openDesigner(1);
  CerrCapture cap;
  for (int i = 0; i < 40; ++i) d()->IncluirPieza("CanalCruz");
  int onSpawn = 0;
  for (engine::GameObject* g : e().findObjectsWithTag("Pieza"))
    if (!g->destroyRequested() && std::fabs(g->transform()->position().x + 20) < 1 &&
        std::fabs(g->transform()->position().z + 20) < 1)
      ++onSpawn;
  EXPECT_EQ(onSpawn, geometry::kMaxStackLevels);
  EXPECT_TRUE(d()->spawnLleno);
  EXPECT_NE(cap.text().find("start cell"), std::string::npos);
}

// ---------------------------------------------------------------- scripts and command lines

TEST(CommandLine, UnboundedInputsAreRefusedWithTheirExitCodes) {
  const fs::path dir = testFolder("inputs");
  const fs::path data = dir / "data";
  auto script = [&](const std::string& name, const std::string& text) {
    EXPECT_TRUE(files::writeAtomic(dir / name, text));
    return (dir / name).string();
  };
  const std::string out = (dir / "out.bytes").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"a folder as the script", {"--headless", "--input-script", dir.string()}, 1, "folder"},
      {"a missing script", {"--headless", "--input-script", (dir / "none").string()}, 1, "cannot"},
      {"an endless script", {"--headless", "--input-script", "/dev/zero"}, 2, "larger than"},
      {"a drag of two billion frames",
       {"--headless", "--input-script", script("a.txt", "1 drag 0 0 10 10 2000000000\n")},
       2,
       "at most"},
      {"a drag of fifty million frames",
       {"--headless", "--input-script", script("b.txt", "1 drag 0 0 10 10 50000000\n")},
       2,
       "at most"},
      {"a thousandth finger", {"--headless", "--input-script", script("e.txt", "1 touch_down 999 5 5\n")}, 2, "finger"},
      {"an event a century away",
       {"--headless", "--input-script", script("c.txt", "200000000000 down 1 1\n")},
       2,
       "frame"},
      {"frames without end", {"--headless", "--frames", "100000000000"}, 2, "--frames"},
      {"seconds without end", {"--headless", "--seconds", "1e12"}, 2, "--seconds"},
      {"dumping a folder", {"level", "dump", dir.string()}, 1, "folder"},
      {"encoding a folder", {"level", "encode", dir.string(), out}, 1, "folder"},
      {"dumping an endless file", {"level", "dump", "/dev/zero"}, 1, "more than"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> args = k.args;
    if (args[0] != "level") args.insert(args.end(), {"--data-dir", data.string()});
    const RunResult r = runGame(args);
    EXPECT_EQ(r.code, k.code);
    EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
  }
  // Within the bounds a script still runs.
  const RunResult ok = runGame(
      {"--headless", "--input-script", script("d.txt", "1 drag 0 0 10 10 36000\n"), "--data-dir", data.string()});
  EXPECT_EQ(ok.code, 0) << ok.err;
}

// ---------------------------------------------------------------- the snapshot

class Snapshot : public testing::PlayScene {};

TEST_F(Snapshot, ASnapshotThatCannotBeWrittenRefusesTheSolutionAndSaysSo) {
  writeLevel(12, testing::openRow(), testing::solvedRow());
  // A file where the designer's folder should be: the snapshot cannot be written.
  fs::remove_all(dir() / "designer");
  ASSERT_TRUE(files::writeAtomic(dir() / "designer", std::string("x")));
  open(12);
  CerrCapture cap;
  slm()->showSolution();
  slm()->okSolution();
  EXPECT_FALSE(slm()->solution);
  EXPECT_EQ(SaveLoadManager::numSoluciones, 6);  // nothing spent
  ASSERT_TRUE(slm()->aviso);
  EXPECT_TRUE(slm()->aviso->gameObject()->activeInHierarchy());
  EXPECT_NE(slm()->aviso->text.find("cannot be shown"), std::string::npos);
  EXPECT_NE(cap.text().find("could not be kept"), std::string::npos) << cap.text();
  seconds(5.5f);
  EXPECT_FALSE(slm()->aviso->gameObject()->activeInHierarchy());
}

// ---------------------------------------------------------------- counting

class TestSolution : public testing::PlayScene {};

TEST_F(TestSolution, TheDevelopersSolutionBoardIsCountedAfreshNotOnTopOfTheBoardItReplaces) {
  // Found by the soak: the filled pools of the board it cleared stayed counted.
  writeLevel(12, testing::solvedRow(), testing::solvedRow());
  open(12);
  ASSERT_GT(framesUntilComplete(600), 0);
  ASSERT_EQ(CJ::numFuentes, 1);
  slm()->doTestSolution();
  seconds(6);
  EXPECT_EQ(CJ::numFuentes, 1);
  EXPECT_LE(CJ::numFuentes, CJ::requiredFuentes);
}

// ---------------------------------------------------------------- memory over restarts

class Restarts : public testing::PlayScene {};

TEST_F(Restarts, TwoThousandRestartsKeepMeshesAndMemoryFlat) {
  e().storage().setResourceRoots({fs::path(FONTANAL_SOURCE_DIR) / "assets"});
  open(1);
  ASSERT_GE(pieces().size(), 3u);
  slm()->doRestartLevel();
  frames(1);  // the old board's destruction takes effect
  const std::size_t meshes = engine::Mesh::liveCount();
  const std::size_t rssStart = rssBytes();
  std::size_t rssEnd = 0;
  for (int i = 1; i <= 2000; ++i) {
    slm()->doRestartLevel();
    frames(1);
    // Every restart builds fresh meshes; what the old board drew must go with it.
    if (i % 250 == 0) {
      ASSERT_EQ(engine::Mesh::liveCount(), meshes) << "after " << i << " restarts";
      rssEnd = rssBytes();
    }
  }
  std::cout << "2000 restarts: " << meshes << " meshes throughout, resident " << (rssStart >> 10) << " KB -> "
            << (rssEnd >> 10) << " KB\n";
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers hold freed memory back on purpose
  // A kept mesh per piece built was about 31 KB a restart: 60 MB over these.
  EXPECT_LT(rssEnd, rssStart + (std::size_t(16) << 20));
#endif
}

}  // namespace
}  // namespace fontanal::reliability
