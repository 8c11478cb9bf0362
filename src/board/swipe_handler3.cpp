/*
 * Decides from the screen quarter where a swipe starts, and from its direction, whether the flick
 * may make a quarter turn.
 */
#include "board/swipe_handler3.h"

namespace fontanal {

using namespace engine;

void SwipeHandler3::start() {
  // The base step sets layer_mask; without it the press ray would be cast with a mask of 0.
  SwipeHandler2::start();
  widthCenter = static_cast<float>(engine().screenWidth()) * 0.5f;
  heightCenter = static_cast<float>(engine().screenHeight()) * 0.5f;
}

bool SwipeHandler3::giroPermitido(const Vec3& s, const Vec3& e) const {
  // Screen y is stored in z and grows upward.
  const bool right = s.x > widthCenter, upper = s.z > heightCenter;
  // The comparisons are strict, so a purely horizontal or vertical swipe sets one flag at most and
  // passes the diagonal tests below.
  const bool goesRight = e.x > s.x, goesLeft = e.x < s.x;
  const bool goesUp = e.z > s.z, goesDown = e.z < s.z;
  if (right && !upper) return !((goesRight && goesDown) || (goesLeft && goesUp));
  if (right && upper) return !((goesRight && goesUp) || (goesLeft && goesDown));
  if (!right && !upper) return !((goesRight && goesUp) || (goesLeft && goesDown));
  return true;
}

bool SwipeHandler3::flickAllowed(const Vec3& s, const Vec3& e) {
  permitidoGiro = giroPermitido(s, e);
  return permitidoGiro && permitidoGiro1;
}

}  // namespace fontanal
