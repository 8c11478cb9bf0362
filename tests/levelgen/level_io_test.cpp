// Boards to and from level records and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"
#include "levelgen/level_io.h"
#include "support/temp_folder.h"

using namespace fontanal;
using namespace fontanal::levelgen;

namespace {

// Appends to five parallel lists at once, so one index describes one piece in all of them. x and z
// are world places 20 apart per cell, y is the height.
void put(Save& s, const std::string& name, float x, float y, float z, const std::string& code = "N") {
  s.pieza.emplace_back(name);
  s.positionx.push_back(x);
  s.positiony.push_back(y);
  s.positionz.push_back(z);
  s.fijo.emplace_back(code);
}

}  // namespace

TEST(LevelIo, BoardsSurviveTheLevelFile) {
  for (int size : {5, 6, 7}) {
    SCOPED_TRACE(size);
    Board b(size);
    // Two pieces in one cell make the stack order and the upper height part of the round trip.
    b.at({0, 0}).push_back({"BloqueFijo", "Y"});
    b.at({0, 0}).push_back({"Hierba1_3Azul", "Y"});
    b.at({size - 1, size - 1}).push_back({"CanalRecto13", "A"});
    b.at({2, 1}).push_back({"CubFuenteG1Col2", "N"});
    const Save s = saveFromBoard(b, 42);
    EXPECT_EQ(s.level, 42);
    // The first piece written stands in column 0, so its x is the board's first cell.
    EXPECT_FLOAT_EQ(s.positionx.front(), b.firstCell());
    const LevelFileRead r = readLevelFile(writeLevelFile(s));
    ASSERT_TRUE(r);
    const BoardFromSave back = boardFromSave(*r.save);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.board, b);
  }
}

TEST(LevelIo, PiecesOffTheGridAreReportedAndLeftOut) {
  Save s;
  put(s, "CanalRecto13", 0, 3.95f, 20);   // fine
  put(s, "CanalRecto24", 7, 3.95f, 20);   // between cells
  put(s, "CanalCruz", 20, 5.0f, 20);      // between levels
  // 11.95 is one level of 8 above the ground height 3.95.
  put(s, "CanalGiro12", 40, 11.95f, 40);  // nothing below it
  put(s, "CanalGiro23", 0, 3.95f, 20);    // same place as the first
  put(s, "BloqueFijo", 200, 3.95f, 0);    // far outside
  const BoardFromSave b = boardFromSave(s);
  EXPECT_EQ(b.board.size, 5);
  // Six pieces less the one that fits; the far block at 200 does not stretch the board either.
  ASSERT_EQ(b.problems.size(), 5u);
  // A size 5 board starts at -20, so x 0 is column (0 + 20) / 20 = 1 and z 20 is row 2.
  EXPECT_EQ(b.board.at({1, 2}).size(), 1u);
  int pieces = 0;
  for (const auto& c : b.board.cells) pieces += static_cast<int>(c.size());
  EXPECT_EQ(pieces, 1);
  // A position further out than a 5x5 board's first cell makes the board bigger.
  Save wide;
  put(wide, "CanalRecto13", -40, 3.95f, 60);
  EXPECT_EQ(boardFromSave(wide).board.size, 6);
  // The board starts at -40 for size 6 and at -60 for size 7, and either axis can force the
  // growth.
  put(wide, "CanalRecto13", 0, 3.95f, -60);
  EXPECT_EQ(boardFromSave(wide).board.size, 7);
}

TEST(LevelIo, ReadsBothFileKinds) {
  const fontanal::testing::TempFolder dir("levelio");
  Save s;
  put(s, "CanalRecto13", 0, 3.95f, 20, "Y");
  const auto bytes = writeLevelFile(s);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // readLevel opens the file.
  std::ofstream(dir / "a.bytes", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir / "a.json") << saveToJson(s);
  std::ofstream(dir / "bad.bytes") << "not a level";
  for (const char* f : {"a.bytes", "a.json"}) {
    const auto r = readLevel((dir / f).string());
    ASSERT_TRUE(r) << f;
    EXPECT_EQ(*r, s);
  }
  std::string why;
  EXPECT_FALSE(readLevel((dir / "bad.bytes").string(), &why));
  EXPECT_FALSE(why.empty());
  // The text from the bad file is still in why, so finding the new name shows it was replaced.
  EXPECT_FALSE(readLevel((dir / "missing.json").string(), &why));
  EXPECT_NE(why.find("missing.json"), std::string::npos);
}
