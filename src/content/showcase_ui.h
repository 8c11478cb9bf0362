#pragma once
#include <string>

#include "engine/behaviour.h"

namespace fontanal::engine {
class Engine;
class GameObject;
namespace audio {
class AudioSource;
}
namespace ui {
class Animator;
class Text;
}  // namespace ui
}  // namespace fontanal::engine

namespace fontanal::content {

// The showcase's UI: a button that clicks and plays the info box in or out,
// a volume slider, and labels that show both, so the widgets, the text and
// the sound can be seen working.
class ShowcaseUi : public engine::Behaviour {
  FONTANAL_DECLARE_OPERATIONS();

  void botonClickDown();
  void volumenChanged(float value);

  engine::ui::Text* status = nullptr;
  engine::ui::Text* volumeLabel = nullptr;
  engine::ui::Animator* box = nullptr;
  engine::audio::AudioSource* sound = nullptr;
  int clicks = 0;
};

// Builds the showcase's widgets on `canvas` (given a Canvas if it has none).
void addShowcaseUi(engine::Engine& e, engine::GameObject* canvas);
// The same on a canvas object of its own.
void addShowcaseUi(engine::Engine& e);

}  // namespace fontanal::content
