#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

// What the play drag and the designer's two drags hold alike: the markers,
// the pick and carry settings and the per-carry state of one pick, carry and
// drop scheme. Each controller adds its own bounds, planes and glide.
class DragBase : public engine::Behaviour {
 public:
  // The first carry frame lifts the piece this far above its target level.
  static constexpr float kLift = 35.0f;
  // The drop point stands this far above a guide plane.
  static constexpr float kDropAbove = geometry::kDropPointAbove;

  // Scene objects.
  engine::Ref<engine::GameObject> planoGuia;   // on the last valid target while carrying
  engine::Ref<engine::GameObject> esferaGuia;  // where the carry ray meets a drop surface
  engine::Ref<engine::GameObject> esferita;    // centre of the last sphere probe

  // Settings.
  float varx = -20, vary = 20;  // pixel offset of the carry ray
  float sphereRadius = 1;
  float distancia = 8;                  // above a handle: where something standing on the piece would be
  float subeRayo = 4.2f;                // above a target level: inside a piece standing there
  float arribay = 8;                    // one stacking level
  std::uint32_t mascara = boardMask();  // something standing on the piece, at pick time

  // Per-carry state.
  engine::Ref<engine::GameObject> getTarget;  // the grabbed handle
  bool isMouseDragging = false;
  bool faseA = false;
  engine::Ref<engine::GameObject> target1;
  float hitx = 0, hity = 0, hitz = 0;
  float variax = 0, variay = 0, variaz = 0;
  float orix = 0, oriy = 0, oriz = 0;

  // The masks a board scene uses: solid things of the board, never triggers,
  // layer 2, "Objeto" or the swipe area.
  static std::uint32_t boardMask();
  // A handle's piece root, the handle's parent (null when none): what a drag moves.
  static engine::GameObject* rootOf(const engine::Ref<engine::GameObject>& handle);
  // The root of the grabbed piece (null when none).
  engine::GameObject* pieza() const { return rootOf(getTarget); }
};

}  // namespace fontanal
