#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace fontanal::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Ctrl stands for either control key.
enum class Key { Left, Right, Up, Down, Escape, Enter, Space, F11, Tab, Backspace, Ctrl, Z, H, Count };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

// Raw events a backend feeds in (window system or a script). Positions in
// pixels, origin bottom-left, y up.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
  Type type = Type::PointerMove;
  Vec2 position{0};
  int finger = 0;
  Key key = Key::Left;
};

// What the game reads each frame. The pointer is button 0; on desktop the
// pointer also acts as the first touch when no real touch is down, so swipes
// and paging work with a mouse.
class Input {
 public:
  // Pointer (mouse button 0, or the first touch on a touch screen).
  bool pointerPressed() const { return pressed_ && !claimed_; }  // went down this frame
  bool pointerHeld() const { return held_ && !claimed_; }
  bool pointerReleased() const { return released_ && !claimed_; }  // went up this frame
  Vec2 pointerPosition() const { return pointer_; }

  int touchCount() const { return claimed_ ? 0 : static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }

  bool key(Key k) const { return keys_[static_cast<int>(k)]; }
  bool keyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
  bool keyUp(Key k) const { return keysUp_[static_cast<int>(k)]; }

  // A UI widget took the current press: the game sees no pointer or touch
  // until that press is released.
  void claimPointer() { claimed_ = true; }
  bool pointerClaimed() const { return claimed_; }
  // Unclaimed raw state, for the UI system itself.
  bool rawPressed() const { return pressed_; }
  bool rawHeld() const { return held_; }
  bool rawReleased() const { return released_; }

  bool mouseActsAsTouch = true;

  // Engine side: start a frame, feed events, finish.
  void beginFrame();
  void feed(const InputEvent& e);
  void endFeed();

 private:
  void syncMouseTouch();

  bool pressed_ = false, held_ = false, released_ = false, claimed_ = false;
  Vec2 pointer_{0};
  std::vector<Touch> touches_;
  std::vector<Touch> realTouches_;
  bool mouseTouchActive_ = false;
  Touch mouseTouch_;
  std::array<bool, static_cast<int>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
};

// Scripted input, by frame number. One event a line:
//   <frame> down|move|up <x> <y>          pointer button 0
//   <frame> touch_down|touch_move|touch_up <finger> <x> <y>
//   <frame> key_down|key_up <left|right|up|down|escape|enter|space|f11|tab|backspace|ctrl|z|h>
//   <frame> drag <x0> <y0> <x1> <y1> <frames>   down, a move every frame, up
// '#' starts a comment. Frames count from 1 (the first frame run).
class InputScript {
 public:
  // Bounds on what a script may ask for, so a hostile or mistaken one is
  // refused with a reason instead of exhausting memory or running forever.
  static constexpr std::size_t kMaxBytes = 16u << 20;
  static constexpr std::uint64_t kMaxFrame = 10'000'000;  // about 46 hours of game time
  static constexpr int kMaxDragFrames = 36'000;           // ten minutes of one drag
  static constexpr std::size_t kMaxEvents = 2'000'000;
  static constexpr int kMaxFingers = 10;  // fingers 0..9, as on a real screen

  // Why loadFile failed: the file could not be read, or it is not a valid script.
  enum class Failure { None, CannotRead, Invalid };
  Failure lastFailure() const { return failure_; }

  // Parses a script; on a bad line returns false and sets error.
  bool parse(const std::string& text, std::string& error);
  bool loadFile(const std::string& path, std::string& error);
  void add(std::uint64_t frame, const InputEvent& e) {
    events_.push_back({frame, e});
    sorted_ = false;
  }
  // Feeds the events of this frame to input.
  void feed(std::uint64_t frame, Input& input);
  bool empty() const { return events_.empty(); }
  std::uint64_t lastFrame() const;

 private:
  struct Timed {
    std::uint64_t frame;
    InputEvent event;
  };
  std::vector<Timed> events_;
  Failure failure_ = Failure::None;
  bool sorted_ = true;
  std::size_t cursor_ = 0;
};

}  // namespace fontanal::engine
