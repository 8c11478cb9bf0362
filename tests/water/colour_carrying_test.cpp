// Taps, straights with waterfalls, switch blocks and the older channels and
// pools hand on the colour of the water that feeds them, so a pool of that
// colour downstream fills.
#include <gtest/gtest.h>

#include <string>

#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using ColourCarrying = WaterBoard;
using CJ = shared::ControladorJuego;

const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

// Fountain -> the piece -> a pool of the fountain's colour, all on one level,
// in a line along x (every piece below is open on sides 1 and 3).
TEST_F(ColourCarrying, WaterKeepsItsColourThroughThePiece) {
  struct Row {
    const char* piece;
    int colours;  // the piece takes colours 1..colours (the older three-colour pools: their own only)
    int only = 0;
  };
  for (Row r : {Row{"Grifo", 4}, Row{"RectaCascada13", 4}, Row{"Interruptor13", 4}, Row{"CanalAntiguo13", 4},
                Row{"CanalViejoCruz", 4}, Row{"CanalSalida13", 4}, Row{"PilaVieja13", 4}, Row{"PilaViejaA2", 4, 2},
                Row{"PilaViejaA3", 4, 3}})
    for (int c = 1; c <= r.colours; ++c) {
      if (r.only && c != r.only) continue;
      SCOPED_TRACE(std::string(r.piece) + " with " + kColourName[c] + " water");
      TearDown();
      SetUp();
      put(std::string("Hierba1_3") + kColourName[c], -20, 0);
      put(r.piece, 0, 0);
      put("CubFuenteG1Col" + std::to_string(c), 20, 0);
      open();
      seconds(2.5f);
      EXPECT_EQ(hayOrigen(piece(20, 0)), 1) << "the pool of the water's colour fills";
      EXPECT_EQ(CJ::numFuentes, 1);
    }
}

// The same pieces raised one level, pouring their side 3 down into the pool:
// the fall hands on the water's colour too.
TEST_F(ColourCarrying, FallsKeepTheColour) {
  struct Row {
    const char* piece;
    int only = 0;
  };
  for (Row r :
       {Row{"CanalAntiguo13"}, Row{"CanalViejoCruz"}, Row{"PilaVieja13"}, Row{"PilaViejaA2", 2}, Row{"PilaViejaA3", 3}})
    for (int c = 1; c <= 4; ++c) {
      if (r.only && c != r.only) continue;
      SCOPED_TRACE(std::string(r.piece) + " with " + kColourName[c] + " water");
      TearDown();
      SetUp();
      put("BloqueFijo", -40, 0);
      put("BloqueFijo", -20, 0);
      put(std::string("Hierba1_3") + kColourName[c], -40, 0, 1);
      put(r.piece, -20, 0, 1);
      put("CubFuenteG1Col" + std::to_string(c), 0, 0);
      open();
      seconds(3);
      EXPECT_EQ(hayOrigen(piece(0, 0)), 5) << "the pool of the water's colour fills from the fall";
      EXPECT_EQ(CJ::numFuentes, 1);
    }
}

}  // namespace
}  // namespace fontanal::testing
