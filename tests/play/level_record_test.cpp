// The pieces of a level's record: the catalogue reader, the star rule and
// the panel credits, and a credit earned by a real completion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/preferences.h"
#include "play/background_answer.h"
#include "play/level_catalogue.h"
#include "play/level_stars.h"
#include "play/move_history.h"
#include "play/panel_credits.h"
#include "play_scene.h"

namespace {

using namespace fontanal;

// Takes the text byte for byte, so deliberately invalid UTF-8 such as "\xff\xfe" reaches the
// reader unchanged, and "" becomes an empty vector.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// One text mixes good and unusable entries, and level 5 comes last to show that reading goes on
// past the faults before it. Level 2's only move has no "to", level 3 has no par, level 4's par is
// negative and "junk" is no object.
TEST(LevelCatalogue, ReadsParAndMovesAndToleratesWhatItCannotUse) {
  const auto c = LevelCatalogue::parse(bytes(R"({"version":1,"levels":[
    {"level":1,"part":1,"size":5,"par":1,"moves":[{"from":[20,-20],"to":[0,20]}]},
    {"level":2,"par":3,"moves":[{"from":[0,0]}]},
    {"level":3,"moves":[]},
    {"level":4,"par":-2},
    "junk",
    {"level":5,"par":2}]})"));
  // A fatal check, because the lines below dereference the optional entry; the move count is
  // checked the same way before moves[0] is read.
  ASSERT_TRUE(c.entry(1));
  EXPECT_EQ(c.entry(1)->par, 1);
  ASSERT_EQ(c.entry(1)->moves.size(), 1u);
  EXPECT_EQ(c.entry(1)->moves[0].first, engine::Vec2(20, -20));
  EXPECT_EQ(c.entry(1)->moves[0].second, engine::Vec2(0, 20));
  EXPECT_EQ(c.par(2), 3);
  EXPECT_TRUE(c.entry(2)->moves.empty()) << "a move list with a hole is dropped, par kept";
  // An entry without par, a negative par and, below, a level that is not listed all look the same
  // to the caller: no value.
  EXPECT_FALSE(c.par(3));
  EXPECT_FALSE(c.par(4));
  EXPECT_EQ(c.par(5), 2);
  EXPECT_FALSE(c.par(6));
  // Empty input, a cut-off object, a bare list, "levels" as an object and invalid UTF-8 must each
  // give an empty catalogue, not an exception.
  for (const char* bad : {"", "{", "[]", R"({"levels":{}})", "\xff\xfe"})
    EXPECT_TRUE(LevelCatalogue::parse(bytes(bad)).empty()) << bad;
}

// One level's entry read alone is the entry the whole catalogue gives it:
// duplicates, faulty entries and texts the quick pass leaves to the full
// reader alike, and every level of the packaged catalogue.
TEST(LevelCatalogue, OneLevelReadsAsTheWholeCatalogueDoes) {
  // Presence is compared before content, so two absent entries count as equal and neither optional
  // is dereferenced while empty. The lambda only tests that the readers agree, not that either is
  // right; the fixed expectations after the loop do that.
  auto same = [](const std::vector<std::uint8_t>& text, int level) {
    const auto whole = LevelCatalogue::parse(text).entry(level);
    const auto one = LevelCatalogue::parseLevel(text, level).entry(level);
    if (whole.has_value() != one.has_value()) return false;
    return !whole || (whole->par == one->par && whole->moves == one->moves);
  };
  // Each text holds something a shortcut could read differently from the full parser: repeated
  // keys, a level written 1.0, escaped quotes, numbers such as 3e0, 1e999 and 01, trailing text, a
  // byte order mark, and lists nested 70 and 50 deep. A new kind of fault needs only a new line
  // here, since no expected result is written beside it.
  const std::vector<std::string> texts = {
      R"({"version":1,"levels":[{"level":1,"par":1,"moves":[{"from":[20,-20],"to":[0,20]}]},"junk",
         {"level":2,"par":3,"moves":[{"from":[0,0]}]},{"level":3,"moves":[]},{"level":4,"par":-2},
         {"level":5,"par":1,"moves":[{"from":[0,0],"to":[20,0]}]},{"level":5,"par":2,"moves":{}},
         {"level":6,"par":4},{"level":6},{"level":7,"score":1.5,"seed":18446744073709551615,"par":2,
         "ideas":["a",[true,false,null],{}],"moves":[{"from":[-0.5,20],"to":[0,-20]}]}]})",
      R"({"levels":[{"level":1,"par":1}],"levels":[{"level":1,"par":2}]})",
      R"({"levels":[{"level":1,"par":1,"level":2},{"level":2,"par":5}]})",
      R"({"levels":[{"level":1.0,"par":1},{"level":2,"name":"a\"b","par":2},{"level":3,"par":3e0}]})",
      "{\"levels\":[{\"level\":1,\"par\":1},{\"level\":2,\"name\":\"\\u00e9t\xc3\xa9\",\"par\":2}]}",
      R"({"levels":[{"level":1,"par":1},{"level":2,"par":1e999}]})",
      R"({"levels":[{"level":1,"par":1}]} x)",
      R"({"levels":[{"level":1,"par":1},{"level":2,"par":01}]})",
      R"({"levels":[{"level":1,"par":1}],"levels":{}})",
      "\xef\xbb\xbf{\"levels\":[{\"level\":1,\"par\":1}]}",
      R"({"levels":{}})",
      "",
      // Faults inside another level's entry, which is only checked in passing.
      R"({"levels":[{"level":1,"par":1},{"level":2,"par":1,}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"ideas":[1,]}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"par" 1}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"name":"open}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"ideas":[tru]}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"moves":[{"from":[0,0],"to":[0,0]]}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"x":{"level":3},"par":2}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"par":-}]})",
      R"({"levels":[{"level":1,"par":1},{"level":2,"par":2)",
      "{\"levels\":[{\"level\":1,\"par\":1},{\"level\":2,\"x\":" + std::string(70, '[') + std::string(70, ']') + "}]}",
      "{\"levels\":[{\"level\":1,\"par\":1},{\"level\":2,\"x\":" + std::string(50, '[') + std::string(50, ']') + "}]}",
  };
  for (const std::string& t : texts) {
    // Levels 0 and 8 appear in none of the texts, so asking for a level that is not there is
    // compared too.
    for (int level = 0; level <= 8; ++level) EXPECT_TRUE(same(bytes(t), level)) << "level " << level << " of " << t;
  }
  // Level 5 is listed with par 1 and one move, then with par 2 and "moves":{}. The later par
  // replaces the earlier one.
  EXPECT_EQ(LevelCatalogue::parseLevel(bytes(texts[0]), 5).par(5), 2) << "the last entry wins";
  // The winning entry's moves are no list, so they read as empty; the good move of the earlier
  // entry is not carried over.
  EXPECT_TRUE(LevelCatalogue::parseLevel(bytes(texts[0]), 5).entry(5)->moves.empty());
  // The last entry wins only among those that have a par: {"level":6} comes after par 4 and does
  // not erase it.
  EXPECT_EQ(LevelCatalogue::parseLevel(bytes(texts[0]), 6).par(6), 4) << "an entry without par is skipped";
  EXPECT_FALSE(LevelCatalogue::parseLevel(bytes(texts[0]), 5).par(6)) << "only the level asked for";

  // The path is built from the source folder, so the test does not depend on the directory it is
  // run from.
  const auto packaged =
      engine::files::readAll(std::filesystem::path(FONTANAL_SOURCE_DIR) / "assets" / "levels" / "catalogue.json");
  ASSERT_TRUE(packaged);
  const LevelCatalogue whole = LevelCatalogue::parse(*packaged);
  // Counts the levels really compared. Without it the loop would also pass if both readers found
  // nothing at all.
  int withPar = 0;
  for (int level = 1; level <= 560; ++level) {
    const auto w = whole.entry(level);
    const auto one = LevelCatalogue::parseLevel(*packaged, level).entry(level);
    // Fatal, since the comparisons below dereference both entries after testing only the first.
    ASSERT_EQ(w.has_value(), one.has_value()) << "packaged level " << level;
    if (!w) continue;
    ++withPar;
    EXPECT_EQ(w->par, one->par) << "packaged level " << level;
    EXPECT_EQ(w->moves, one->moves) << "packaged level " << level;
  }
  // Ten of the 560 numbers asked for have no entry. This total has to change along with the
  // packaged catalogue.
  EXPECT_EQ(withPar, 550);
}

// The one parser both readers use: what it finds wrong, entry by entry, and
// a text that is no catalogue at all.
TEST(CatalogueText, NamesEachFaultAtItsEntry) {
  // A case gives only the inside of the "levels" list, and its expectations apply to the last
  // entry, which lets the repeated-level case put a good entry first.
  struct Case {
    const char* levels;    // the "levels" list
    CatalogueFault fault;  // of the last entry
    const char* why;
  };
  // The messages are compared whole, so a change of wording in the parser must be made here too.
  // In the second level 4 case with a bad move the first move is good and the next has a "from" of
  // one number.
  const std::vector<Case> cases = {
      {R"({"level":1,"par":1,"moves":[{"from":[20,-20],"to":[0,20]}]})", CatalogueFault::None, ""},
      {R"({"level":1})", CatalogueFault::None, ""},
      {R"("junk")", CatalogueFault::NoLevel, "a catalogue entry without a level number"},
      {R"({"level":"one","par":1})", CatalogueFault::NoLevel, "a catalogue entry without a level number"},
      {R"({"level":1.5,"par":1})", CatalogueFault::NoLevel, "a catalogue entry without a level number"},
      {R"({"level":3,"par":1,"moves":{}})", CatalogueFault::MovesNotAList, "level 3: moves is not a list"},
      {R"({"level":4,"par":1,"moves":[{"from":[0,0]}]})", CatalogueFault::BadMove,
       "level 4: a move needs \"from\":[x,z] and \"to\":[x,z]"},
      {R"({"level":4,"par":2,"moves":[{"from":[0,0],"to":[20,0]},{"from":[0],"to":[20,0]}]})", CatalogueFault::BadMove,
       "level 4: a move needs \"from\":[x,z] and \"to\":[x,z]"},
      {R"({"level":4,"par":1,"moves":[{"from":[0,"a"],"to":[20,0]}]})", CatalogueFault::BadMove,
       "level 4: a move needs \"from\":[x,z] and \"to\":[x,z]"},
      {R"({"level":5,"par":1},{"level":5,"par":2})", CatalogueFault::Repeated, "level 5: listed twice"},
  };
  for (const Case& c : cases) {
    const CatalogueText t = parseCatalogue(std::string(R"({"version":1,"levels":[)") + c.levels + "]}");
    // Faults have two levels: a bad entry is reported on its own item, while error stays empty
    // because the text as a whole is still a catalogue.
    EXPECT_TRUE(t.error.empty()) << c.levels;
    ASSERT_FALSE(t.items.empty()) << c.levels;
    EXPECT_EQ(t.items.back().fault, c.fault) << c.levels;
    EXPECT_EQ(t.items.back().why, c.why) << c.levels;
    // One bad move empties the whole list, even when a good move stands before it, so no caller
    // can replay half a solution.
    if (c.fault == CatalogueFault::BadMove || c.fault == CatalogueFault::MovesNotAList) {
      EXPECT_TRUE(t.items.back().entry.moves.empty()) << "a faulty move list gives no moves: " << c.levels;
    }
  }
  // This is the first case without the wrapping object: valid JSON, but with no "levels" list in
  // it.
  const CatalogueText good = parseCatalogue(cases[0].levels);
  EXPECT_FALSE(good.error.empty()) << "an entry alone is not a catalogue";
  // Here the whole text is refused: error is set and no items are handed out, including for an
  // object that has a version but no list.
  for (const char* bad : {"", "{", "[]", R"({"levels":{}})", R"({"version":1})", "\xff\xfe"}) {
    const CatalogueText t = parseCatalogue(bad);
    EXPECT_FALSE(t.error.empty()) << bad;
    EXPECT_TRUE(t.items.empty()) << bad;
  }
}

TEST(LevelStars, ThreeAtParTwoUpToParPlusTwoOneBeyondAtMostTwoAfterAHint) {
  struct Case {
    int moves, par;
    bool hinted;
    int stars;
  };
  // With par 1, one move earns 3 stars, two or three moves earn 2 (up to 1 + 2) and four earn 1. A
  // hint lowers 3 to 2 but leaves 1 alone. Par 0 is a real par, while a negative one means there
  // is none and gives 0 stars.
  for (const Case& c : std::vector<Case>{{1, 1, false, 3},
                                         {2, 1, false, 2},
                                         {3, 1, false, 2},
                                         {4, 1, false, 1},
                                         {9, 2, false, 1},
                                         {1, 1, true, 2},
                                         {4, 1, true, 1},
                                         {0, 0, false, 3},
                                         {3, -1, false, 0},
                                         {3, -1, true, 0}})
    EXPECT_EQ(level_stars::starsFor(c.moves, c.par, c.hinted), c.stars) << c.moves << " vs par " << c.par;
  EXPECT_EQ(level_stars::text(2), "\u2605\u2605\u2606");
  // No stars give an empty string, not three hollow ones, so an ungraded level shows nothing.
  EXPECT_EQ(level_stars::text(0), "");
}

TEST(LevelStars, KeepsTheBest) {
  engine::Preferences p;
  // The result tells whether the stored best was raised: 2 is new, 1 is refused and leaves 2 in
  // place, 3 replaces it.
  EXPECT_TRUE(level_stars::record(p, 7, 2));
  EXPECT_FALSE(level_stars::record(p, 7, 1));
  EXPECT_EQ(level_stars::best(p, 7), 2);
  EXPECT_TRUE(level_stars::record(p, 7, 3));
  // Read through the raw key to pin the stored name, the level number being its suffix; renaming
  // it would lose players' saved stars.
  EXPECT_EQ(p.getInt("Estrellas7", 0), 3);
  p.setInt("Estrellas8", 99);  // a hand-edited file shows at most three
  EXPECT_EQ(level_stars::best(p, 8), 3);
}

TEST(PanelCredits, OneCreditPerCompletedPanelOnceEach) {
  engine::Preferences p;
  // The arguments are the part and the highest level completed, and the result is the number of
  // credits newly paid. A panel is ten levels, so 9 pays nothing and, as the next line checks,
  // writes no count either.
  EXPECT_EQ(panel_credits::award(p, 1, 9), 0);
  EXPECT_FALSE(p.hasKey("NumSoluciones"));
  EXPECT_EQ(panel_credits::award(p, 1, 10), 1);
  // With no count stored the player is taken to have 6, so the first credit stores 7.
  EXPECT_EQ(p.getInt("NumSoluciones", 6), 7);
  EXPECT_EQ(panel_credits::award(p, 1, 10), 0);
  EXPECT_EQ(panel_credits::award(p, 1, 19), 0);
  // Progress opened far ahead pays every finished panel at once.
  EXPECT_EQ(panel_credits::award(p, 1, 50), 4);
  // Level 50 completes five panels; the first was already paid, so four are added: 7 + 4 = 11.
  EXPECT_EQ(p.getInt("NumSoluciones", 6), 11);
  // Each paid panel leaves its own mark, here part 1, panel 5. These marks are what stop a second
  // payment.
  EXPECT_EQ(p.getInt("CreditoPanelP1_5", 0), 1);
  // Part 8 holds 351..400: its first panel ends at 360.
  EXPECT_EQ(panel_credits::award(p, 8, 359), 0);
  EXPECT_EQ(panel_credits::award(p, 8, 360), 1);
  EXPECT_EQ(panel_credits::award(p, 12, 600), 0);
}

using CreditScene = fontanal::testing::PlayScene;

// Completing level 10 finishes the first panel: one credit, shown in the box
// and on the badge; playing it again pays nothing.
TEST_F(CreditScene, CompletingTheTenthLevelEarnsACreditOnce) {
  // The channel already stands between fountain and pool, so the level completes by itself,
  // without a drag.
  writeLevel(10, fontanal::testing::solvedRow());
  e().prefs().setInt("levelMaxP1", 9);
  // Starting from 2 instead of the default 6 shows that the stored count is the one raised.
  e().prefs().setInt("NumSoluciones", 2);
  e().prefs().setInt("RateDone", 1);  // level 10 would ask for a rating first
  open(10);
  ASSERT_GT(framesUntilComplete(900), 0);
  auto* h = e().findObjectOfType<MoveHistory>();
  ASSERT_NE(h, nullptr);
  // Graded once the solver's par has come from its thread.
  for (int i = 0; i < 20000 && h->parPending(); ++i) {
    // Frames and short sleeps alternate, so the scene keeps running while the solver's thread
    // works. The limit of 20000 rounds keeps a stuck solver from hanging the test.
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  frames(2);
  EXPECT_EQ(e().prefs().getInt("NumSoluciones", 6), 3);
  EXPECT_EQ(textOf(slm()->textNumS), "3");
  EXPECT_TRUE(h->creditBox->activeSelf());
  EXPECT_EQ(textOf(h->creditLabel), "+1 solution credit!");

  ASSERT_TRUE(click(slm()->RestartButton));
  frames(1);
  EXPECT_FALSE(h->creditBox->activeSelf());
  // The restarted board is solved from the start as well, so this second completion needs no
  // input.
  ASSERT_GT(framesUntilComplete(900), 0);
  frames(2);
  EXPECT_EQ(e().prefs().getInt("NumSoluciones", 6), 3);
  EXPECT_FALSE(h->creditBox->activeSelf());
}

// A board no sequence of moves completes has no par: the count shows moves only.
TEST_F(CreditScene, ABoardWithoutASolutionShowsMovesWithoutPar) {
  // The same row as openRow() but with a Col2 pool in place of Col1, which is what leaves the
  // board without a solution.
  writeLevel(3, {{"Hierba1_3Azul", -20, 0, 0, "Y"}, {"CanalRecto13", 0, 40}, {"CubFuenteG1Col2", 20, 0, 0, "Y"}});
  while (BackgroundAnswer<int>::active() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  open(3);
  auto* h = e().findObjectOfType<MoveHistory>();
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 20000 && h->parPending(); ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop above also ends when its rounds run out; this makes sure the search really finished
  // before its answer is judged.
  ASSERT_FALSE(h->parPending());
  frames(1);
  // A negative par is the mark for "none", the same value for which the star rule gives 0 stars.
  EXPECT_EQ(MoveHistory::par, -1);
  EXPECT_EQ(textOf(h->movesLabel), "Moves 0");
}

}  // namespace
