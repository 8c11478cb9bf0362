/*
 * Checks the JSON text form of a saved board in both directions. Printed text is compared with an
 * exact string, and text read back is compared with the Save, or the level file bytes, it came
 * from. The byte round trip goes from Save to level file, back to Save, to JSON, to Save and to
 * bytes again, so the binary reader and writer are exercised with the JSON pair. Text that
 * describes no board must give both a false result and an error message.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save_json.h"

namespace fontanal {
namespace {

// A refused text is recorded as a non-fatal failure and an empty Save is returned, so the caller
// can go on without dereferencing a missing one.
Save fromJsonOk(const std::string& text) {
  const SaveFromJson r = saveFromJson(text);
  EXPECT_TRUE(r) << r.error;
  return r ? *r.save : Save{};
}

TEST(SaveJson, PrintsTheDocumentShape) {
  Save s;
  s.level = 3;
  s.pieza = {"Canal\"1\"", std::nullopt};
  // 20.0f prints as plain 20, but negative zero keeps its fraction as -0.0, because an integer
  // zero has no sign to read back.
  s.positionx = {20.0f, -0.0f};
  s.positiony = {3.95f, 0.1f};
  // JSON has no number for infinity, so it is printed as a string.
  s.positionz = {-40.0f, std::numeric_limits<float>::infinity()};
  s.fijo = {"N", std::nullopt};
  EXPECT_EQ(saveToJson(s),
            R"({"level": 3, "pieces": [{"name": "Canal\"1\"", "x": 20, "y": 3.95, "z": -40, "code": "N"}, )"
            R"({"name": null, "x": -0.0, "y": 0.1, "z": "Infinity", "code": null}]})");
  // The fijo list still holds two entries here; the flag alone makes the printer leave the code
  // keys out.
  s.hasFijo = false;
  EXPECT_EQ(saveToJson(s).find("code"), std::string::npos);
}

// write -> json -> write gives the same bytes.
TEST(SaveJson, LevelFileBytesSurviveTheTextForm) {
  std::vector<Save> cases;
  {
    Save s;
    s.level = 57;
    const char* names[] = {
        "CanalRecto", "CubFuenteGC1Col2", "Hierba1\tTab", "Bloque\\Fijo", "CuFuente\xC3\xA9", "\x01\x1f", ""};
    float v = 0.1f;
    for (const char* n : names) {
      s.pieza.push_back(n);
      s.positionx.push_back(v);
      // Over the seven names v grows from 0.1 to about 129, so y reaches about -1.3e9 while z
      // starts near 1e-21, which tests large and small exponents.
      s.positiony.push_back(-v * 1e7f);
      s.positionz.push_back(v * 1e-20f);
      s.fijo.push_back("Y");
      v *= 3.3f;
    }
    s.fijo[2] = "A";
    s.fijo[4] = std::nullopt;
    s.pieza[3] = std::nullopt;
    cases.push_back(s);
  }
  {
    Save s;
    s.level = std::numeric_limits<std::int32_t>::min();
    const float odd[] = {-0.0f,
                         0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         16777216.0f,
                         123456792.0f,
                         std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity(),
                         3.95f,
                         1e10f};
    for (float f : odd) {
      // NaN only as the canonical quiet NaN: the text form keeps no
      // NaN sign or payload.
      const bool nan = std::isnan(f);
      s.pieza.push_back("p");
      s.positionx.push_back(f);
      s.positiony.push_back(nan ? f : -f);
      // Dividing by three turns min() into a subnormal and rounds denorm_min() to zero.
      s.positionz.push_back(nan ? f : f / 3.0f);
      s.fijo.push_back("N");
    }
    cases.push_back(s);
  }
  {
    Save s;  // empty board, with its codes list
    cases.push_back(s);
  }
  {
    Save s;
    s.pieza = {"a", "b"};
    s.positionx = {1, 2};
    s.positiony = {1, 2};
    s.positionz = {1};  // a short list
    s.hasFijo = false;
    cases.push_back(s);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // These bytes are the reference; the JSON is made from what the reader gets out of them, not
    // from the original case.
    const std::vector<std::uint8_t> bytes = writeLevelFile(cases[i]);
    const LevelFileRead read = readLevelFile(bytes);
    ASSERT_TRUE(read) << read.error;
    const std::string text = saveToJson(*read.save);
    EXPECT_EQ(writeLevelFile(fromJsonOk(text)), bytes) << text;
  }
}

TEST(SaveJson, EveryFloatReadsBackToTheSameBits) {
  std::mt19937 rng(7);
  Save s;
  for (int i = 0; i < 6000; ++i) {
    s.pieza.push_back("p");
    for (auto* list : {&s.positionx, &s.positiony, &s.positionz}) {
      float f;
      // Each 32-bit draw is taken as a float's bit pattern, so infinities and subnormals can turn
      // up too. The fixed seed repeats the same values on each run.
      do f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
      while (std::isnan(f));  // NaN payloads are not kept
      list->push_back(f);
    }
  }
  s.hasFijo = false;
  EXPECT_EQ(fromJsonOk(saveToJson(s)), s);
}

// One coded piece is enough to give the whole board a code list, and pieces without a code are
// then filled in with "N". An empty board has no piece lacking a code, so it keeps its list.
TEST(SaveJson, MissingCodesMeanNoCodesOnlyWhenAllAreMissing) {
  const Save none = fromJsonOk(R"({"level": 1, "pieces": [{"name": "a", "x": 1, "y": 2, "z": 3}]})");
  EXPECT_FALSE(none.hasFijo);
  const Save some = fromJsonOk(
      R"({"level": 1, "pieces": [{"name": "a", "x": 1, "y": 2, "z": 3}, {"name": "b", "x": 1, "y": 2, "z": 3, "code": "Y"}]})");
  ASSERT_TRUE(some.hasFijo);
  EXPECT_EQ(some.fijo, (std::vector<std::optional<std::string>>{"N", "Y"}));
  const Save empty = fromJsonOk(R"({"level": 0, "pieces": []})");
  EXPECT_TRUE(empty.hasFijo);
  EXPECT_TRUE(empty.pieza.empty());
}

TEST(SaveJson, RefusesTextThatIsNoBoard) {
  // The numeric cases go past a type's range: 3000000000 is above the int32 limit of 2147483647,
  // and 1e50 is above the largest float, about 3.4e38.
  const char* bad[] = {
      "",
      "[]",
      R"({"level": 1})",
      R"({"level": 1.5, "pieces": []})",
      R"({"level": 3000000000, "pieces": []})",
      R"({"level": 1, "pieces": [], "extra": 0})",
      R"({"level": 1, "pieces": [{"name": "a", "x": 1, "w": 2}]})",
      R"({"level": 1, "pieces": [{"name": "a"}, {"name": "b", "x": 1}]})",  // x after a piece without it
      R"({"level": 1, "pieces": [{"name": 5}]})",
      R"({"level": 1, "pieces": [{"x": "ten"}]})",
      R"({"level": 1, "pieces": [{"x": 1e50}]})",
      R"({"level": 1, "pieces": [{"code": 4}]})",
      R"({"level": 1, "pieces": [3]})",
      R"({"level": 1, "pieces": [)",
  };
  for (const char* text : bad) {
    const SaveFromJson r = saveFromJson(text);
    EXPECT_FALSE(r) << text;
    EXPECT_FALSE(r.error.empty()) << text;
  }
}

}  // namespace
}  // namespace fontanal
