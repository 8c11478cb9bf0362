/*
 * Maps between a slider's value, its fraction of the range and a pointer position. Both setters
 * clamp and then move the anchors; only setValue notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cstring>

#include "engine/game_object.h"

namespace fontanal::engine::ui {

namespace {
// std::clamp needs ordered bounds, so they are swapped when minValue exceeds maxValue, as in a
// slider that runs backwards.
float clampTo(float v, float a, float b) { return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a); }
}  // namespace

void Slider::setValue(float v) {
  const float old = value_;
  setValueWithoutNotify(v);
  // Compared after clamping: at a maximum of 1, setting 1.5 again notifies nobody. Handlers run
  // with the anchors already moved.
  if (value_ != old) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampTo(v, minValue, maxValue);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::valueAt(float screenX) const {
  const UiRect* r = track.get();
  if (!r && gameObject()) r = gameObject()->getComponent<UiRect>();
  // Without a laid-out width there is nothing to divide by, so the value stays.
  if (!r || r->screenRect().w <= 0) return value_;
  const Rect& s = r->screenRect();
  const float t = std::clamp((screenX - s.x) / s.w, 0.0f, 1.0f);
  return minValue + (maxValue - minValue) * t;
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  if (UiRect* f = fillRect.get()) f->anchorMax.x = t;
  if (UiRect* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

bool Slider::visualsCurrent() const {
  const float t = normalizedValue();
  // Bytewise, so a NaN fraction still matches itself, which == would deny.
  auto same = [t](float a) { return std::memcmp(&a, &t, sizeof t) == 0; };
  if (const UiRect* f = fillRect.get(); f && !same(f->anchorMax.x)) return false;
  if (const UiRect* h = handleRect.get(); h && !(same(h->anchorMin.x) && same(h->anchorMax.x))) return false;
  return true;
}

}  // namespace fontanal::engine::ui
