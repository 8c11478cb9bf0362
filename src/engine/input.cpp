/*
 * Turns raw pointer, touch and key events into per-frame state, and replays such events from a
 * text script. A frame runs beginFrame, then feed for each event, then endFeed: the first clears
 * the one-frame edges, the last publishes the working touches (realTouches_, mouseTouch_) as
 * touches_. InputScript collects parsed events in events_, sorts them when they are first needed
 * and hands the due ones to Input::feed, between the same two calls.
 */
#include "engine/input.h"

#include "engine/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fontanal::engine {

namespace {
// The finger (or the mouse acting as one) moved to `p`: the way since the
// frame began adds up, and a touch that began this frame still reads as begun.
void moveTouch(Touch& t, const Vec2& p) {
  // Adds up, so several moves in one frame give the whole distance: 10 to 14 to 20 leaves a delta
  // of 10. The delta must be taken before position is overwritten.
  t.deltaPosition += p - t.position;
  t.position = p;
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}
void endTouch(Touch& t, const Vec2& p) {
  t.deltaPosition += p - t.position;
  t.position = p;
  t.phase = TouchPhase::Ended;
}
}  // namespace

// Edges last one frame, while held_ and keys_ carry over. An ended touch was readable for the
// frame it ended in and is dropped here. The claim goes only once held_ is false at a frame start,
// so the release of a claimed press stays hidden from the game too.
void Input::beginFrame() {
  pressed_ = released_ = false;
  keysDown_.fill(false);
  keysUp_.fill(false);
  // Ended touches vanish, the rest become stationary until they move.
  std::erase_if(realTouches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : realTouches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  if (mouseTouchActive_) {
    if (mouseTouch_.phase == TouchPhase::Ended || mouseTouch_.phase == TouchPhase::Canceled) {
      mouseTouchActive_ = false;
    } else {
      mouseTouch_.phase = TouchPhase::Stationary;
      mouseTouch_.deltaPosition = Vec2(0);
    }
  }
  // A claim lasts until the claimed press is released.
  if (claimed_ && !held_) claimed_ = false;
}

void Input::feed(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
      pointer_ = e.position;
      // A second down without an up gives no new press edge. Down and up within one frame leave
      // both pressed_ and released_ set, with held_ false.
      if (!held_) pressed_ = true;
      held_ = true;
      // Finger 0 stands for the mouse, and only while no real touch is listed.
      if (mouseActsAsTouch && realTouches_.empty()) {
        mouseTouchActive_ = true;
        mouseTouch_ = Touch{0, e.position, Vec2(0), TouchPhase::Began};
      }
      break;
    case T::PointerMove:
      if (mouseTouchActive_ && held_) moveTouch(mouseTouch_, e.position);
      pointer_ = e.position;
      break;
    case T::PointerUp:
      pointer_ = e.position;
      if (held_) released_ = true;
      held_ = false;
      if (mouseTouchActive_) endTouch(mouseTouch_, e.position);
      break;
    case T::TouchDown: {
      Touch t{e.finger, e.position, Vec2(0), TouchPhase::Began};
      realTouches_.push_back(t);
      break;
    }
    case T::TouchMove:
      for (auto& t : realTouches_)
        if (t.fingerId == e.finger) moveTouch(t, e.position);
      break;
    case T::TouchUp:
      for (auto& t : realTouches_)
        if (t.fingerId == e.finger) endTouch(t, e.position);
      break;
    case T::KeyDown: {
      const int k = static_cast<int>(e.key);
      // The edge needs a change of state, so a repeated KeyDown for a held key sets nothing. The
      // key indexes the arrays unchecked and must be below Key::Count.
      if (!keys_[k]) keysDown_[k] = true;
      keys_[k] = true;
      break;
    }
    case T::KeyUp: {
      const int k = static_cast<int>(e.key);
      if (keys_[k]) keysUp_[k] = true;
      keys_[k] = false;
      break;
    }
  }
}

// Must follow the frame's last event: touches_ is a copy, so anything fed later is not seen in it.
// Real touches win over the mouse touch, which is published only when there are none.
void Input::endFeed() {
  touches_ = realTouches_;
  if (touches_.empty() && mouseTouchActive_) touches_.push_back(mouseTouch_);
  // With real touches only, the first touch drives the pointer.
  if (!realTouches_.empty() && !mouseTouchActive_) {
    const Touch& t = realTouches_.front();
    pointer_ = t.position;
    // Only a touch that began this frame can start a press; a finger that becomes first after
    // another lifted is normally Stationary and just moves the pointer.
    if (t.phase == TouchPhase::Began && !held_) {
      pressed_ = true;
      held_ = true;
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (held_) released_ = true;
      held_ = false;
    }
  }
}

namespace {
// Matches the whole name, case included; k is left alone when nothing matches.
bool parseKey(const std::string& s, Key& k) {
  static const std::pair<const char*, Key> kKeys[] = {
      {"left", Key::Left},     {"right", Key::Right},         {"up", Key::Up},       {"down", Key::Down},
      {"escape", Key::Escape}, {"enter", Key::Enter},         {"space", Key::Space}, {"f11", Key::F11},
      {"tab", Key::Tab},       {"backspace", Key::Backspace}, {"ctrl", Key::Ctrl},   {"z", Key::Z},
      {"h", Key::H},
  };
  for (auto& [n, v] : kKeys)
    if (s == n) {
      k = v;
      return true;
    }
  return false;
}
}  // namespace

// Appends to events_, and stops at the first bad line; events from the lines before it stay added.
bool InputScript::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Comments go first, so a line holding nothing else counts as blank below and is skipped, not
    // refused.
    if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
    std::istringstream ls(line);
    long long frame;
    std::string verb;
    if (!(ls >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(lineNo) + ": expected a frame number";
      return false;
    }
    // The frame is read as signed, so -5 stays negative and fails the first test before the cast
    // to unsigned.
    if (frame < 1 || static_cast<unsigned long long>(frame) > kMaxFrame || !(ls >> verb)) {
      error = "line " + std::to_string(lineNo) + ": expected a frame 1.." + std::to_string(kMaxFrame) + " and an event";
      return false;
    }
    if (events_.size() > kMaxEvents) {
      error = "line " + std::to_string(lineNo) + ": more than " + std::to_string(kMaxEvents) + " events";
      return false;
    }
    using T = InputEvent::Type;
    InputEvent e;
    // Always returns false, so a caller can set the error and leave in one statement.
    auto bad = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    const auto f = static_cast<std::uint64_t>(frame);
    if (verb == "down" || verb == "move" || verb == "up") {
      float x, y;
      if (!(ls >> x >> y)) return bad("expected x y");
      e.type = verb == "down" ? T::PointerDown : verb == "move" ? T::PointerMove : T::PointerUp;
      e.position = {x, y};
      add(f, e);
    } else if (verb == "touch_down" || verb == "touch_move" || verb == "touch_up") {
      float x, y;
      int finger;
      if (!(ls >> finger >> x >> y)) return bad("expected finger x y");
      if (finger < 0 || finger >= kMaxFingers)
        return bad(("a finger is 0.." + std::to_string(kMaxFingers - 1)).c_str());
      e.type = verb == "touch_down" ? T::TouchDown : verb == "touch_move" ? T::TouchMove : T::TouchUp;
      e.finger = finger;
      e.position = {x, y};
      add(f, e);
    } else if (verb == "key_down" || verb == "key_up") {
      std::string k;
      if (!(ls >> k) || !parseKey(k, e.key)) return bad("expected a key name");
      e.type = verb == "key_down" ? T::KeyDown : T::KeyUp;
      add(f, e);
    } else if (verb == "drag") {
      float x0, y0, x1, y1;
      int frames;
      if (!(ls >> x0 >> y0 >> x1 >> y1 >> frames) || frames < 1) return bad("expected x0 y0 x1 y1 frames");
      if (frames > kMaxDragFrames)
        return bad(("a drag lasts at most " + std::to_string(kMaxDragFrames) + " frames").c_str());
      // A drag expands to frames + 2 events, counted before any is added so that a refused drag
      // adds none.
      if (events_.size() + static_cast<std::size_t>(frames) + 2 > kMaxEvents)
        return bad(("more than " + std::to_string(kMaxEvents) + " events").c_str());
      add(f, {T::PointerDown, {x0, y0}});
      // Starts at 1 because the down event already sits at the start point. `10 drag 0 0 100 0 4`
      // gives down on frame 10, moves to x 25, 50, 75 and 100 on frames 11 to 14, and up on frame
      // 15. frames is at least 1 here, so the division holds.
      for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        add(f + static_cast<std::uint64_t>(i), {T::PointerMove, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}});
      }
      add(f + static_cast<std::uint64_t>(frames) + 1, {T::PointerUp, {x1, y1}});
    } else {
      return bad("unknown event");
    }
  }
  return true;
}

bool InputScript::loadFile(const std::string& path, std::string& error) {
  std::string why;
  const auto text = files::readText(path, kMaxBytes, &why);
  if (!text) {
    // Asked right after the failed read, since an oversized file counts as an invalid script and
    // other failures as an unreadable one.
    const bool tooLarge = files::lastReadFailure() == files::ReadFailure::TooLarge;
    failure_ = tooLarge ? Failure::Invalid : Failure::CannotRead;
    error = tooLarge ? "input script " + path + " is larger than " + std::to_string(kMaxBytes) + " bytes"
                     : "cannot read input script: " + why;
    return false;
  }
  if (!parse(*text, error)) {
    failure_ = Failure::Invalid;
    error = "input script " + path + ": " + error;
    return false;
  }
  failure_ = Failure::None;
  return true;
}

// Sorts only the part not yet fed, so cursor_ keeps its meaning when events are added during a
// run. The sort is stable: events of one frame arrive in the order they were added. Events of
// skipped frames are not lost, as every one up to `frame` is fed.
void InputScript::feed(std::uint64_t frame, Input& input) {
  if (!sorted_) {
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(cursor_), events_.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    sorted_ = true;
  }
  while (cursor_ < events_.size() && events_[cursor_].frame <= frame) input.feed(events_[cursor_++].event);
}

// Scans them all, as events_ may be unsorted; 0 when there are none.
std::uint64_t InputScript::lastFrame() const {
  std::uint64_t m = 0;
  for (auto& t : events_) m = std::max(m, t.frame);
  return m;
}

}  // namespace fontanal::engine
