#pragma once
#include <cstdint>

#include "core/shared/swipe_handler2.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace fontanal {

enum class FlickType { Inertia = 0, MoveOne = 1 };

// Turns the camera pivot about the vertical while a finger (or the mouse)
// moves across the rotation area; a quick swipe moves the view to the next
// quarter turn in its direction and the view eases there by the shorter way.
class SwipeHandler2 : public engine::Behaviour, public shared::SwipeHandler2 {
 public:
  engine::Ref<engine::GameObject> EsferaCamera;  // the pivot that is turned
  float smoothSpeed = 8;                         // easing toward the target quarter
  float multiplicador = 110;                     // gain of the free turning
  bool handleSwipes = true;
  bool handleFlicks = true;
  float requiredForceForFlick = 7;
  float maxForce = 15;
  FlickType flickType = FlickType::MoveOne;
  std::uint32_t layer_mask = 0;  // the rotation area's layer, set at start

  engine::Vec3 rotationFinal{0};                   // only y is used, in steps of 90
  engine::Vec3 startpos{0}, oldpos{0}, endpos{0};  // (screen x, 0, screen y)
  float startTime = 0;
  bool areaCorrecta = false;
  bool SW = false;
  bool hayClick = false;
  float length = 0, force = 0;

  void start() override;
  void update() override;

  // Turn buttons: next quarter right or left, reached through the easing.
  void GirarDerecha();
  void GirarIzquierda();

  // Direction of a swipe that ended in this frame: +1 right, -1 left, 0 none.
  int swipeTerminado() const;

  // Interpolation between angles in degrees by the shorter way; the result
  // is not wrapped, so it stays next to `from`.
  static float lerpAngle(float from, float to, float t);

  FONTANAL_DECLARE_OPERATIONS();

 protected:
  // Whether a swipe from start to end may make a quarter turn.
  virtual bool flickAllowed(const engine::Vec3& /*start*/, const engine::Vec3& /*end*/) { return true; }
  // Records that a quarter turn was asked for.
  virtual void marcarGirado() { girado = true; }
  void setPivotY(float y);

 private:
  void touchStep(const engine::Touch& t);
  std::uint64_t endedFrame_ = 0;
  int endedDir_ = 0;
};

}  // namespace fontanal
