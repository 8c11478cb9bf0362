#include "board/rotate_camera3.h"

#include "board/swipe_handler2.h"
#include "engine/engine.h"

namespace fontanal {

using shared::UIManagerScript;

void RotateCamera3::update() {
  // A press of the other button while a turn is under way is a new request,
  // not the end of the running one (else "left" during a right turn would
  // end in a second right turn).
  if (UIManagerScript::giroIzda && turning_ == 1) {
    UIManagerScript::giroDerecha = false;
    check = true;
  }
  if (UIManagerScript::giroDerecha && turning_ == -1) {
    UIManagerScript::giroIzda = false;
    check = true;
  }

  if (UIManagerScript::giroDerecha) {
    if (check) {
      check = false;
      currentRotationAngle = wantedRotationAngle;
      wantedRotationAngle += 90;
      UIManagerScript::giroIzda = false;
      turning_ = 1;
      shared::SwipeHandler2::girado = true;
    } else if (wantedRotationAngle - currentRotationAngle < 3) {
      UIManagerScript::giroDerecha = false;
      check = true;
      turning_ = 0;
    } else {
      check = false;
    }
  }
  if (UIManagerScript::giroIzda) {
    if (check) {
      check = false;
      currentRotationAngle = wantedRotationAngle;
      wantedRotationAngle -= 90;
      UIManagerScript::giroDerecha = false;
      turning_ = -1;
      shared::SwipeHandler2::girado = true;
    } else if (wantedRotationAngle - currentRotationAngle > -3) {
      UIManagerScript::giroIzda = false;
      check = true;
      turning_ = 0;
    } else {
      check = false;
    }
  }
  currentRotationAngle =
      SwipeHandler2::lerpAngle(currentRotationAngle, wantedRotationAngle, speed * engine().time().deltaTime);
  transform()->setLocalEulerAngles(engine::Vec3(0, currentRotationAngle, 0));
}

}  // namespace fontanal
