#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace fontanal::engine::ui {

// The root of a screen-space UI. Its children are laid out in canvas units
// and scaled to the screen: with the reference resolution and the match
// between width (0) and height (1), the same layout fits a phone held upright
// and a desktop window.
class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float constantScale = 1.0f;  // ConstantPixelSize only
  // Higher draws on top and is hit first; equal orders keep creation order.
  int sortOrder = 0;
  // A press on this canvas is hidden from the game. Off for a screen whose
  // swipe code must still see presses that land on its buttons.
  bool claimsPointer = true;

  // Canvas units to pixels for a screen of w x h pixels.
  float scaleFor(int w, int h) const;
  // The factor of the last layout.
  float scaleFactor() const { return scale_; }
  // Size of the whole screen in canvas units at the last layout.
  Vec2 size() const { return size_; }

  // Canvases of this process that are live now (every engine), unordered.
  static const std::vector<Canvas*>& live() { return live_; }

 protected:
  void liveChanged(bool live) override;
  void destroying() override;

 private:
  friend class UiSystem;
  float scale_ = 1.0f;
  Vec2 size_{0};
  std::uint64_t serial_ = 0;
  static std::vector<Canvas*> live_;
  static std::uint64_t nextSerial_;
};

}  // namespace fontanal::engine::ui
