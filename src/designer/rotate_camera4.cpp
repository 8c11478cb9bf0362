/*
 * Eases the rig's yaw toward a target that moves by 90 degrees per accepted request. The request
 * flag stays up for the length of a turn and `check` stays false. When less than 3 degrees are
 * left, both are released, and the easing below covers the rest.
 */
#include "designer/rotate_camera4.h"

#include <cmath>

#include "designer/ui_manager_script_design.h"
#include "engine/engine.h"

namespace fontanal {

namespace {

// From `from` toward `to` along the shorter arc, by factor t in [0, 1].
float lerpAngle(float from, float to, float t) {
  // fmod keeps the sign of its first argument, hence the correction below. From 350 to 10: -340 +
  // 180 gives -160, plus 360 gives 200, less 180 gives a turn of +20.
  float d = std::fmod(to - from + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return from + (d - 180.0f) * engine::clamp01(t);
}

}  // namespace

void RotateCamera4::update() {
  using D = UIManagerScriptDesign;
  if (D::giroDerecha) {
    if (check) {
      check = false;
      currentRotationAngle = wantedRotationAngle;
      wantedRotationAngle += 90;
      D::giroIzda = false;
    } else if (wantedRotationAngle - currentRotationAngle < 3) {
      D::giroDerecha = false;
      check = true;
    } else {
      check = false;
    }
  }
  if (D::giroIzda) {
    if (check) {
      check = false;
      currentRotationAngle = wantedRotationAngle;
      wantedRotationAngle -= 90;
      D::giroDerecha = false;
    } else if (wantedRotationAngle - currentRotationAngle > -3) {
      D::giroIzda = false;
      check = true;
    } else {
      check = false;
    }
  }
  currentRotationAngle = lerpAngle(currentRotationAngle, wantedRotationAngle, speed * engine().time().deltaTime);
  transform()->setEulerAngles(engine::Vec3(0, currentRotationAngle, 0));
}

}  // namespace fontanal
