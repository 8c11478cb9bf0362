#pragma once
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

// Scrolls a channel plane's texture with the engine's time, so the water
// seems to run the way the plain inlet set it.
class scrollTest1 : public engine::Behaviour {
 public:
  float scrollSpeed_X = 0;
  float scrollSpeed_Y = 0;
  int tipoOffset = 0;  // 1: start v offset 0, 2: start v offset 0.5
  engine::Ref<engine::MeshRenderer> rend;
  float offsetX = 0, offsetY = 0;
  float offsetInicialX = 0, offsetInicialY = 0;

  void start() override;
  void update() override;
};

}  // namespace fontanal
