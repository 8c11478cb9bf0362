#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace fontanal::engine::ui {

std::vector<Canvas*> Canvas::live_;
std::uint64_t Canvas::nextSerial_ = 0;

float Canvas::scaleFor(int w, int h) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blend in log space: halfway between "fit width" and "fit height" is their
  // geometric mean, so a rotated screen keeps widgets about the same size.
  const float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::liveChanged(bool live) {
  if (live) {
    if (serial_ == 0) serial_ = ++nextSerial_;
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
  } else {
    std::erase(live_, this);
  }
}

void Canvas::destroying() { std::erase(live_, this); }

}  // namespace fontanal::engine::ui
