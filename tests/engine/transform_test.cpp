/*
 * Checks the rotation convention and the transform hierarchy against poses worked out by hand. The
 * Euler tests fix the direction and order of the turns, then convert to quaternions and back,
 * including the poles where two angles merge into one. The transform tests build parent and child
 * pairs and compare world and local values after each step, so every step starts from the pose the
 * previous one left. Rotations are compared as rotations and not by component, since two different
 * quaternions can describe the same turn.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/engine.h"

using namespace fontanal::engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between the two, so the default slack lets through a difference of about 1.6 degrees.
bool sameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) { return std::abs(glm::dot(a, b)) > 1.0f - eps; }

TEST(Euler, LeftHandedTurnAboutYCarriesZTowardX) {
  expectNear(eulerToQuat(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  expectNear(eulerToQuat(Vec3(90, 0, 0)) * Vec3(0, 1, 0), Vec3(0, 0, 1));
  expectNear(eulerToQuat(Vec3(0, 0, 90)) * Vec3(1, 0, 0), Vec3(0, 1, 0));
}

TEST(Euler, ZAppliesFirstThenXThenY) {
  const Vec3 e(30, 50, 70);
  const Quat q = eulerToQuat(e);
  // A quaternion product acts from right to left on a vector, so the z turn on the right is
  // applied first.
  const Quat manual = eulerToQuat(Vec3(0, 50, 0)) * eulerToQuat(Vec3(30, 0, 0)) * eulerToQuat(Vec3(0, 0, 70));
  EXPECT_TRUE(sameRotation(q, manual));
}

TEST(Euler, ReadBackIsInRangeAndRoundTrips) {
  // The fixed seed repeats the same 5000 angles on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ang(-720, 720);
  for (int i = 0; i < 5000; ++i) {
    const Vec3 e(ang(rng), ang(rng), ang(rng));
    const Quat q = eulerToQuat(e);
    const Vec3 back = quatToEuler(q);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(back[k], 0.0f);
      EXPECT_LT(back[k], 360.0f);
    }
    // Compares rotations and not angles, because an input such as 400 degrees reads back as 40 and
    // other triples can describe the same turn.
    EXPECT_TRUE(sameRotation(eulerToQuat(back), q)) << e.x << " " << e.y << " " << e.z;
  }
  expectNear(quatToEuler(eulerToQuat(Vec3(0, -90, 0))), Vec3(0, 270, 0), 1e-3f);
  expectNear(quatToEuler(eulerToQuat(Vec3(10, 20, 30))), Vec3(10, 20, 30), 1e-3f);
}

TEST(Euler, StraightDownPutsTheWholeTurnInZ) {
  // At x = -90 only y + z is fixed; the rule is y = 0 so z reads the turn.
  struct Row {
    // For the rows at x = -90, z is y + z brought into 0..360: 180 + 90 reads 270, and 180 - 90
    // reads 90.
    Vec3 in;
    float z;
  } rows[] = {{{-90, 0, 0}, 0},      {{-90, 0, 180}, 180}, {{-90, 0, 90}, 90}, {{-90, 180, 90}, 270},
              {{-90, 180, -90}, 90}, {{-90, 0, -90}, 270}, {{-90, 90, 0}, 90}, {{90, 0, 45}, 45}};
  for (auto& r : rows) {
    const Vec3 back = quatToEuler(eulerToQuat(r.in));
    EXPECT_NEAR(back.x, r.in.x < 0 ? 270.0f : 90.0f, 1e-2f);
    EXPECT_NEAR(back.y, 0.0f, 1e-2f);
    // A turn of zero may read back as 359.999. Adding 0.01 before the modulo and taking it off
    // again turns that into -0.001, which is close to 0.
    EXPECT_NEAR(std::fmod(back.z + 0.01f, 360.0f) - 0.01f, r.z, 1e-2f) << r.in.y << " " << r.in.z;
    EXPECT_TRUE(sameRotation(eulerToQuat(back), eulerToQuat(r.in)));
  }
}

TEST(TransformTest, ParentingKeepsTheWorldPose) {
  Engine e;
  GameObject* parent = e.createObject("P");
  parent->transform()->setLocalPose(Vec3(10, 5, -3), eulerToQuat(Vec3(0, 90, 0)), Vec3(10));
  GameObject* child = e.createObject("C");
  child->transform()->setLocalPose(Vec3(20, 1, 2), eulerToQuat(Vec3(0, 45, 0)), Vec3(2));
  const Vec3 wp = child->transform()->position();
  const Quat wr = child->transform()->rotation();
  child->transform()->setParent(parent->transform());
  expectNear(child->transform()->position(), wp);
  EXPECT_TRUE(sameRotation(child->transform()->rotation(), wr));
  expectNear(child->transform()->lossyScale(), Vec3(2));
  // The local scale makes up for the parent's: 10 * 0.2 = 2.
  expectNear(child->transform()->localScale(), Vec3(0.2f));
  // Moving the parent carries the child.
  parent->transform()->setPosition(Vec3(0));
  expectNear(child->transform()->position(), wp - Vec3(10, 5, -3));
  // Unparenting keeps it too.
  const Vec3 wp2 = child->transform()->position();
  child->transform()->setParent(nullptr);
  expectNear(child->transform()->position(), wp2);
  // Without worldPositionStays the local pose is kept instead.
  child->transform()->setParent(parent->transform(), false);
  // The child had no parent, so its local position equalled wp2. That number is now read relative
  // to the parent.
  expectNear(child->transform()->localPosition(), wp2);
}

TEST(TransformTest, WorldAndLocalConversions) {
  Engine e;
  GameObject* p = e.createObject("P");
  p->transform()->setLocalPose(Vec3(1, 2, 3), eulerToQuat(Vec3(0, 90, 0)), Vec3(10));
  GameObject* c = e.createObject("C", p->transform());
  c->transform()->setLocalPosition(Vec3(0, 0, 1));
  // Local +z of a 90-degree-turned parent of scale 10 is 10 world units along +x.
  expectNear(c->transform()->position(), Vec3(11, 2, 3));
  expectNear(p->transform()->transformPoint(Vec3(0, 0, 1)), Vec3(11, 2, 3));
  expectNear(p->transform()->inverseTransformPoint(Vec3(11, 2, 3)), Vec3(0, 0, 1));
  c->transform()->setPosition(Vec3(1, 12, 3));
  // The child is 10 world units above the parent, and dividing by the parent's scale of 10 leaves
  // 1.
  expectNear(c->transform()->localPosition(), Vec3(0, 1, 0));
  c->transform()->setEulerAngles(Vec3(0, 180, 0));
  // The parent already gives 90 of the 180 degrees, so 90 remain.
  expectNear(c->transform()->localEulerAngles(), Vec3(0, 90, 0), 1e-3f);
  const auto s0 = c->transform()->changeStamp();
  p->transform()->setLocalPosition(Vec3(0));
  // Moving the parent must change the child's stamp as well, although nothing local to the child
  // was written.
  EXPECT_NE(c->transform()->changeStamp(), s0);
}

}  // namespace
