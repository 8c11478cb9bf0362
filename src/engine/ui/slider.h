#pragma once
#include "engine/object.h"
#include "engine/ui/op_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace fontanal::engine::ui {

// A horizontal value between minValue and maxValue (0..1 unless set). A
// press on it jumps the value to the pointer and dragging follows it; every
// change calls onValueChanged with the new value as a float.
class Slider final : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  OpEvent onValueChanged;
  // Shown parts, laid out from the value: the fill's right anchor and the
  // handle's anchors move to the value's fraction of the track.
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  // Rect the pointer maps onto; null: the slider's own rect.
  Ref<UiRect> track;

  float value() const { return value_; }
  // Clamped; notifies when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;

  // The value for a pointer at screen x over the track's last layout.
  float valueAt(float screenX) const;
  // Moves the fill and handle anchors to the value.
  void updateVisuals();
  // The fill and handle anchors are where updateVisuals would put them.
  bool visualsCurrent() const;

 private:
  float value_ = 0.0f;
};

}  // namespace fontanal::engine::ui
