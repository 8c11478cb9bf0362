#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ui/text.h"

namespace fontanal {

// Writes the current part's title into the screen's title labels.
class labelParte : public engine::Behaviour {
 public:
  // "EASY" .. "POOLS 6x6" for parts 1..11; empty outside.
  static std::string_view tituloDeParte(int parte);

  std::string texto;
  std::array<engine::Ref<engine::ui::Text>, 6> labels;  // label1 .. label6; unset ones are skipped

  void awake() override;
};

}  // namespace fontanal
