/*
 * Checks how a piece's name selects a family, and how that family translates between short codes
 * and sets of flags. The tables spell flags as letter strings, which flags() turns into PieceFlags
 * and describe() turns back for comparisons and failure messages. applyCode is the loading
 * direction, boardCodeFor and designerCodeFor are the saving ones. The later tests chain the
 * directions over families, codes and flag combinations, so a change to one side has to agree with
 * the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/designer_codes.h"
#include "core/piece_names.h"

namespace fontanal {
namespace {

using F = NameFamily;

// Starts from default PieceFlags and only switches flags on, so order and repeats make no
// difference: "f2p" and "pf2" give the same value. An unknown letter fails the test, but the
// remaining letters are still read.
PieceFlags flags(std::string_view letters) {
  // Letters: f fixed, 2 3 5 6 7 textures, p plants.
  PieceFlags r;
  for (char c : letters) {
    switch (c) {
      case 'f':
        r.esPiezaFija = true;
        break;
      case '2':
        r.esTextura2 = true;
        break;
      case '3':
        r.esTextura3 = true;
        break;
      case '5':
        r.esTextura5 = true;
        break;
      case '6':
        r.esTextura6 = true;
        break;
      case '7':
        r.esTextura7 = true;
        break;
      case 'p':
        // Plants are held in esTextura4, so '4' is not accepted as a flag letter. A "4" in the
        // tables below is a code, not a flag.
        r.esTextura4 = true;
        break;
      default:
        ADD_FAILURE() << "bad flag letter " << c;
    }
  }
  return r;
}

// Letters come out in one fixed order, with plants last, whatever order the flags were set in.
// Expected strings must follow it: "f2p" can match, "fp2" cannot.
std::string describe(const PieceFlags& f) {
  std::string s;
  if (f.esPiezaFija) s += 'f';
  if (f.esTextura2) s += '2';
  if (f.esTextura3) s += '3';
  if (f.esTextura5) s += '5';
  if (f.esTextura6) s += '6';
  if (f.esTextura7) s += '7';
  if (f.esTextura4) s += 'p';
  return s;
}

// Gives each of the seven flags one bit, so the values 0 to 127 cover every combination; 9, for
// example, is 1 + 8, fixed with plants. Fixed has to stay in bit 0, because a loop below steps
// through even values to visit movable pieces.
PieceFlags fromBits(unsigned bits) {
  PieceFlags f;
  f.esPiezaFija = bits & 1;
  f.esTextura2 = bits & 2;
  f.esTextura3 = bits & 4;
  f.esTextura4 = bits & 8;
  f.esTextura5 = bits & 16;
  f.esTextura6 = bits & 32;
  f.esTextura7 = bits & 64;
  return f;
}

// Kept by hand: a family added to NameFamily but not here is passed over by the exhaustive loops
// without a failure.
constexpr F kAllFamilies[] = {F::ControlPiezaFuente, F::ControlPiezaPfuente, F::ControlFijo,     F::ControlPiezaCubetaB,
                              F::ControlPiezaC,      F::cambiaMascara,       F::NoConfiguration, F::ControlPieza};
const std::vector<std::string> kCodes = {"N", "Y", "2", "3", "4", "5", "6", "7", "8", "9", "C", "D", "A", "B"};

TEST(PieceNames, FamilyIsTheFirstFamilyWhoseSubstringTheNameHolds) {
  // Matching looks for substrings, so "(Clone)" at the end changes nothing. A single digit can
  // decide: "PiedraFuente5" and "PiedraFuente7" land in different families. A name that fits no
  // other family, even the empty one, falls back to ControlPieza.
  const std::pair<const char*, F> cases[] = {
      {"Bloque1", F::ControlPiezaFuente},
      {"Hierba3Fuente(Clone)", F::ControlPiezaFuente},
      {"Tierra4", F::ControlPiezaFuente},
      {"LadrilloFuente", F::ControlPiezaFuente},
      {"Bloque2PiedraFuente5", F::ControlPiezaFuente},  // family 1 is tested first
      {"PiedraFuente5", F::ControlPiezaPfuente},
      {"BloqueFijo", F::ControlFijo},
      {"BloquePilars", F::ControlFijo},
      {"BloqueTierraFijo", F::ControlFijo},
      {"BloqueHFijo2", F::ControlFijo},
      {"CubaFuente2", F::ControlPiezaCubetaB},
      {"CubFuenteGC1Col2", F::ControlPiezaCubetaB},
      {"CubFuenteB", F::ControlPiezaCubetaB},
      {"CubFuenteF", F::ControlPiezaC},
      {"CuFuenteHCol3", F::ControlPiezaC},
      {"LadrilloLateral2", F::cambiaMascara},
      {"PiedraFuente7", F::NoConfiguration},
      {"BloqueCurva", F::ControlPieza},
      {"CanalRecto", F::ControlPieza},
      {"bloque1", F::ControlPieza},  // names are case-sensitive
      {"", F::ControlPieza},
  };
  for (const auto& [name, family] : cases) EXPECT_EQ(nameFamilyOf(name), family) << name;
}

TEST(PieceNames, WaterTargetAndColour) {
  struct Case {
    const char* name;
    bool target;
    int colour;
  };
  // Colour 0 means none. The highest number wins wherever it stands, so "CuFuenteCol4Col1" gives 4
  // although Col1 comes last. Target and colour are independent answers.
  const Case cases[] = {
      {"CubFuenteGC1Col2", true, 2},    {"CuFuenteCol1Col3", true, 3},  // highest suffix wins
      {"CuFuenteCol4Col1", true, 4},    {"CubaFuente", true, 0},       {"CubFuenteF(Clone)", true, 0},
      {"CuFuenteG", true, 0},           {"CuCanalCol2", false, 2},  // coloured but no target
      {"CanalCol2", false, 0},                                      // suffix without "Cu": no colour
      {"LadrilloFuenteCol1", false, 0}, {"cuFuenteCol1", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isWaterTarget(c.name), c.target) << c.name;
    EXPECT_EQ(colourOf(c.name), c.colour) << c.name;
  }
}

TEST(PieceNames, TemplateMatchTakesTheFirstContainedTemplate) {
  // The longer template must stand before the one it contains: "CubFuenteG" is part of
  // "CubFuenteGC1" and would otherwise take its pieces.
  const std::vector<std::string> ordered = {"CanalCurva", "CubFuenteGC1", "CubFuenteG", "Canal"};
  EXPECT_EQ(matchTemplate("CubFuenteGC1Col2", ordered), 1u);
  EXPECT_EQ(matchTemplate("CubFuenteG(Clone)", ordered), 2u);
  EXPECT_EQ(matchTemplate("CanalCurva(Clone)", ordered), 0u);
  EXPECT_EQ(matchTemplate("CanalRecto", ordered), 3u);
  EXPECT_EQ(matchTemplate("CubaFuente", ordered), std::nullopt);
  EXPECT_EQ(templateOrderViolation(ordered), std::nullopt);

  const std::vector<std::string> reversed = {"CubFuenteG", "CubFuenteGC1"};
  EXPECT_EQ(matchTemplate("CubFuenteGC1Col2", reversed), 0u);
  // The pair holds the index of the template that hides another, then the index of the hidden one.
  EXPECT_EQ(templateOrderViolation(reversed), (std::pair<std::size_t, std::size_t>{0, 1}));
}

// The load table, on a template with no flags set.
TEST(PieceCodes, LoadTableByFamily) {
  // The digits in the column names are positions in kAllFamilies, counted from one: f136 covers
  // the first, third and sixth. The fourth and seventh have no column because codes leave their
  // flags empty.
  struct Row {
    const char* code;
    const char* f136;
    const char* f8;
    const char* f2;
    const char* f5;
  };
  // Codes are compared whole, so "YY" is not read as "Y"; like "Z" and the empty string it sets
  // nothing. The same code can differ by family: "4" gives "f2p", "f3" or "fp".
  const Row rows[] = {
      {"N", "", "", "", ""},
      {"Y", "f", "f", "f", ""},
      {"2", "f2", "f2", "f2", ""},
      {"3", "f3", "f3", "f3", ""},
      {"4", "f2p", "f2p", "f3", "fp"},
      {"5", "f3p", "f3p", "", ""},
      {"6", "f5", "f5", "f5", ""},
      {"7", "f5p", "f5p", "", ""},
      {"8", "f6", "f6", "f6", ""},
      {"9", "f6p", "f6p", "", ""},
      {"C", "f7", "f7", "f7", ""},
      {"D", "f7p", "f7p", "", ""},
      {"A", "", "2", "", ""},
      {"B", "", "3", "", ""},
      {"Z", "", "", "", ""},
      {"YY", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    for (F f : {F::ControlPiezaFuente, F::ControlFijo, F::cambiaMascara})
      EXPECT_EQ(describe(applyCode(f, r.code, {})), r.f136);
    EXPECT_EQ(describe(applyCode(F::ControlPieza, r.code, {})), r.f8);
    EXPECT_EQ(describe(applyCode(F::ControlPiezaPfuente, r.code, {})), r.f2);
    EXPECT_EQ(describe(applyCode(F::ControlPiezaC, r.code, {})), r.f5);
    EXPECT_EQ(describe(applyCode(F::ControlPiezaCubetaB, r.code, {})), "");
    EXPECT_EQ(describe(applyCode(F::NoConfiguration, r.code, {})), "");
  }
}

TEST(PieceCodes, CodesApplyOnTopOfTheTemplate) {
  struct Case {
    F family;
    const char* code;
    const char* before;
    const char* after;
  };
  // In the second row, "2" on "3p" switches on fixed and texture 2, keeps texture 3 and drops
  // plants, giving "f23p". "N" does not unfix a fixed template, and "A" leaves plants alone.
  const Case cases[] = {
      {F::ControlPieza, "6", "p", "f5"},     // plants off clears the template's plants
      {F::ControlPieza, "2", "3p", "f23p"},  // nothing is cleared but plants
      {F::ControlPieza, "N", "f", "f"},        {F::ControlPieza, "A", "p", "2p"},
      {F::ControlPiezaCubetaB, "Y", "f", "f"},  // a pool keeps its template state
      {F::ControlPiezaCubetaB, "Y", "", ""},   {F::ControlPiezaPfuente, "4", "", "f3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(describe(applyCode(c.family, c.code, flags(c.before))), c.after) << c.code << " on " << c.before;
}

// The board saver's codes and the designer's, side by side.
TEST(PieceCodes, BoardSaverAndDesignerCodes) {
  struct Row {
    F family;
    const char* flags;
    const char* board;
    const char* designer;
  };
  // When several textures are set, the highest one picks the code: "f367" gives "C", the same
  // texture 7 code that "f7p" turns into "D" by adding plants. Movable ControlPieza pieces have
  // codes for textures 2 and 3 only, so "5p" falls back to "N".
  const Row rows[] = {
      {F::ControlPieza, "", "N", "N"},
      {F::ControlPieza, "f", "Y", "Y"},
      {F::ControlPieza, "f2", "2", "2"},
      {F::ControlPieza, "f2p", "4", "4"},
      {F::ControlPieza, "f23p", "5", "5"},
      {F::ControlPieza, "f3", "3", "3"},
      {F::ControlPieza, "f25", "6", "6"},
      {F::ControlPieza, "f6p", "9", "9"},
      {F::ControlPieza, "f367", "C", "C"},
      {F::ControlPieza, "f7p", "D", "D"},
      {F::ControlPieza, "2", "A", "A"},  // movable with a texture stays movable
      {F::ControlPieza, "2p", "A", "A"},
      {F::ControlPieza, "3", "B", "B"},
      {F::ControlPieza, "23", "B", "B"},
      {F::ControlPieza, "5p", "N", "N"},
      {F::ControlPiezaFuente, "f2p", "4", "4"},
      {F::ControlPiezaFuente, "2", "N", "2"},  // the designer records textures unfixed
      {F::ControlFijo, "7p", "N", "D"},
      {F::ControlFijo, "f7p", "D", "D"},
      {F::cambiaMascara, "f", "Y", "Y"},
      {F::cambiaMascara, "3", "N", "3"},
      {F::ControlPiezaPfuente, "f26", "8", "8"},
      {F::ControlPiezaPfuente, "f3", "3", "3"},
      {F::ControlPiezaPfuente, "f2357", "C", "C"},
      {F::ControlPiezaPfuente, "f", "Y", "Y"},
      {F::ControlPiezaPfuente, "26", "N", "N"},
      {F::ControlPiezaCubetaB, "f", "Y", "Y"},
      {F::ControlPiezaCubetaB, "23p", "N", "N"},
      {F::ControlPiezaC, "p", "4", "4"},
      {F::ControlPiezaC, "f", "Y", "Y"},
      {F::ControlPiezaC, "27", "N", "N"},
      {F::NoConfiguration, "f2p", "N", "N"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(r.family)) + " " + r.flags);
    EXPECT_EQ(boardCodeFor(r.family, flags(r.flags)), r.board);
    EXPECT_EQ(designerCodeFor(r.family, flags(r.flags)), r.designer);
  }
}

// "4" and "3" load to the same flags here, so the saver cannot tell which one was read. The stored
// code may change after a load and save, while the piece does not.
TEST(PieceCodes, StoneFountainReadsFourAsTextureThreeAndWritesThree) {
  const PieceFlags loaded = applyCode(F::ControlPiezaPfuente, "4", {});
  EXPECT_EQ(describe(loaded), "f3");
  EXPECT_EQ(boardCodeFor(F::ControlPiezaPfuente, loaded), "3");
}

// What the board saver writes, loaded again on the same template, gives the
// piece back as it was loaded: for every family, code and a plain or fixed
// template. In particular a channel loaded with "A" comes back movable.
TEST(PieceCodes, BoardSaverCodesReloadToTheSameFlags) {
  for (F family : kAllFamilies)
    for (const char* tmpl : {"", "f"})
      for (const std::string& code : kCodes) {
        // Flags are compared rather than codes, since several codes may load alike. Both loads
        // must start from the same template, because codes apply on top of it. For ControlPieza on
        // an empty template, "A" loads as "2", is saved as "A" and loads as "2" again.
        const PieceFlags loaded = applyCode(family, code, flags(tmpl));
        const std::string saved = boardCodeFor(family, loaded);
        EXPECT_EQ(applyCode(family, saved, flags(tmpl)), loaded)
            << "family " << static_cast<int>(family) << " template '" << tmpl << "' code " << code << " saved as "
            << saved;
      }
  EXPECT_EQ(boardCodeFor(F::ControlPieza, applyCode(F::ControlPieza, "A", {})), "A");
}

TEST(PieceCodes, BoardSaverNeverFixesAMovablePiece) {
  // Family 5 is left out: a coloured piece can never be dragged, and "4" is
  // its only way to keep plants.
  for (F family : kAllFamilies) {
    // An unfixed "p" in this family is saved as "4", which loads as "fp", so the check below would
    // fail for it.
    if (family == F::ControlPiezaC) continue;
    for (unsigned bits = 0; bits < 128; bits += 2) {  // even: not fixed
      const PieceFlags f = fromBits(bits);
      // The piece's own flags serve as the template, so the saved code alone could make it fixed.
      // Saving a movable ControlPieza "2" as code "2" would do that; "A" does not.
      EXPECT_FALSE(applyCode(family, boardCodeFor(family, f), f).esPiezaFija)
          << "family " << static_cast<int>(family) << " flags " << describe(f);
    }
  }
}

// The loader ignores a code it does not know without reporting it, so a designer code outside
// kCodes would lose the piece's state unnoticed. All 128 flag sets are tried for each listed
// family, including combinations that no single code produces.
TEST(PieceCodes, EveryDesignerCodeIsInTheLoadTable) {
  for (F behaviour : kAllFamilies)
    for (unsigned bits = 0; bits < 128; ++bits) {
      const std::string code = designerCodeFor(behaviour, fromBits(bits));
      const bool listed = std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
      EXPECT_TRUE(listed) << "behaviour " << static_cast<int>(behaviour) << " flags " << describe(fromBits(bits))
                          << " code " << code;
    }
}

}  // namespace
}  // namespace fontanal
