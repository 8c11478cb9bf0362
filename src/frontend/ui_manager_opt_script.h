#pragma once
#include <string>

#include "engine/behaviour.h"
#include "engine/ui/slider.h"

namespace fontanal {

// The settings screen: music and effect volumes, the store page, back to the cover.
class UIManagerOptScript : public engine::Behaviour {
  FONTANAL_DECLARE_OPERATIONS();

 public:
  // The game's page in the app store, a setting of the build.
  static const char* storeUrl();

  std::string click = "Click";
  engine::Ref<engine::ui::Slider> volumen1;  // music
  engine::Ref<engine::ui::Slider> volumen2;  // sound effects
  float valor1 = 0.0f;
  float valor2 = 0.0f;

  void start() override;
  void update() override;

  void volumenMusicChanged(float v);
  void volumenSoundChanged(float v);
  void botonBackDown();
  void botonRateDown();
};

}  // namespace fontanal
