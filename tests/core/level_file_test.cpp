/*
 * Checks the level file code in both directions, from Save to bytes and from bytes to Save.
 * Expected bytes are put together record by record with the builder B and compared with the
 * writer's output, whole or in part, and written files are read back and compared with the Save
 * they came from. For the reader, B also makes streams in other valid layouts, and broken or
 * oversized ones that must be refused with a fitting reason. Object ids tie the records together,
 * so the expected numbers follow from the writer's order of lists, arrays and strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"
#include "core/save.h"

namespace fontanal {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hand assembly of MS-NRBF records, independent of the writer, so tests can
// state expected bytes and build streams the writer never makes.
struct B {
  // The stream so far. The methods only append and return the same builder, so the order of calls
  // is the order of bytes. Nothing checks that ids, counts and lengths agree, which lets a test
  // break them on purpose.
  Bytes b;
  B& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  B& i32(std::int32_t v) {
    // Lowest byte first: 57 becomes 39 00 00 00 in hex. The cast to unsigned makes the shifts of a
    // negative value plain bit moves, so -1 gives four FF bytes.
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
    return *this;
  }
  B& f32(float f) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(f))); }
  B& str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow. A length of 200 gives C8 01: the low byte of 200 | 0x80 is C8, and 200 >> 7 is 1.
    // The count is of bytes, not characters.
    while (n >= 0x80) {
      b.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  B& raw(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }

  B& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  B& library(std::int32_t id = 2, std::string_view name = "Lib") { return u8(12).i32(id).str(name); }
  B& bos(std::int32_t id, std::string_view s) { return u8(6).i32(id).str(s); }
  B& ref(std::int32_t id) { return u8(9).i32(id); }
  B& null() { return u8(10); }
  B& nulls256(std::uint8_t n) { return u8(13).u8(n); }
  B& nullsMany(std::int32_t n) { return u8(14).i32(n); }
  B& end() { return u8(11); }

  // Save with the given member names, all lists typed as SystemClass.
  // "level" is Primitive Int32; anything else is a SystemClass member.
  B& saveClass(std::int32_t id, const std::vector<std::string>& members, std::string_view name = "Save") {
    // The names, the type bytes and the extra type information are three separate runs, each in
    // member order. The Int32 member has type byte 0 and extra byte 8; a list has type byte 3 and
    // its class name as a string.
    u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) str(m);
    for (const auto& m : members) u8(m == "level" ? 0 : 3);
    for (const auto& m : members) {
      if (m == "level")
        u8(8);
      else
        str(m == "positionx" || m == "positiony" || m == "positionz" ? kFloatListClassName : kStringListClassName);
    }
    // The class names library 2, so the stream needs a library record with that id. The members'
    // values are not written here: the caller appends them next, in the order of the names.
    return i32(2);
  }
  B& stringList(std::int32_t id, std::int32_t itemsRef, std::int32_t size) {
    u8(4).i32(id).str(kStringListClassName).i32(3).str("_items").str("_size").str("_version");
    // Type byte 6 marks an array of strings and the two zeros mark primitives, whose extra bytes 8
    // and 8 say Int32. An array of strings has no extra information, which is why three members
    // have only two extra bytes.
    u8(6).u8(0).u8(0).u8(8).u8(8);
    return ref(itemsRef).i32(size).i32(size);
  }
  B& floatList(std::int32_t id, std::int32_t itemsRef, std::int32_t size) {
    u8(4).i32(id).str(kFloatListClassName).i32(3).str("_items").str("_size").str("_version");
    u8(7).u8(0).u8(0).u8(11).u8(8).u8(8);
    return ref(itemsRef).i32(size).i32(size);
  }
  // Record 1 repeats no names or types but takes them from the object whose id is given as
  // metadata, so a list of the same kind must have been written in full before it. The values then
  // follow that object's member order.
  B& listWithId(std::int32_t id, std::int32_t metadata, std::int32_t itemsRef, std::int32_t size) {
    return u8(1).i32(id).i32(metadata).ref(itemsRef).i32(size).i32(size);
  }
  // Writes only the head of the array. The caller must append strings, references and nulls that
  // fill exactly length slots, a null run counting for as many slots as it covers.
  B& stringArray(std::int32_t id, std::int32_t length) { return u8(17).i32(id).i32(length); }
  // Unlike the string array, this one is complete: slots past the given values are filled with
  // 0.0. A length below the number of values would still write them all.
  B& floatArray(std::int32_t id, const std::vector<float>& values, std::int32_t length) {
    u8(15).i32(id).i32(length).u8(11);
    for (float f : values) f32(f);
    for (auto i = static_cast<std::int32_t>(values.size()); i < length; ++i) f32(0.0f);
    return *this;
  }
};

// The names are all different while the codes are all the same, so a written board has one string
// object per name and one shared by the codes. Coordinates repeat: x runs from -60 to 60 in steps
// of 20, and y takes 3.95, 11.95 and 19.95.
Save board(int n, const std::string& code = "N") {
  Save s;
  s.level = 57;
  for (int i = 0; i < n; ++i) {
    s.pieza.push_back("Canal" + std::to_string(i));
    s.positionx.push_back(20.0f * static_cast<float>(i % 7) - 60.0f);
    s.positiony.push_back(3.95f + 8.0f * static_cast<float>(i % 3));
    s.positionz.push_back(-20.0f * static_cast<float>(i % 5));
    s.fijo.push_back(code);
  }
  return s;
}

Save readOk(const Bytes& bytes) {
  LevelFileRead r = readLevelFile(bytes);
  EXPECT_TRUE(r) << r.error;
  // On a refusal the failure is already recorded, and an empty Save lets the calling test go on to
  // its own checks without touching a missing value.
  return r ? *r.save : Save{};
}

bool endsWith(const Bytes& whole, const Bytes& tail) {
  return whole.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), whole.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// --- Writer: the exact layout ---------------------------------------------

TEST(LevelFileWriter, OnePieceFileHasTheExactRecordLayout) {
  Save s;
  s.level = 12;
  s.pieza = {"CanalRecto"};
  s.positionx = {20.0f};
  s.positiony = {3.95f};
  s.positionz = {-40.0f};
  s.fijo = {"Y"};

  B e;
  // The ids follow the writer's order: 1 the Save, 2 the library, 3 to 7 the five lists, 8 to 12
  // their arrays, then 13 and up for strings as they occur.
  e.header(1).library(2, kSaveLibraryName);
  e.u8(5).i32(1).str("Save").i32(6);
  for (auto m : {"level", "pieza", "positionx", "positiony", "positionz", "fijo"}) e.str(m);
  e.u8(0).u8(3).u8(3).u8(3).u8(3).u8(3);
  e.u8(8)
      .str(kStringListClassName)
      .str(kFloatListClassName)
      .str(kFloatListClassName)
      .str(kFloatListClassName)
      .str(kStringListClassName)
      .i32(2);
  e.i32(12).ref(3).ref(4).ref(5).ref(6).ref(7);
  // Only the first list of each kind, 3 and 4, spells out its layout. Lists 5 and 6 borrow that of
  // 4, and list 7 that of 3.
  e.stringList(3, 8, 1).floatList(4, 9, 1).listWithId(5, 4, 10, 1).listWithId(6, 4, 11, 1).listWithId(7, 3, 12, 1);
  e.stringArray(8, 4).bos(13, "CanalRecto").nulls256(3);
  e.floatArray(9, {20.0f}, 4).floatArray(10, {3.95f}, 4).floatArray(11, {-40.0f}, 4);
  e.stringArray(12, 4).bos(14, "Y").nulls256(3);
  e.end();

  EXPECT_EQ(writeLevelFile(s), e.b);
}

TEST(LevelFileWriter, CodelessFileDropsFijoAndShiftsTheIds) {
  Save s = board(2);
  s.hasFijo = false;
  s.fijo.clear();
  const Bytes bytes = writeLevelFile(s);

  B head;
  head.header(1).library(2, kSaveLibraryName);
  head.u8(5).i32(1).str("Save").i32(5);
  for (auto m : {"level", "pieza", "positionx", "positiony", "positionz"}) head.str(m);
  head.u8(0).u8(3).u8(3).u8(3).u8(3);
  head.u8(8)
      .str(kStringListClassName)
      .str(kFloatListClassName)
      .str(kFloatListClassName)
      .str(kFloatListClassName)
      .i32(2);
  // With no code list the later ids move down: the lists are 3 to 6, the arrays 7 to 10, and the
  // names start at 11.
  head.i32(57).ref(3).ref(4).ref(5).ref(6);
  head.stringList(3, 7, 2).floatList(4, 8, 2).listWithId(5, 4, 9, 2).listWithId(6, 4, 10, 2);
  head.stringArray(7, 4).bos(11, "Canal0").bos(12, "Canal1").nulls256(2);
  head.floatArray(8, s.positionx, 4).floatArray(9, s.positiony, 4).floatArray(10, s.positionz, 4).end();
  EXPECT_EQ(bytes, head.b);

  const Save back = readOk(bytes);
  EXPECT_FALSE(back.hasFijo);
  EXPECT_EQ(back.codeAt(0), "N");
  EXPECT_EQ(back.codeAt(1), "N");
  EXPECT_EQ(back, s);
}

// Element arrays: capacity, the spare slots as one null run, float spare
// slots 0.0, and codes shared by reference. The whole tail of the file after
// the list records is fixed by the piece count.
TEST(LevelFileWriter, ElementArraysCarrySpareCapacityAsOneNullRun) {
  struct Case {
    int pieces;
    std::int32_t length;
    Bytes spare;
  };
  // Capacity starts at 4 and doubles until the pieces fit, so 5 pieces get 8 slots and leave 3
  // spare; no pieces means no capacity. One spare slot takes a plain null, up to 255 a run with a
  // one-byte count, and more a run with a four-byte count: 1024 - 513 = 511, which is FF 01 00 00.
  const Case cases[] = {
      {0, 0, {}},
      {1, 4, {13, 3}},
      {4, 4, {}},
      {5, 8, {13, 3}},  // ObjectNullMultiple256, 3
      {7, 8, {10}},     // one ObjectNull
      {8, 8, {}},
      {9, 16, {13, 7}},
      {257, 512, {13, 255}},
      {300, 512, {13, 212}},             // still ObjectNullMultiple256: 212 < 256
      {513, 1024, {14, 0xFF, 1, 0, 0}},  // ObjectNullMultiple, 511
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    const Save s = board(c.pieces);
    EXPECT_EQ(listCapacityFor(c.pieces), c.length);

    B tail;
    tail.stringArray(8, c.length);
    for (int i = 0; i < c.pieces; ++i) tail.bos(13 + i, *s.pieza[static_cast<std::size_t>(i)]);
    tail.raw(c.spare);
    tail.floatArray(9, s.positionx, c.length)
        .floatArray(10, s.positiony, c.length)
        .floatArray(11, s.positionz, c.length);
    tail.stringArray(12, c.length);
    if (c.pieces > 0) tail.bos(13 + c.pieces, "N");              // first "N" is a string object ...
    for (int i = 1; i < c.pieces; ++i) tail.ref(13 + c.pieces);  // ... every later one a reference
    tail.raw(c.spare).end();

    const Bytes bytes = writeLevelFile(s);
    EXPECT_TRUE(endsWith(bytes, tail.b));
    // _size and _version of the pieza list.
    B sizes;
    sizes.ref(8).i32(c.pieces).i32(c.pieces);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), sizes.b.begin(), sizes.b.end()), bytes.end());
    EXPECT_EQ(readOk(bytes), s);
  }
}

TEST(LevelFileWriter, DistinctCodesEachGetOneStringObjectAndNullsStayNull) {
  Save s = board(5);
  s.fijo = {"Y", "2", "Y", std::nullopt, "2"};
  s.pieza[1] = std::nullopt;
  s.pieza[2] = std::nullopt;
  const Bytes bytes = writeLevelFile(s);

  B tail;
  // Names: 4 string objects would be 13..16, but two names are null (one run).
  tail.stringArray(8, 8).bos(13, "Canal0").nulls256(2).bos(14, "Canal3").bos(15, "Canal4").nulls256(3);
  tail.floatArray(9, s.positionx, 8).floatArray(10, s.positiony, 8).floatArray(11, s.positionz, 8);
  // The codes are Y, 2, Y, null, 2: the third refers back to 16 and the fifth to 17. The null
  // between them takes no id, and being alone it is a single null record, not a run of one.
  tail.stringArray(12, 8).bos(16, "Y").bos(17, "2").ref(16).null().ref(17).nulls256(3).end();
  EXPECT_TRUE(endsWith(bytes, tail.b));
  EXPECT_EQ(readOk(bytes), s);
}

TEST(LevelFileWriter, EveryRecordShapeReadsBackAsWritten) {
  std::vector<Save> cases;
  cases.push_back(board(0));
  cases.push_back(board(1, "A"));
  cases.push_back(board(37, "9"));
  {
    Save s = board(6);
    s.level = -3;
    // Six pieces but two codes and four z values: the shorter lists must come back short, not
    // padded to the piece count.
    s.fijo.resize(2);       // short codes list
    s.positionz.resize(4);  // short position list
    s.pieza[5] =
        "CuFuente\xC3\xA9"
        "Col2";                            // UTF-8
    s.pieza[4] = std::string(200, 'x');    // two-byte length prefix
    s.pieza[3] = std::string(20000, 'y');  // three-byte length prefix
    s.pieza[2] = "";
    // Multi-byte characters after long ASCII runs (the reader checks ASCII in blocks).
    s.pieza[1] = "CanalCruzLargo\xC3\xA9x";
    s.pieza[0] = std::string(16, 'a') + "\xE2\x82\xAC" + std::string(9, 'b') + "\xF0\x9F\x92\xA7";
    cases.push_back(s);
  }
  {
    Save s = board(3);
    // The check below needs Save's comparison to treat an unchanged NaN as equal; comparing the
    // floats with == would fail on a perfect round trip.
    s.positionx = {-0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    s.positiony = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 1e-30f};
    s.fijo = {std::nullopt, std::nullopt, std::nullopt};
    cases.push_back(s);
  }
  {
    Save s = board(3);
    s.hasFijo = false;
    s.fijo.clear();
    s.positionx.clear();
    cases.push_back(s);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Bytes bytes = writeLevelFile(cases[i]);
    EXPECT_EQ(readOk(bytes), cases[i]);
    // Writing the result again must give the same bytes, which also catches differences that a
    // comparison by value could hide, such as -0.0 turned into 0.0.
    EXPECT_EQ(writeLevelFile(readOk(bytes)), bytes);
  }
}

// Past eight distinct codes the writer looks them up another way; every code
// must still be written once and referred to after.
TEST(LevelFileWriter, ManyDistinctCodesAreEachWrittenOnce) {
  Save s = board(24);
  for (int i = 0; i < 24; ++i) s.fijo[static_cast<std::size_t>(i)] = "c" + std::to_string(i % 12);
  const Bytes bytes = writeLevelFile(s);

  B tail;
  tail.stringArray(12, 32);
  for (int i = 0; i < 12; ++i) tail.bos(37 + i, "c" + std::to_string(i));  // names took ids 13..36
  for (int i = 0; i < 12; ++i) tail.ref(37 + i);
  tail.nulls256(8).end();
  EXPECT_TRUE(endsWith(bytes, tail.b));
  EXPECT_EQ(readOk(bytes), s);
}

// Records larger than the writer's first guess at the size: long names whose
// length prefixes take two and three bytes, and one past a megabyte.
TEST(LevelFileWriter, RecordsLargerThanTheFirstBufferAreWrittenWhole) {
  struct Case {
    const char* what;
    int pieces;
    std::size_t nameLength;
  };
  const Case cases[] = {
      {"300 names of 300 bytes", 300, 300},
      {"60 names of 20,000 bytes", 60, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Save s = board(c.pieces);
    for (int i = 0; i < c.pieces; ++i)
      s.pieza[static_cast<std::size_t>(i)] = std::string(c.nameLength, static_cast<char>('a' + i % 26));
    const Bytes bytes = writeLevelFile(s);

    B names;
    names.stringArray(8, listCapacityFor(c.pieces));
    for (int i = 0; i < c.pieces; ++i) names.bos(13 + i, *s.pieza[static_cast<std::size_t>(i)]);
    names.nulls256(static_cast<std::uint8_t>(listCapacityFor(c.pieces) - c.pieces));
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), names.b.begin(), names.b.end()), bytes.end());
    EXPECT_EQ(readOk(bytes), s);
    EXPECT_EQ(writeLevelFile(readOk(bytes)), bytes);
  }
}

// --- Reader: streams other writers may produce ----------------------------

TEST(LevelFileReader, AcceptsGeneralStreamsOfTheListedRecords) {
  // Strings by reference to objects written elsewhere, nulls one by one,
  // ObjectNullMultiple for a short run, libraries interleaved, lists written
  // inline as member values, fijo as a null member, members out of order
  // plus an unknown one.
  B s;
  s.header(1).library(2, "Other.Assembly");
  s.u8(5).i32(1).str("Save").i32(6);
  for (auto m : {"pieza", "extra", "level", "positionx", "fijo", "positiony"}) s.str(m);
  // Extra type information is written only for members that need it. The string member gets none,
  // so the next line has "L" for pieza and goes straight on to the 8 of level.
  s.u8(3).u8(1).u8(0).u8(3).u8(3).u8(3);  // "extra" is a String member
  s.str("L").u8(8).str("L").str("L").str("L").i32(2);
  s.ref(3);
  s.library(40, "Interleaved").bos(20, "Hierba1");  // extra: an inline string, reused below
  s.i32(9);                                         // level
  // positionx written inline, its array by reference.
  s.u8(4).i32(4).str("FloatList").i32(3).str("_size").str("_items").str("_version");
  s.u8(0).u8(7).u8(0).u8(8).u8(11).u8(8);
  s.i32(3).ref(9).i32(77);
  s.null();                                     // fijo
  s.u8(1).i32(5).i32(4).i32(2).ref(10).i32(2);  // positiony inline, through the layout of object 4
  s.stringList(3, 8, 3);
  // Eight slots: a reference, two nulls, "Canal" and a run of four. The list's size is 3, so
  // "Canal" in the fourth slot lies beyond it and must not appear in pieza.
  s.stringArray(8, 8).ref(20).null().null().bos(21, "Canal").nullsMany(4);
  // Float arrays, the second with more capacity than the first.
  s.floatArray(9, {1.0f, 2.0f, 3.0f}, 4).floatArray(10, {4.0f, 5.0f}, 16).end();

  const Save save = readOk(s.b);
  EXPECT_EQ(save.level, 9);
  ASSERT_EQ(save.pieza.size(), 3u);
  EXPECT_EQ(save.pieza[0], "Hierba1");
  EXPECT_EQ(save.pieza[1], std::nullopt);
  EXPECT_EQ(save.pieza[2], std::nullopt);
  EXPECT_EQ(save.positionx, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(save.positiony, (std::vector<float>{4.0f, 5.0f}));
  EXPECT_TRUE(save.positionz.empty());  // absent: no entry has a position
  EXPECT_FALSE(save.hasPosition(0));
  EXPECT_FALSE(save.hasFijo);
  EXPECT_EQ(save.codeAt(2), "N");
}

TEST(LevelFileReader, ShortCodesReadAsNAndARootOtherThanSaveIsPassedOver) {
  B s;
  // The header names object 30 as the root, but that is the wrapper; the board has to be found by
  // its class name further on.
  s.header(30).library();
  // A root object that is not the board, then the board.
  s.u8(4).i32(30).str("Wrapper").i32(1).str("v").u8(0).u8(8).i32(5);
  s.saveClass(1, {"level", "pieza", "positionx", "positiony", "positionz", "fijo"});
  s.i32(4).ref(3).ref(4).ref(5).ref(6).ref(7);
  s.stringList(3, 8, 2).floatList(4, 9, 2).listWithId(5, 4, 10, 2).listWithId(6, 4, 11, 2);
  // Two pieces but a code list of size 1: the second piece has no code of its own and falls back
  // to N.
  s.listWithId(7, 3, 12, 1);
  s.stringArray(8, 2).bos(13, "Canal").bos(14, "Canal");
  s.floatArray(9, {0, 20}, 2).floatArray(10, {3.95f, 3.95f}, 2).floatArray(11, {0, 0}, 2);
  s.stringArray(12, 4).bos(15, "Y").nulls256(3).end();

  const Save save = readOk(s.b);
  ASSERT_TRUE(save.hasFijo);
  EXPECT_EQ(save.fijo.size(), 1u);
  EXPECT_EQ(save.codeAt(0), "Y");
  EXPECT_EQ(save.codeAt(1), "N");
  EXPECT_TRUE(save.hasPosition(1));
}

// --- Reader: untrusted bytes -----------------------------------------------

// A valid stream around a Save whose pieza list is given by `pieza` (records
// written as the list object 3 and whatever it refers to).
Bytes withPieza(const Bytes& piezaRecords, std::int32_t size = 1) {
  // The list has id 3 and expects its elements in array 8, so the records passed in have to define
  // 8 unless its absence belongs to the case. The size is the list's declared one and can be set
  // apart from the array's length.
  B s;
  s.header().library().saveClass(1, {"level", "pieza"}).i32(0).ref(3);
  s.stringList(3, 8, size).raw(piezaRecords).end();
  return s.b;
}

TEST(LevelFileReader, RefusesMalformedStreamsWithAReason) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // The reason is a piece of the message that the stream must give, so a stream refused on other
  // grounds fails the test. New cases should therefore hold one fault and be well formed up to it.
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "stream ends early"});
  cases.push_back({"no header", B{}.library().end().b, "serialization header"});
  cases.push_back({"bad version", B{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end().b, "version"});
  cases.push_back({"unknown record", B{}.header().u8(0x20).b, "unknown record type 32"});
  cases.push_back({"MemberPrimitiveTyped", B{}.header().u8(8).u8(8).i32(1).end().b, "unknown record type 8"});
  cases.push_back({"BinaryArray", B{}.header().u8(7).i32(1).b, "unknown record type 7"});
  cases.push_back({"reference at top level", B{}.header().ref(1).end().b, "outside an object"});
  cases.push_back(
      {"no Save class", B{}.header().library().saveClass(1, {"level"}, "Board").i32(1).end().b, "no Save class"});
  cases.push_back({"no pieza", B{}.header().library().saveClass(1, {"level"}).i32(1).end().b, "no pieza"});
  cases.push_back({"missing library", B{}.header().saveClass(1, {"level"}).i32(1).end().b, "missing library id 2"});
  cases.push_back({"reference to a missing id", withPieza(B{}.stringArray(8, 1).ref(99).b), "missing object id 99"});
  cases.push_back({"string that refers to its own array", withPieza(B{}.stringArray(8, 1).ref(8).b), "not a string"});
  cases.push_back({"list refers to itself",
                   [] {
                     B s;
                     s.header().library().saveClass(1, {"level", "pieza"}).i32(0).ref(3);
                     s.stringList(3, 3, 0).end();
                     return s.b;
                   }(),
                   "wrong kind"});
  cases.push_back({"ClassWithId before its layout", withPieza(B{}.u8(1).i32(9).i32(50).b), "missing class id 50"});
  cases.push_back({"duplicate id", withPieza(B{}.stringArray(8, 1).bos(8, "x").b), "defined twice"});
  cases.push_back({"size past the array", withPieza(B{}.stringArray(8, 1).bos(13, "x").b, 2), "beyond its array"});
  cases.push_back({"negative size", withPieza(B{}.stringArray(8, 1).bos(13, "x").b, -1), "negative size"});
  cases.push_back({"null run past the end", withPieza(B{}.stringArray(8, 4).nulls256(5).b), "past the end"});
  cases.push_back({"zero ObjectNullMultiple", withPieza(B{}.stringArray(8, 4).nullsMany(0).b), "not positive"});
  cases.push_back({"strings as float list",
                   [] {
                     B s;
                     s.header().library().saveClass(1, {"level", "pieza", "positionx"}).i32(0).ref(3).ref(4);
                     // Both lists share the empty array 8. With no element to fail on, the kind of
                     // the array itself has to be checked.
                     s.stringList(3, 8, 0).stringList(4, 8, 0).stringArray(8, 0).end();
                     return s.b;
                   }(),
                   "positionx has elements of the wrong kind"});
  cases.push_back({"doubles as float list",
                   [] {
                     B s;
                     s.header().library().saveClass(1, {"level", "pieza", "positionx"}).i32(0).ref(3).ref(4);
                     s.stringList(3, 8, 0).floatList(4, 9, 1).stringArray(8, 0);
                     // Primitive type 6 is a 64-bit float, so the one element takes eight bytes,
                     // written here as two zero integers.
                     s.u8(15).i32(9).i32(1).u8(6).i32(0).i32(0).end();
                     return s.b;
                   }(),
                   "not float32"});
  cases.push_back({"level not int32",
                   [] {
                     B s;
                     s.header().library();
                     s.u8(5).i32(1).str("Save").i32(1).str("level").u8(0).u8(7).i32(2).u8(1).u8(0).end();
                     return s.b;
                   }(),
                   "level is not an int32"});
  cases.push_back({"invalid UTF-8", withPieza(B{}.stringArray(8, 1).bos(13, "\xC3\x28").b), "not UTF-8"});
  // A bad byte at every place of the ASCII blocks and past them.
  for (int at : {7, 8, 9, 15, 16, 23}) {
    // FF can't occur in UTF-8. After 7 letters it is the last of the first eight bytes, after 8
    // the first of the next eight, and after 9 the second; 15, 16 and 23 probe the following
    // borders in the same way.
    const std::string name = std::string(static_cast<std::size_t>(at), 'n') + "\xFF" + "tail";
    cases.push_back({"invalid UTF-8 after ASCII", withPieza(B{}.stringArray(8, 1).bos(13, name).b), "not UTF-8"});
  }
  cases.push_back({"nothing after the last record",
                   [] {
                     Bytes b = writeLevelFile(board(2));
                     b.pop_back();
                     return b;
                   }(),
                   "stream ends early"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelFileRead r = readLevelFile(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.rfind("unreadable: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(LevelFileReader, HugeDeclaredSizesAreRefusedWithoutAllocating) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // The length bytes FF FF FF FF 07 decode to 0x7FFFFFFF, the largest int32; a last byte of 0F
  // makes it 0xFFFFFFFF, past the range. The six-byte length stands for 0 and is refused for its
  // own length, not its value. In the last row array, run and size all agree, so only a limit tied
  // to the file's size can refuse it.
  const Case cases[] = {
      {"string length", withPieza(B{}.stringArray(8, 1).u8(6).i32(13).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).b),
       "remaining bytes cannot hold"},
      {"string length over int32",
       withPieza(B{}.stringArray(8, 1).u8(6).i32(13).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F).b),
       "over the int32 range"},
      {"7-bit length of six bytes",
       withPieza(B{}.stringArray(8, 1).u8(6).i32(13).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x00).b),
       "over 5 bytes"},
      {"float array length", B{}.header().u8(15).i32(9).i32(0x7FFFFFFF).u8(11).f32(1).end().b,
       "remaining bytes cannot hold"},
      {"negative float array length", B{}.header().u8(15).i32(9).i32(-1).u8(11).end().b, "remaining bytes cannot hold"},
      {"member count", B{}.header().library().u8(5).i32(1).str("Save").i32(0x7FFFFFFF).str("level").end().b,
       "member count"},
      // Two billion null names in a few bytes: valid NRBF, but no board.
      {"null run list", withPieza(B{}.stringArray(8, 0x7FFFFFFF).nullsMany(0x7FFFFFFF).b, 0x7FFFFFFF),
       "size the file cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelFileRead r = readLevelFile(c.bytes);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(LevelFileReader, RefusesNestingDeeperThanALevelFile) {
  // pieza as an inline list whose array is inline and whose strings are
  // inline: the deepest a level file can go, and it reads.
  auto inlineList = [](B& s) {
    // Writes the list up to its type information and stops; the values for _items, _size and
    // _version must follow, in that order.
    s.u8(4).i32(3).str("L").i32(3).str("_items").str("_size").str("_version").u8(6).u8(0).u8(0).u8(8).u8(8);
  };
  B ok;
  ok.header().library().saveClass(1, {"level", "pieza"}).i32(0);
  inlineList(ok);
  ok.stringArray(8, 1).bos(13, "Canal").i32(1).i32(1).end();
  EXPECT_EQ(readOk(ok.b).pieza, (std::vector<std::optional<std::string>>{"Canal"}));

  // One level more: the list sits inside a wrapper object.
  B deep;
  deep.header().library().saveClass(1, {"level", "pieza"}).i32(0);
  // The wrapper has one class-typed member whose value is the list, so the array and its string
  // end up one level deeper than in the stream above.
  deep.u8(4).i32(30).str("W").i32(1).str("w").u8(3).str("L");
  inlineList(deep);
  deep.stringArray(8, 1).bos(13, "Canal").i32(1).i32(1).end();
  const LevelFileRead r = readLevelFile(deep.b);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("nesting deeper"), std::string::npos) << r.error;
}

TEST(LevelFileReader, EveryTruncationIsRefused) {
  Save s = board(3);
  s.fijo = {"Y", "N", "Y"};
  const Bytes bytes = writeLevelFile(s);
  // Goes from the empty prefix up to all bytes but the last. The whole file is read after the
  // loop, showing that the cuts alone caused the refusals.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const LevelFileRead r = readLevelFile(cut);
    ASSERT_FALSE(r) << "prefix of " << n << " bytes";
    ASSERT_EQ(r.error.rfind("unreadable: ", 0), 0u);
  }
  EXPECT_EQ(readOk(bytes), s);
}

TEST(LevelFileReader, RandomByteFlipsNeverBreakTheRoundTrip) {
  Save s = board(6);
  s.fijo = {"Y", "N", "2", "N", "A", "Y"};
  s.pieza[3] = std::nullopt;
  const Bytes original = writeLevelFile(s);
  std::mt19937 rng(20240611);
  int readable = 0, refused = 0;
  for (int iter = 0; iter < 4000; ++iter) {
    Bytes bytes = original;
    const int flips = 1 + static_cast<int>(rng() % 4);
    // The mask runs from 1 to 255 and is never 0, so a single flip does change its byte; two flips
    // on the same byte may still cancel out.
    for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    const LevelFileRead r = readLevelFile(bytes);
    if (!r) {
      ++refused;
      ASSERT_EQ(r.error.rfind("unreadable: ", 0), 0u);
      continue;
    }
    ++readable;
    // The flipped bytes are not compared with the rewritten ones, since a file can be readable
    // without having the writer's layout. What must survive is the Save read from it.
    const Bytes again = writeLevelFile(*r.save);
    const LevelFileRead back = readLevelFile(again);
    ASSERT_TRUE(back) << back.error;
    ASSERT_EQ(*back.save, *r.save) << "iteration " << iter;
  }
  // Flips in float bytes keep the file readable; most others do not.
  EXPECT_GT(readable, 100);
  EXPECT_GT(refused, 100);
}

// Ids are any int32: small ones, ones past the file's size, negative ones and
// the extremes all name their objects, and each may be defined only once.
TEST(LevelFileReader, IdsAnywhereInTheInt32RangeNameTheirObjects) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Builds the same two-piece board with ids of the caller's choice. Both names are one string
  // object, written once and then referred to, and so are both codes.
  auto file = [](std::int32_t root, std::int32_t lib, std::int32_t list, std::int32_t array, std::int32_t str,
                 std::int32_t codeList, std::int32_t codeArray, std::int32_t code) {
    B s;
    s.header(root).library(lib);
    s.u8(5).i32(root).str("Save").i32(3).str("level").str("pieza").str("fijo");
    s.u8(0).u8(3).u8(3).u8(8).str(kStringListClassName).str(kStringListClassName).i32(lib);
    s.i32(7).ref(list).ref(codeList);
    s.stringList(list, array, 2).listWithId(codeList, list, codeArray, 2);
    s.stringArray(array, 4).bos(str, "Canal").ref(str).nulls256(2);
    s.stringArray(codeArray, 2).bos(code, "Y").ref(code).end();
    return s.b;
  };
  // Root, library, pieza list and array, name, fijo list and array, code;
  // then an id nothing defines.
  struct Case {
    const char* what;
    std::int32_t ids[8];
    std::int32_t missing;
  };
  // Some missing ids lie right next to used ones, such as 65534 beside 65535 and the minimum plus
  // 2 beside the minimum plus 1, so a lookup that lands nearby is caught. Zero is used as an id as
  // well.
  const Case cases[] = {
      {"small", {1, 2, 3, 4, 5, 6, 7, 8}, 9},
      {"past the file size", {100000, 70000, 65536, 65535, 1 << 20, 5000, 400, 1 << 30}, 65534},
      {"negative and extreme", {-1, kMin, kMax, kMin + 1, -70000, kMax - 1, 0, -2}, kMin + 2},
      {"mixed", {kMax, 2, -3, 4, 1 << 24, 0, kMin, 300}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& i = c.ids;
    const Save save = readOk(file(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7]));
    EXPECT_EQ(save.level, 7);
    EXPECT_EQ(save.pieza, (std::vector<std::optional<std::string>>{"Canal", "Canal"}));
    EXPECT_EQ(save.fijo, (std::vector<std::optional<std::string>>{"Y", "Y"}));

    // The name string and the code string under one id, a library id
    // defined twice, and a reference to an id nothing defines.
    const LevelFileRead twice = readLevelFile(file(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[4]));
    EXPECT_FALSE(twice);
    EXPECT_NE(twice.error.find("object id " + std::to_string(i[4]) + " defined twice"), std::string::npos)
        << twice.error;
    Bytes lib = file(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7]);
    lib.pop_back();
    lib = B{}.raw(lib).library(i[1]).end().b;
    const LevelFileRead libTwice = readLevelFile(lib);
    EXPECT_FALSE(libTwice);
    EXPECT_NE(libTwice.error.find("library id " + std::to_string(i[1]) + " defined twice"), std::string::npos)
        << libTwice.error;
    const std::int32_t missing = c.missing;
    Bytes dangling = B{}.header(i[0]).library(i[1]).saveClass(i[0], {"level", "pieza"}).b;
    // saveClass names library 2; point it at ours.
    dangling.resize(dangling.size() - 4);
    dangling = B{}.raw(dangling)
                   .i32(i[1])
                   .i32(0)
                   .ref(i[2])
                   .stringList(i[2], i[3], 1)
                   .stringArray(i[3], 1)
                   .ref(missing)
                   .end()
                   .b;
    const LevelFileRead gone = readLevelFile(dangling);
    EXPECT_FALSE(gone);
    EXPECT_NE(gone.error.find("missing object id " + std::to_string(missing)), std::string::npos) << gone.error;
  }
}

// Strings are checked a word at a time first: a fault must be found wherever
// it sits against those words, and valid multi-byte text must pass there too.
TEST(LevelFileReader, Utf8IsCheckedAtEveryPositionInAString) {
  const std::string good[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8C\x8A"};
  // In order: a byte that UTF-8 does not use, a continuation byte with no start, an overlong form,
  // a surrogate, a code point above 10FFFF and a character cut short.
  const std::string bad[] = {"\xFF", "\x80", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
  // Tries each place in strings of 0 to 19 letters, 210 combinations, so the character falls at
  // each offset within an eight-byte word, across word borders and at the very end.
  for (std::size_t length = 0; length <= 19; ++length)
    for (std::size_t at = 0; at <= length; ++at) {
      const std::string before(at, 'a'), after(length - at, 'b');
      for (const std::string& g : good) {
        const std::string name = before + g + after;
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(readOk(withPieza(B{}.stringArray(8, 1).bos(13, name).b)).pieza[0], name);
      }
      for (const std::string& f : bad) {
        const std::string name = before + f + after;
        SCOPED_TRACE(testing::PrintToString(name));
        const LevelFileRead r = readLevelFile(withPieza(B{}.stringArray(8, 1).bos(13, name).b));
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("not UTF-8"), std::string::npos) << r.error;
      }
    }
}

}  // namespace
}  // namespace fontanal
