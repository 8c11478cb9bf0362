/*
 * Runs an engine on short text scripts of pointer, touch and key events and checks what a
 * behaviour reads back frame by frame. Script events are tied to frame numbers, so a script is
 * parsed before the frames run. The tests compare the whole list of PointerLog entries, so a
 * missing or extra frame shows too.
 */
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/engine.h"

using namespace fontanal::engine;

namespace {

// What a drag or swipe behaviour would see, frame by frame.
struct PointerLog : Behaviour {
  std::vector<std::string> log;
  void update() override {
    Input& in = engine().input();
    std::string s = std::to_string(engine().time().frameCount) + ":";
    if (in.pointerPressed()) s += "P";
    if (in.pointerHeld()) s += "H";
    if (in.pointerReleased()) s += "R";
    if (in.touchCount() > 0) {
      // Indexed by the numeric value of the touch phase, so the letters must stay in the order of
      // that enum.
      static const char* kPhase[] = {"b", "m", "s", "e", "c"};
      s += std::string("t") + kPhase[static_cast<int>(in.touch(0).phase)];
    }
    if (in.keyDown(Key::Left)) s += "<";
    log.push_back(s);
  }
};

TEST(InputScriptTest, ScriptedPointerActsAsFirstTouch) {
  Engine e;
  std::string err;
  // The last number of the drag is its count of moving frames: pressed in 5, moving in 6 and 7,
  // released in 8.
  ASSERT_TRUE(
      e.inputScript().parse("# a tap, then a drag\n"
                            "2 down 100 200\n"
                            "3 up 100 200\n"
                            "5 drag 10 10 50 10 2\n"
                            "9 key_down left\n",
                            err))
      << err;
  auto* p = e.createObject("P")->addComponent<PointerLog>();
  e.runFrames(10);
  // Frame 1 is the start frame of the behaviour; it sees no input.
  EXPECT_EQ(p->log, (std::vector<std::string>{"1:", "2:PHtb", "3:Rte", "4:", "5:PHtb", "6:Htm", "7:Htm", "8:Rte", "9:<",
                                              "10:"}));
  EXPECT_EQ(e.input().pointerPosition(), Vec2(50, 10));
}

TEST(InputScriptTest, RealTouchesDriveThePointer) {
  Engine e;
  std::string err;
  ASSERT_TRUE(e.inputScript().parse("2 touch_down 0 5 5\n3 touch_move 0 9 5\n4 touch_up 0 9 5\n", err)) << err;
  auto* p = e.createObject("P")->addComponent<PointerLog>();
  e.runFrames(5);
  EXPECT_EQ(p->log, (std::vector<std::string>{"1:", "2:PHtb", "3:Htm", "4:Rte", "5:"}));
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirNumber) {
  for (const char* bad :
       {"x down 1 2", "0 down 1 2", "3 fly 1 2", "3 down 1", "3 key_down banana", "3 drag 1 2 3 4 0"}) {
    InputScript s;
    std::string err;
    // The leading newline makes the bad line the second one, so blank lines must count in the
    // reported number.
    EXPECT_FALSE(s.parse(std::string("\n") + bad + "\n", err)) << bad;
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  }
}

TEST(InputScriptTest, AClaimedPressNeverReachesTheGame) {
  Engine e;
  std::string err;
  ASSERT_TRUE(e.inputScript().parse("2 down 1 1\n3 move 2 2\n4 up 2 2\n6 down 1 1\n7 up 1 1\n", err));
  // Stands in for a widget that takes every press starting at frame 2.
  e.addInputHook([](Engine& en) {
    // Claimed in frame 2 alone, yet the move in 3 and the release in 4 stay hidden as well; the
    // new press in 6 gets through.
    if (en.time().frameCount == 2) en.input().claimPointer();
  });
  auto* p = e.createObject("P")->addComponent<PointerLog>();
  e.runFrames(7);
  EXPECT_EQ(p->log, (std::vector<std::string>{"1:", "2:", "3:", "4:", "5:", "6:PHtb", "7:Rte"}));
}

}  // namespace
