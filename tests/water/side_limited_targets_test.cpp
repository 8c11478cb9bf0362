// Targets and pools that take water only from the sides their name lists
// ("CuFuenteL13Col4", "CubFuenteGL24Col2"), played on real boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/piece_names.h"
#include "water/cascada_test.h"
#include "water/water_board.h"

namespace fontanal::testing {
namespace {

using SideLimited = WaterBoard;
using CJ = shared::ControladorJuego;

const char* const kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

// The neighbour cell on side k of (0, 0) and the side toward (0, 0) it pours from.
struct Feed {
  float x, z;
  const char* pours;
};
const Feed kFeed[5] = {{}, {-20, 0, "3"}, {0, 20, "4"}, {20, 0, "1"}, {0, -20, "2"}};

// Every kind, every side set, fed from each of the four sides in turn: the
// piece fills (and counts) exactly when fed on a side its name lists, and
// never for water of another colour.
TEST_F(SideLimited, FillsOnlyFromItsOpenSidesAndOnlyWithItsColour) {
  int row = 0;
  for (const char* kind : {"CuFuenteL", "CubFuenteGL"})
    for (const std::string& sides : limitedSideSets())
      for (int k = 1; k <= 4; ++k) {
        const int colour = row++ % 4 + 1;
        const bool openSide = sides.find(static_cast<char>('0' + k)) != std::string::npos;
        // On an open side, also water of the next colour, which must be refused.
        for (int water : openSide ? std::vector<int>{colour, colour % 4 + 1} : std::vector<int>{colour}) {
          const std::string name = kind + sides + "Col" + std::to_string(colour);
          const std::string fountain = std::string("Hierba1_") + kFeed[k].pours + kColourName[water];
          SCOPED_TRACE(name + " fed on side " + std::to_string(k) + " by " + fountain);
          TearDown();
          SetUp();
          put(fountain, kFeed[k].x, kFeed[k].z);
          put(name, 0, 0);
          open();
          seconds(1.2f);
          ASSERT_NE(piece(0, 0), nullptr) << "the template exists";
          const bool fills = openSide && water == colour;
          EXPECT_EQ(CJ::requiredFuentes, 1) << "a water target";
          EXPECT_EQ(hayOrigen(piece(0, 0)), fills ? k : 0);
          EXPECT_EQ(CJ::numFuentes, fills ? 1 : 0);
        }
      }
}

// A channel pouring toward a closed side finds a wall there (no junction
// marker drawn), toward an open side the way out is free.
TEST_F(SideLimited, ClosedSidesStopANeighboursWayOut) {
  struct Row {
    const char* piece;
    bool wayOut;
  };
  for (Row r : {Row{"CuFuenteL1Col1", true}, Row{"CuFuenteL24Col1", false}, Row{"CubFuenteGL13Col2", true},
                Row{"CubFuenteGL234Col3", false}}) {
    SCOPED_TRACE(r.piece);
    TearDown();
    SetUp();
    put("Hierba1_3Azul", -40, 0);
    put("CanalRecto13", -20, 0);
    put(r.piece, 0, 0);
    open();
    seconds(1.5f);
    auto* casc = child(piece(-20, 0), "Cascada3")->getComponent<CascadaTest>();
    ASSERT_EQ(casc->altura, 0) << "the neighbour stands at the same level";
    EXPECT_EQ(static_cast<bool>(casc->Agua2), r.wayOut);
  }
}

// A fall lands in the centre inlet of the piece below: these pieces have
// none, so a fall never fills them, even with the fall's own side open. The
// all-open target and pool take the same fall.
TEST_F(SideLimited, AFallFromAboveDoesNotFillThem) {
  struct Row {
    const char* piece;
    bool fills;
  };
  for (Row r : {Row{"CuFuenteT6Col1", true}, Row{"CuFuenteL13Col1", false}, Row{"CubFuenteG1Col1", true},
                Row{"CubFuenteGL13Col1", false}}) {
    SCOPED_TRACE(r.piece);
    TearDown();
    SetUp();
    put("BloqueFijo", -40, 0);
    put("BloqueFijo", -20, 0);
    put("Hierba1_3Azul", -40, 0, 1);
    put("CanalRecto13", -20, 0, 1);
    put(r.piece, 0, 0);
    open();
    seconds(3);
    ASSERT_EQ(hayOrigen(piece(-20, 0, 1)), 1) << "the raised channel is fed";
    EXPECT_EQ(hayOrigen(piece(0, 0)), r.fills ? 5 : 0);
    EXPECT_EQ(CJ::numFuentes, r.fills ? 1 : 0);
  }
}

}  // namespace
}  // namespace fontanal::testing
