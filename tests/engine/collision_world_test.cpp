// The collision world against hand-computed contacts, the trigger rules, rays,
// and a brute-force loop over random scenes.
#include "engine/physics/collision_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fontanal::engine::physics {
namespace {

constexpr float kPi = 3.14159265358979f;
const float kRoot2 = std::sqrt(2.0f);

glm::quat turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

ColliderDesc box(glm::vec3 size, glm::vec3 center = glm::vec3(0), bool trigger = false, int layer = 0) {
  ColliderDesc d;
  d.kind = ShapeKind::Box;
  d.size = size;
  d.center = center;
  d.isTrigger = trigger;
  d.layer = layer;
  return d;
}

ColliderDesc sphere(float radius, glm::vec3 center = glm::vec3(0), bool trigger = false, int layer = 0) {
  ColliderDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  d.center = center;
  d.isTrigger = trigger;
  d.layer = layer;
  return d;
}

Pose at(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0), glm::vec3 s = glm::vec3(1)) { return {p, r, s}; }

std::vector<TriggerPair> stepPairs(CollisionWorld& w) {
  std::vector<TriggerEvent> ev;
  w.step(ev);
  return w.pairs();
}

// ---- contacts ---------------------------------------------------------------

// A fixed collider A and a collider B placed `gap` away from touching it
// (negative: that far inside). Every distance below is worked out by hand.
struct ContactCase {
  std::string name;
  ColliderDesc a;
  Pose poseA;
  ColliderDesc b;
  std::function<Pose(float gap)> poseB;
};

std::vector<ContactCase> contactCases() {
  std::vector<ContactCase> c;
  // Sphere radius 0.5 * 3 (largest |scale|) = 1.5 at (10,0,0) + (1,0,0)*1 = (11,0,0);
  // B's radius 1, so centres touch at 2.5 along any direction.
  c.push_back({"sphere-sphere scaled, offset", sphere(0.5f, {1, 0, 0}),
               at({10, 0, 0}, glm::quat(1, 0, 0, 0), {1, -3, 2}), sphere(1.0f),
               [](float g) { return at(glm::vec3(11, 0, 0) + glm::vec3(0.6f, 0.8f, 0) * (2.5f + g)); }});
  // Box size 2, scale (2,1,3), centre (0.5,0,0): world centre (6,1,0), half (2,1,3): +x face at x = 8.
  // Sphere radius 0.5 * 2 = 1.
  c.push_back({"sphere-box face", box({2, 2, 2}, {0.5f, 0, 0}), at({5, 1, 0}, glm::quat(1, 0, 0, 0), {2, 1, 3}),
               sphere(0.5f), [](float g) {
                 return at({9 + g, 1.5f, -1}, turn(30, {1, 1, 0}), {2, 2, 2});
               }});
  // Unit-half box turned 45 degrees about y: a vertical edge at x = sqrt 2.
  c.push_back({"sphere-box edge", box({2, 2, 2}), at({0, 0, 0}, turn(45, {0, 1, 0})), sphere(0.75f), [](float g) {
                 return at({kRoot2 + 0.75f + g, 0.3f, 0});
               }});
  // Corner (1,1,1) of a unit-half box, approached along the diagonal.
  c.push_back({"sphere-box corner", box({2, 2, 2}), at({0, 0, 0}), sphere(0.5f),
               [](float g) { return at(glm::vec3(1) + glm::normalize(glm::vec3(1)) * (0.5f + g)); }});
  // B turned 45 degrees about z puts an edge at its centre - sqrt 2 against A's +x face at 1.
  c.push_back({"box edge on box face", box({2, 2, 2}), at({0, 0, 0}), box({2, 2, 2}), [](float g) {
                 return at({1 + kRoot2 + g, 0.2f, -0.4f}, turn(45, {0, 0, 1}));
               }});
  // A's edge along z at x = sqrt 2, B's edge along y at its centre - sqrt 2: the
  // edges cross, and only the cross axis (x) separates them. The whole
  // arrangement is turned so that the bounding boxes overlap either way.
  const glm::quat tilt = turn(35, {1, 2, 3});
  c.push_back({"box edge across box edge", box({2, 2, 2}), at({0, 0, 0}, tilt * turn(45, {0, 0, 1})), box({2, 2, 2}),
               [tilt](float g) {
                 return at(tilt * glm::vec3(2 * kRoot2 + g, 0, 0), tilt * turn(45, {0, 1, 0}));
               }});
  // Size 1, scale (4,2,2), centre (0,1,0) turned 90 degrees about z: world centre
  // (-2,0,0), half (1,2,1), so its -x face is at -3. B has half 1.
  c.push_back({"scaled offset rotated box", box({1, 1, 1}, {0, 1, 0}), at({0, 0, 0}, turn(90, {0, 0, 1}), {4, 2, 2}),
               box({2, 2, 2}), [](float g) {
                 return at({-4 - g, 0.5f, 0.5f});
               }});
  // Two equal boxes with the same tilted rotation, stacked along their shared y
  // axis: every edge pair is parallel.
  c.push_back(
      {"parallel stacked boxes", box({2, 1, 3}), at({3, 4, 5}, turn(30, {1, 2, 3})), box({2, 1, 3}), [](float g) {
         const glm::quat r = turn(30, {1, 2, 3});
         return at(glm::vec3(3, 4, 5) + r * glm::vec3(0, 1 + g, 0), r);
       }});
  // A box spanning a grid cell boundary (x = 10) meets a sphere in the next cell.
  c.push_back({"across a cell boundary", box({19, 7.6f, 19}), at({0, 3.95f, 0}), sphere(2.5f), [](float g) {
                 return at({9.5f + 2.5f + g, 4, 3});
               }});
  return c;
}

TEST(CollisionContacts, HandComputedCasesAtOneHundredthEitherSide) {
  for (const ContactCase& c : contactCases()) {
    for (float gap : {-0.01f, 0.0f, 0.01f}) {
      const bool expected = gap <= 0;
      // Every trigger arrangement must agree: a trigger, b trigger, both.
      for (int roles = 0; roles < 3; ++roles) {
        CollisionWorld w;
        ColliderDesc da = c.a, db = c.b;
        da.isTrigger = roles != 1;
        db.isTrigger = roles != 0;
        const ColliderId ia = w.add(da, c.poseA);
        const ColliderId ib = w.add(db, c.poseB(gap));
        const auto pairs = stepPairs(w);
        EXPECT_EQ(!pairs.empty(), expected) << c.name << " gap " << gap << " roles " << roles;
        if (!pairs.empty()) {
          EXPECT_EQ(pairs.size(), 1u);
          EXPECT_EQ(pairs[0].a, roles == 1 ? ib : ia);
        }
      }
      // The sphere queries see the same contact.
      if (c.b.kind == ShapeKind::Sphere) {
        CollisionWorld w;
        const ColliderId ia = w.add(c.a, c.poseA);
        const Pose pb = c.poseB(gap);
        const glm::vec3 s = glm::abs(pb.scale);
        const glm::vec3 center = pb.position + pb.rotation * (pb.scale * c.b.center);
        const float r = c.b.radius * std::max({s.x, s.y, s.z});
        EXPECT_EQ(w.checkSphere(center, r, ~0u), expected) << c.name << " gap " << gap;
        std::vector<ColliderId> ids;
        w.overlapSphere(center, r, ~0u, ids);
        EXPECT_EQ(ids, expected ? std::vector<ColliderId>{ia} : std::vector<ColliderId>{}) << c.name;
      }
    }
  }
}

// ---- trigger rules ----------------------------------------------------------

struct EventLog {
  std::vector<TriggerEvent> events;
  std::string text() const {
    std::string s;
    for (const TriggerEvent& e : events) {
      s += e.kind == TriggerEvent::Entered ? 'E' : 'L';
      s += std::to_string(e.a);
      s += ',';
      s += std::to_string(e.b);
      s += ' ';
    }
    return s;
  }
};

std::string stepText(CollisionWorld& w) {
  EventLog log;
  w.step(log.events);
  return log.text();
}

TEST(CollisionTriggers, EnterLeaveDisableRemoveReenable) {
  CollisionWorld w;
  const ColliderId t = w.add(box({4, 4, 4}, {}, true), at({0, 0, 0}));
  const ColliderId s = w.add(sphere(1), at({10, 0, 0}));
  EXPECT_EQ(stepText(w), "");
  w.setPose(s, at({2.5f, 0, 0}));
  EXPECT_EQ(stepText(w), "E1,2 ");
  EXPECT_EQ(stepText(w), "");  // still overlapping: no new event, the pair stays
  EXPECT_EQ(w.pairs(), (std::vector<TriggerPair>{{t, s}}));
  w.setPose(s, at({3.5f, 0, 0}));
  EXPECT_EQ(stepText(w), "L1,2 ");
  EXPECT_TRUE(w.pairs().empty());
  w.setPose(s, at({0, 0, 0}));
  EXPECT_EQ(stepText(w), "E1,2 ");

  // Disabled: out of the world at once, its pair gone with no event.
  w.setEnabled(s, false);
  EXPECT_TRUE(w.pairs().empty());
  EXPECT_EQ(stepText(w), "");
  std::vector<ColliderId> ids;
  w.overlapSphere({0, 0, 0}, 0.1f, ~0u, ids);
  EXPECT_EQ(ids, std::vector<ColliderId>{t});
  // Re-enabled: the overlap is new.
  w.setEnabled(s, true);
  EXPECT_EQ(stepText(w), "E1,2 ");
  // Disabled and re-enabled between two steps: still a new overlap, no Left.
  w.setEnabled(t, false);
  w.setEnabled(t, true);
  EXPECT_EQ(stepText(w), "E1,2 ");
  // Disabled and moved away while out of the world: nothing on re-enable either.
  w.setEnabled(s, false);
  w.setPose(s, at({20, 0, 0}));
  w.setEnabled(s, true);
  EXPECT_EQ(stepText(w), "");

  w.setPose(s, at({0, 0, 0}));
  EXPECT_EQ(stepText(w), "E1,2 ");
  w.remove(s);
  EXPECT_FALSE(w.contains(s));
  EXPECT_TRUE(w.pairs().empty());
  EXPECT_EQ(stepText(w), "");
  // Ids are never reused, even for the freed slot.
  const ColliderId s2 = w.add(sphere(1), at({0, 0, 0}));
  EXPECT_EQ(s2, 3u);
  EXPECT_EQ(stepText(w), "E1,3 ");
}

TEST(CollisionTriggers, WhichPairsCountAndHowTheyAreOrdered) {
  CollisionWorld w;
  const ColliderId solid1 = w.add(box({2, 2, 2}), at({0, 0, 0}));
  const ColliderId solid2 = w.add(sphere(1), at({0.5f, 0, 0}));           // overlaps solid1: never reported
  const ColliderId trig1 = w.add(sphere(1, {}, true, 2), at({1, 0, 0}));  // layer 2: layers never filter pairs
  const ColliderId trig2 = w.add(box({1, 1, 1}, {}, true, 7), at({1.5f, 0, 0}));
  const ColliderId far = w.add(box({1, 1, 1}, {}, true), at({50, 0, 0}));
  std::vector<TriggerEvent> ev;
  w.step(ev);
  // a is the trigger, or the lower id of two triggers; sorted by (a, b).
  ASSERT_EQ(ev.size(), 5u);
  const std::vector<std::pair<ColliderId, ColliderId>> expected = {
      {trig1, solid1}, {trig1, solid2}, {trig1, trig2}, {trig2, solid1}, {trig2, solid2}};
  for (std::size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].kind, TriggerEvent::Entered);
    EXPECT_EQ(std::make_pair(ev[i].a, ev[i].b), expected[i]) << i;
  }
  std::vector<std::pair<ColliderId, ColliderId>> seen;
  w.forEachPair([&](ColliderId a, ColliderId b) { seen.emplace_back(a, b); });
  EXPECT_EQ(seen, expected);

  // Moving two colliders at once: one event per pair, Entered and Left mixed in (a, b) order.
  w.setPose(trig2, at({1.5f, 30, 0}));
  w.setPose(far, at({0, 0, 0}));
  EXPECT_EQ(stepText(w), "L3,4 E3,5 L4,1 L4,2 E5,1 E5,2 ");
}

TEST(CollisionTriggers, DescChangesRetestTheCollider) {
  CollisionWorld w;
  const ColliderId t = w.add(box({2, 2, 2}, {}, true), at({0, 0, 0}));
  const ColliderId s = w.add(sphere(0.5f), at({2, 0, 0}));
  EXPECT_EQ(stepText(w), "");
  // Growing the sphere makes it reach the trigger.
  ColliderDesc d = w.desc(s);
  d.radius = 1.2f;
  d.user = 77;
  w.setDesc(s, d);
  EXPECT_EQ(w.desc(s).user, 77u);
  EXPECT_EQ(stepText(w), "E1,2 ");
  // The trigger turning solid leaves a solid-solid pair, which ends with Left.
  d = w.desc(t);
  d.isTrigger = false;
  w.setDesc(t, d);
  EXPECT_EQ(stepText(w), "L1,2 ");
  // The sphere turning trigger makes it the pair's a.
  d = w.desc(s);
  d.isTrigger = true;
  w.setDesc(s, d);
  EXPECT_EQ(stepText(w), "E2,1 ");
  // An unchanged pose is not a move, a changed layer does not end a pair.
  w.setPose(t, w.pose(t));
  d.layer = 9;
  w.setDesc(s, d);
  EXPECT_EQ(stepText(w), "");
  EXPECT_EQ(w.pairs(), (std::vector<TriggerPair>{{s, t}}));
  // A pair keeps its a/b while it lasts: t turning trigger again does not re-enter it.
  d = w.desc(t);
  d.isTrigger = true;
  w.setDesc(t, d);
  EXPECT_EQ(stepText(w), "");
  w.setPose(s, at({10, 0, 0}));
  EXPECT_EQ(stepText(w), "L2,1 ");
}

// ---- rays -------------------------------------------------------------------

void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(CollisionRays, PointNormalAndDistanceOnRotatedScaledShapes) {
  CollisionWorld w;
  // Size 1, scale (4,2,6), centre (0.5,0,0), turned 90 degrees about y (local
  // x -> world -z, local z -> world x): world centre (10,0,-2), half extents
  // (3,1,2) along world x, y, z.
  const ColliderId b = w.add(box({1, 1, 1}, {0.5f, 0, 0}), at({10, 0, 0}, turn(90, {0, 1, 0}), {4, 2, 6}));
  auto h = w.raycast({0, 0.5f, -2.5f}, {1, 0, 0}, 100, ~0u);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, b);
  EXPECT_NEAR(h->distance, 7, 1e-4f);
  expectNear(h->point, {7, 0.5f, -2.5f}, "point on -x face");
  expectNear(h->normal, {-1, 0, 0}, "-x face normal");
  // A direction that is not unit length: distance stays in world units.
  h = w.raycast({11, 10, -1}, {0, -2, 0}, 100, ~0u);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->distance, 9, 1e-4f);
  expectNear(h->normal, {0, 1, 0}, "top face normal");
  h = w.raycast({12, 0, 10}, {0, 0, -1}, 100, ~0u);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->distance, 10, 1e-4f);
  expectNear(h->normal, {0, 0, 1}, "+z face normal");
  EXPECT_FALSE(w.raycast({0, 0.5f, -2.5f}, {1, 0, 0}, 6.99f, ~0u));
  // Just past the box's edge: a miss.
  EXPECT_FALSE(w.raycast({0, 1.01f, -2.5f}, {1, 0, 0}, 100, ~0u));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 100, ~0u));

  // maxDistance is inclusive (exact float arithmetic on an unturned box).
  CollisionWorld w1;
  w1.add(box({2, 2, 2}), at({0, 0, 0}));
  EXPECT_TRUE(w1.raycast({-5, 0, 0}, {1, 0, 0}, 4.0f, ~0u));
  EXPECT_FALSE(w1.raycast({-5, 0, 0}, {1, 0, 0}, 3.999f, ~0u));

  // A box turned 45 degrees about y; the ray at z = 0.5 enters the face whose
  // normal is (-1,0,1)/sqrt2 at x = -(1 - 0.5/sqrt2) * sqrt2 = 0.5 - sqrt2.
  CollisionWorld w2;
  w2.add(box({2, 2, 2}), at({0, 0, 0}, turn(45, {0, 1, 0})));
  h = w2.raycast({-5, 0, 0.5f}, {1, 0, 0}, 100, ~0u);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->distance, 5 + 0.5f - kRoot2, 1e-4f);
  expectNear(h->normal, glm::normalize(glm::vec3(-1, 0, 1)), "tilted face normal");

  // A sphere with non-uniform scale: radius 0.5 * 4 = 2 around (0,0,30) + (0,0,4);
  // along the ray from the origin the near surface is at 34 - 2 = 32.
  CollisionWorld w3;
  const ColliderId s = w3.add(sphere(0.5f, {0, 0, 1}), at({0, 0, 30}, glm::quat(1, 0, 0, 0), {1, -4, 4}));
  h = w3.raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), ~0u);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, s);
  EXPECT_NEAR(h->distance, 32, 1e-4f);
  expectNear(h->normal, {0, 0, -1}, "sphere normal");
  // From inside: distance 0, at the origin, normal back along the ray.
  h = w3.raycast({0, 1, 34}, {0, 1, 0}, 10, ~0u);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->distance, 0);
  expectNear(h->point, {0, 1, 34}, "inside point");
  expectNear(h->normal, {0, -1, 0}, "inside normal");
}

TEST(CollisionRays, ClosestSolidInMaskTriggersSkipped) {
  CollisionWorld w;
  // Along +x from the origin: a trigger at 5, a layer-2 box at 10, a sphere at
  // 20, a box at 40 (added nearest last, so id order is not distance order).
  const ColliderId far = w.add(box({2, 2, 2}, {}, false, 4), at({41, 0, 0}));
  const ColliderId mid = w.add(sphere(1, {}, false, 3), at({21, 0, 0}));
  const ColliderId ignored = w.add(box({2, 2, 2}, {}, false, 2), at({11, 0, 0}));
  w.add(box({2, 2, 2}, {}, true, 0), at({6, 0, 0}));
  auto h = w.raycast({0, 0, 0}, {1, 0, 0}, 1000, kDefaultRaycastMask);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, mid);
  EXPECT_NEAR(h->distance, 20, 1e-4f);
  h = w.raycast({0, 0, 0}, {1, 0, 0}, 1000, ~0u);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, ignored);
  EXPECT_NEAR(h->distance, 10, 1e-4f);
  h = w.raycast({0, 0, 0}, {1, 0, 0}, 1000, 1u << 4);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, far);
  EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, 1000, 1u << 0));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, 15, 1u << 3));
  // Backwards finds nothing; a disabled collider is not hit.
  EXPECT_FALSE(w.raycast({0, 0, 0}, {-1, 0, 0}, 1000, ~0u));
  w.setEnabled(mid, false);
  h = w.raycast({0, 0, 0}, {1, 0, 0}, 1000, kDefaultRaycastMask);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->id, far);
}

// ---- random scenes against brute force ---------------------------------------

// Overlap, ray and bounds tests in double with the shapes' own definitions,
// written independently of shapes.cpp: a vertex/edge test for boxes instead of
// separating axes. Shapes within kBand of touching are left undecided.
constexpr double kBand = 2e-3;

struct DBox {
  glm::dvec3 c, ax[3], h;
};
struct DSphere {
  glm::dvec3 c;
  double r;
};

DBox toD(const WorldBox& b, double grow) {
  DBox d;
  d.c = glm::dvec3(b.center);
  for (int i = 0; i < 3; ++i) d.ax[i] = glm::dvec3(b.axis[i]);
  d.h = glm::max(glm::dvec3(b.half) + grow, glm::dvec3(0));
  return d;
}

bool inside(const DBox& b, glm::dvec3 p) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(glm::dot(p - b.c, b.ax[i])) > b.h[i]) return false;
  return true;
}

// Segment p + t (q - p), t in [0,1], against a box: the parameter range inside it.
bool segmentHits(const DBox& b, glm::dvec3 p, glm::dvec3 q, double& tEnter) {
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const double o = glm::dot(p - b.c, b.ax[i]);
    const double d = glm::dot(q - p, b.ax[i]);
    if (std::abs(d) < 1e-15) {
      if (std::abs(o) > b.h[i]) return false;
      continue;
    }
    double ta = (-b.h[i] - o) / d, tb = (b.h[i] - o) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  tEnter = t0;
  return true;
}

std::vector<glm::dvec3> corners(const DBox& b) {
  std::vector<glm::dvec3> v;
  for (int m = 0; m < 8; ++m)
    v.push_back(b.c + b.ax[0] * (m & 1 ? b.h.x : -b.h.x) + b.ax[1] * (m & 2 ? b.h.y : -b.h.y) +
                b.ax[2] * (m & 4 ? b.h.z : -b.h.z));
  return v;
}

// Convex solids meet iff a corner of one lies in the other or an edge of one crosses the other.
bool boxesMeet(const DBox& a, const DBox& b) {
  const DBox* ab[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    const DBox& x = *ab[k];
    const DBox& y = *ab[1 - k];
    const auto v = corners(x);
    for (const auto& p : v)
      if (inside(y, p)) return true;
    double t;
    for (int i = 0; i < 8; ++i)
      for (int bit = 1; bit < 8; bit <<= 1)
        if (!(i & bit) && segmentHits(y, v[i], v[i | bit], t)) return true;
  }
  return false;
}

double boxPointDistance(const DBox& b, glm::dvec3 p) {
  double d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const double t = glm::dot(p - b.c, b.ax[i]);
    const double out = std::max(std::abs(t) - b.h[i], 0.0);
    d2 += out * out;
  }
  return std::sqrt(d2);
}

// -1: certainly apart, 1: certainly overlapping, 0: within the band.
int oracleBoxBox(const WorldBox& a, const WorldBox& b) {
  if (boxesMeet(toD(a, -kBand), toD(b, -kBand))) return 1;
  if (!boxesMeet(toD(a, kBand), toD(b, kBand))) return -1;
  return 0;
}
int oracleSphereBox(const WorldSphere& s, const WorldBox& b) {
  const double d = boxPointDistance(toD(b, 0), glm::dvec3(s.center)) - s.radius;
  return d < -kBand ? 1 : d > kBand ? -1 : 0;
}
int oracleSphereSphere(const WorldSphere& a, const WorldSphere& b) {
  const double d = glm::length(glm::dvec3(a.center) - glm::dvec3(b.center)) - a.radius - b.radius;
  return d < -kBand ? 1 : d > kBand ? -1 : 0;
}

glm::vec3 randomUnit(std::mt19937& rng) {
  std::normal_distribution<float> n;
  for (;;) {
    glm::vec3 v(n(rng), n(rng), n(rng));
    if (glm::length(v) > 1e-3f) return glm::normalize(v);
  }
}
glm::quat randomRotation(std::mt19937& rng) {
  std::normal_distribution<float> n;
  // Every fourth one a quarter-turn multiple, so faces and edges line up.
  if (rng() % 4 == 0) return turn(90.0f * float(rng() % 4), {0, 1, 0}) * turn(90.0f * float(rng() % 4), {1, 0, 0});
  return glm::normalize(glm::quat(n(rng), n(rng), n(rng), n(rng)));
}
float uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

TEST(CollisionShapes, OverlapAndRayTestsAgreeWithIndependentDoubleOracle) {
  std::mt19937 rng(1234);
  int decided[3] = {0, 0, 0}, overlapping[3] = {0, 0, 0};
  for (int n = 0; n < 20000; ++n) {
    const auto randomBox = [&] {
      return makeWorldBox({uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1)},
                          {uniform(rng, 0.1f, 3), uniform(rng, 0.1f, 3), uniform(rng, 0.1f, 3)},
                          {uniform(rng, -3, 3), uniform(rng, -3, 3), uniform(rng, -3, 3)}, randomRotation(rng),
                          {uniform(rng, -2, 2), uniform(rng, 0.2f, 2), uniform(rng, 0.2f, 2)});
    };
    const auto randomSphere = [&] {
      return makeWorldSphere({uniform(rng, -1, 1), 0, 0}, uniform(rng, 0.1f, 2),
                             {uniform(rng, -3, 3), uniform(rng, -3, 3), uniform(rng, -3, 3)}, randomRotation(rng),
                             {uniform(rng, 0.2f, 2), 1, 1});
    };
    const WorldBox a = randomBox(), b = randomBox();
    const WorldSphere s = randomSphere(), t = randomSphere();
    const struct {
      int oracle;
      bool got;
    } checks[] = {{oracleBoxBox(a, b), overlaps(a, b)},
                  {oracleSphereBox(s, a), overlaps(s, a)},
                  {oracleSphereSphere(s, t), overlaps(s, t)}};
    for (int k = 0; k < 3; ++k) {
      if (checks[k].oracle == 0) continue;
      ++decided[k];
      overlapping[k] += checks[k].oracle > 0;
      ASSERT_EQ(checks[k].got, checks[k].oracle > 0) << "case " << n << " kind " << k;
    }

    // Rays: hit distance against a long segment's clipping, in double.
    const glm::vec3 o(uniform(rng, -8, 8), uniform(rng, -8, 8), uniform(rng, -8, 8));
    const glm::vec3 u = randomUnit(rng);
    ShapeRayHit h;
    double tIn;
    const double far = 100;
    const glm::dvec3 od(o), qd = glm::dvec3(o) + glm::dvec3(u) * far;
    const bool inGrown = segmentHits(toD(a, kBand), od, qd, tIn);
    const double tGrown = tIn * far;
    const bool inShrunk = segmentHits(toD(a, -kBand), od, qd, tIn);
    const double tShrunk = tIn * far;
    const bool hit = raycast(a, o, u, 1000, h);
    if (inShrunk) {
      ASSERT_TRUE(hit) << "ray " << n;
      EXPECT_GE(h.distance, tGrown - 1e-4) << "ray " << n;
      EXPECT_LE(h.distance, tShrunk + 1e-4) << "ray " << n;
      if (h.distance > 0) {
        // The normal is a face normal of the box, facing the ray.
        EXPECT_LT(glm::dot(h.normal, u), 0) << "ray " << n;
        const float best = std::max({std::abs(glm::dot(h.normal, a.axis[0])), std::abs(glm::dot(h.normal, a.axis[1])),
                                     std::abs(glm::dot(h.normal, a.axis[2]))});
        EXPECT_NEAR(best, 1, 1e-4) << "ray " << n;
      }
    } else if (!inGrown) {
      ASSERT_FALSE(hit) << "ray " << n;
    }
    // Sphere: closest approach against the radius.
    const glm::dvec3 m = od - glm::dvec3(s.center);
    const double along = std::max(0.0, -glm::dot(m, glm::dvec3(u)));
    const double miss = glm::length(m + glm::dvec3(u) * along);
    const bool sh = raycast(s, o, u, 1000, h);
    if (miss < s.radius - kBand) {
      ASSERT_TRUE(sh) << "sphere ray " << n;
      const double t0 = glm::dot(m, m) <= double(s.radius) * s.radius
                            ? 0.0
                            : along - std::sqrt(double(s.radius) * s.radius - miss * miss);
      EXPECT_NEAR(h.distance, t0, 1e-3) << "sphere ray " << n;
    } else if (miss > s.radius + kBand) {
      ASSERT_FALSE(sh) << "sphere ray " << n;
    }
  }
  // The oracle must have decided nearly every case, both ways, or it shows nothing.
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(decided[k], 19000) << k;
    EXPECT_GT(overlapping[k], 2000) << k;
    EXPECT_GT(decided[k] - overlapping[k], 2000) << k;
  }
}

// The world is checked against a plain loop over all colliders that uses the
// same exact tests (checked above): any difference is the grid's or the
// incremental bookkeeping's fault.
struct Shadow {
  ColliderId id;
  ColliderDesc desc;
  Pose pose;
  bool enabled;
};

// A collider's world shape, built the way the world builds it.
struct BruteShape {
  bool isSphere;
  WorldSphere sphere;
  WorldBox box;
};

BruteShape shapeOf(const Shadow& s) {
  BruteShape b{s.desc.kind == ShapeKind::Sphere, {}, {}};
  if (b.isSphere)
    b.sphere = makeWorldSphere(s.desc.center, s.desc.radius, s.pose.position, s.pose.rotation, s.pose.scale);
  else
    b.box = makeWorldBox(s.desc.center, s.desc.size, s.pose.position, s.pose.rotation, s.pose.scale);
  return b;
}

// a has the lower id, as the world orders its tests.
bool bruteOverlap(const BruteShape& a, const BruteShape& b) {
  if (a.isSphere) return b.isSphere ? overlaps(a.sphere, b.sphere) : overlaps(a.sphere, b.box);
  return b.isSphere ? overlaps(b.sphere, a.box) : overlaps(a.box, b.box);
}

using Key = std::pair<ColliderId, ColliderId>;  // (lower, higher)
Key keyOf(ColliderId a, ColliderId b) { return {std::min(a, b), std::max(a, b)}; }

class RandomScene {
 public:
  explicit RandomScene(unsigned seed) : rng_(seed) {
    // Scene sizes and spreads vary so shapes meet across cell faces, some span
    // many cells and a few sit far out (a wide grid, long rays).
    spread_ = uniform(rng_, 10, 70);
    const int n = 5 + int(rng_() % 60);
    for (int i = 0; i < n; ++i) addRandom();
  }

  ColliderDesc randomDesc() {
    ColliderDesc d;
    d.kind = rng_() % 2 ? ShapeKind::Sphere : ShapeKind::Box;
    const float big = rng_() % 10 == 0 ? 8.0f : 1.0f;
    d.radius = uniform(rng_, 0.2f, 4) * big;
    d.size = glm::vec3(uniform(rng_, 0.2f, 8), uniform(rng_, 0.2f, 8), uniform(rng_, 0.2f, 8)) * big;
    if (rng_() % 200 == 0) d.size = glm::vec3(6000, 0.5f, 6000);  // larger than the grid takes
    d.center = rng_() % 2 ? glm::vec3(uniform(rng_, -2, 2), uniform(rng_, -2, 2), uniform(rng_, -2, 2)) : glm::vec3(0);
    d.isTrigger = rng_() % 3 == 0;
    d.layer = int(rng_() % 5);
    d.user = (std::uint64_t(rng_()) << 32) | rng_();
    return d;
  }
  Pose randomPose() {
    Pose p;
    p.position = glm::vec3(uniform(rng_, -spread_, spread_), uniform(rng_, -spread_ / 2, spread_ / 2),
                           uniform(rng_, -spread_, spread_));
    // Far out on two axes: the used cells then span too big a block for the
    // grid's flat index, so scenes test its hashed look-up as well.
    if (rng_() % 50 == 0) p.position += glm::vec3(3000, 0, 1500);
    p.rotation = randomRotation(rng_);
    p.scale = rng_() % 3 == 0
                  ? glm::vec3(1)
                  : glm::vec3(uniform(rng_, 0.3f, 2.5f), uniform(rng_, 0.3f, 2.5f), uniform(rng_, 0.3f, 2.5f));
    if (rng_() % 8 == 0) p.scale.y = -p.scale.y;
    return p;
  }
  void addRandom() {
    Shadow s{0, randomDesc(), randomPose(), rng_() % 8 != 0};
    s.id = world.add(s.desc, s.pose, s.enabled);
    if (twin) {
      EXPECT_EQ(twin->add(s.desc, s.pose, s.enabled), s.id);
    }
    all.push_back(s);
  }

  // Random changes between two steps; remembers who left the world on the way.
  void mutate() {
    silenced_.clear();
    const int changes = int(rng_() % 12);
    for (int k = 0; k < changes && !all.empty(); ++k) {
      Shadow& s = all[rng_() % all.size()];
      const unsigned what = rng_() % 12;
      if (what < 5) {
        // A small nudge (often just across a contact) or a jump.
        s.pose = what < 3
                     ? Pose{s.pose.position + randomUnit(rng_) * uniform(rng_, 0, 1.5f), s.pose.rotation, s.pose.scale}
                     : randomPose();
        world.setPose(s.id, s.pose);
        if (twin) twin->setPose(s.id, s.pose);
      } else if (what < 8) {
        s.enabled = !s.enabled;
        if (!s.enabled) silenced_.insert(s.id);
        world.setEnabled(s.id, s.enabled);
        if (twin) twin->setEnabled(s.id, s.enabled);
      } else if (what < 10) {
        s.desc = randomDesc();
        world.setDesc(s.id, s.desc);
        if (twin) twin->setDesc(s.id, s.desc);
      } else if (what == 10) {
        silenced_.insert(s.id);
        world.remove(s.id);
        if (twin) twin->remove(s.id);
        all.erase(all.begin() + (&s - all.data()));
      } else {
        addRandom();
      }
    }
  }

  // `all` stays in id order: added in order, erased in place.
  void buildShapes() {
    shapes_.clear();
    for (const Shadow& s : all) shapes_.push_back(shapeOf(s));
  }

  std::set<Key> brutePairs() const {
    std::set<Key> out;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const Shadow& a = all[i];
        const Shadow& b = all[j];
        if (a.enabled && b.enabled && (a.desc.isTrigger || b.desc.isTrigger) && bruteOverlap(shapes_[i], shapes_[j]))
          out.insert(keyOf(a.id, b.id));
      }
    return out;
  }

  void checkQueries() {
    std::vector<ColliderId> got;
    for (int q = 0; q < 6; ++q) {
      const Pose p = randomPose();
      const float r = rng_() % 20 == 0 ? uniform(rng_, 100, 4000) : uniform(rng_, 0, 6);
      const std::uint32_t mask = rng_() % 3 == 0 ? ~0u : std::uint32_t(rng_());
      const WorldSphere qs{p.position, r};
      std::vector<ColliderId> want;
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Shadow& s = all[i];
        const BruteShape& b = shapes_[i];
        if (s.enabled && (mask >> s.desc.layer & 1u) && (b.isSphere ? overlaps(qs, b.sphere) : overlaps(qs, b.box)))
          want.push_back(s.id);
      }
      std::sort(want.begin(), want.end());
      world.overlapSphere(p.position, r, mask, got);
      ASSERT_EQ(got, want) << "overlapSphere " << q;
      ASSERT_EQ(world.checkSphere(p.position, r, mask), !want.empty()) << "checkSphere " << q;
    }
    for (int q = 0; q < 6; ++q) {
      // From inside the scene or from far above it, toward a random point.
      const glm::vec3 o = rng_() % 2 ? randomPose().position : glm::vec3(0, 150, -150) + randomUnit(rng_) * 20.0f;
      const glm::vec3 dir = rng_() % 2 ? randomUnit(rng_) : randomPose().position - o;
      const float maxD = rng_() % 2 ? std::numeric_limits<float>::infinity() : uniform(rng_, 0, 200);
      const std::uint32_t mask = rng_() % 2 ? kDefaultRaycastMask : std::uint32_t(rng_());
      const glm::vec3 u = dir / glm::length(dir);  // as the world normalises it
      const Shadow* best = nullptr;
      float bestD = 0;
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Shadow& s = all[i];
        const BruteShape& b = shapes_[i];
        ShapeRayHit h;
        if (!s.enabled || s.desc.isTrigger || !(mask >> s.desc.layer & 1u)) continue;
        if (!(b.isSphere ? raycast(b.sphere, o, u, maxD, h) : raycast(b.box, o, u, maxD, h))) continue;
        if (!best || h.distance < bestD || (h.distance == bestD && s.id < best->id)) {
          best = &s;
          bestD = h.distance;
        }
      }
      const auto hit = world.raycast(o, dir, maxD, mask);
      ASSERT_EQ(hit.has_value(), best != nullptr) << "ray " << q;
      if (best) {
        ASSERT_EQ(hit->id, best->id) << "ray " << q;
        ASSERT_NEAR(hit->distance, bestD, 1e-4f) << "ray " << q;
        ASSERT_LT(glm::length(hit->point - (o + u * hit->distance)), 1e-3f);
      }
    }
  }

  CollisionWorld world;
  std::unique_ptr<CollisionWorld> twin;  // fed the same calls: must answer the same
  std::vector<Shadow> all;
  std::set<ColliderId> silenced_;

 private:
  std::vector<BruteShape> shapes_;
  std::mt19937 rng_;
  float spread_;
};

TEST(CollisionOracle, RandomScenesMatchBruteForce) {
  int pairsSeen = 0, eventsSeen = 0;
  for (unsigned scene = 0; scene < 2000; ++scene) {
    RandomScene sc(scene * 7919u + 1);
    if (scene < 100) {
      // The twin starts with the same colliders, added the same way.
      sc.twin = std::make_unique<CollisionWorld>();
      for (const Shadow& s : sc.all) sc.twin->add(s.desc, s.pose, s.enabled);
    }
    std::set<Key> before;
    for (int stepNo = 0; stepNo < 5; ++stepNo) {
      if (stepNo > 0) sc.mutate();
      std::vector<TriggerEvent> events;
      sc.world.step(events);

      // Pairs equal the brute-force set.
      sc.buildShapes();
      const std::set<Key> want = sc.brutePairs();
      std::set<Key> got;
      for (const TriggerPair& p : sc.world.pairs()) got.insert(keyOf(p.a, p.b));
      ASSERT_EQ(got.size(), sc.world.pairs().size()) << "scene " << scene;
      ASSERT_TRUE(std::is_sorted(sc.world.pairs().begin(), sc.world.pairs().end()));
      ASSERT_EQ(got, want) << "scene " << scene << " step " << stepNo;
      // The pairs as user values, in the same order.
      {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> users, wantUsers;
        sc.world.forEachPairUser([&](std::uint64_t a, std::uint64_t b) { users.emplace_back(a, b); });
        const auto userOf = [&](ColliderId id) {
          return std::find_if(sc.all.begin(), sc.all.end(), [&](const Shadow& x) { return x.id == id; })->desc.user;
        };
        for (const TriggerPair& p : sc.world.pairs()) wantUsers.emplace_back(userOf(p.a), userOf(p.b));
        ASSERT_EQ(users, wantUsers) << "scene " << scene << " step " << stepNo;
      }

      // Events are the difference from the last step's pairs, less the pairs
      // that ended silently because a side left the world.
      std::set<Key> kept;
      for (const Key& k : before)
        if (!sc.silenced_.count(k.first) && !sc.silenced_.count(k.second)) kept.insert(k);
      std::set<Key> entered, left;
      for (const TriggerEvent& e : events) (e.kind == TriggerEvent::Entered ? entered : left).insert(keyOf(e.a, e.b));
      ASSERT_EQ(entered.size() + left.size(), events.size()) << "one event per pair";
      std::set<Key> wantEntered, wantLeft;
      std::set_difference(want.begin(), want.end(), kept.begin(), kept.end(),
                          std::inserter(wantEntered, wantEntered.end()));
      std::set_difference(kept.begin(), kept.end(), want.begin(), want.end(), std::inserter(wantLeft, wantLeft.end()));
      ASSERT_EQ(entered, wantEntered) << "scene " << scene << " step " << stepNo;
      ASSERT_EQ(left, wantLeft) << "scene " << scene << " step " << stepNo;
      ASSERT_TRUE(std::is_sorted(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        return std::make_pair(x.a, x.b) < std::make_pair(y.a, y.b);
      }));
      pairsSeen += int(want.size());
      eventsSeen += int(events.size());
      before = want;

      if (sc.twin) {
        std::vector<TriggerEvent> twinEvents;
        sc.twin->step(twinEvents);
        ASSERT_EQ(twinEvents.size(), events.size());
        for (std::size_t i = 0; i < events.size(); ++i)
          ASSERT_TRUE(twinEvents[i].kind == events[i].kind && twinEvents[i].a == events[i].a &&
                      twinEvents[i].b == events[i].b);
        ASSERT_EQ(sc.twin->pairs(), sc.world.pairs());
      }
      sc.checkQueries();
      if (HasFatalFailure()) return;
    }
  }
  // The scenes must really exercise pairs and events.
  EXPECT_GT(pairsSeen, 10000);
  EXPECT_GT(eventsSeen, 5000);
}

// Pieces of several colliders carried through a random scene. Colliders that
// got the same chain of rigid moves since the last step keep the pairs among
// them as they were, even where rounding of the moved poses would flip a
// touching contact; every other pair (a child moved on its own, a sub-piece
// carried by a move of its own, a move sent without a key) is tested anew.
TEST(CollisionOracle, RigidPiecesKeepTheirInnerPairs) {
  struct Member {
    ColliderId id;
    ColliderDesc desc;
    Pose local;                        // relative to the piece root (scale 1)
    std::vector<std::uint64_t> chain;  // rigid keys this step
    bool reset = false;                // changed otherwise this step
  };
  struct Piece {
    Pose root;
    std::vector<Member> members;
  };
  const auto worldPose = [](const Pose& root, const Pose& local) {
    return Pose{root.position + root.rotation * local.position, root.rotation * local.rotation, local.scale};
  };
  int carried = 0, carriedTouching = 0, retested = 0;
  std::uint64_t nextKey = 1;
  for (unsigned scene = 0; scene < 300; ++scene) {
    RandomScene sc(scene * 6151u + 5);
    std::mt19937 rng(scene);
    std::vector<Piece> pieces(2);
    for (Piece& pc : pieces) {
      pc.root = Pose{sc.randomPose().position, randomRotation(rng), glm::vec3(1)};
      const int n = 3 + int(rng() % 4);
      for (int i = 0; i < n; ++i) {
        Member m{0, sc.randomDesc(), Pose{}, {}, false};
        m.desc.size = glm::min(m.desc.size, glm::vec3(6));
        m.desc.radius = std::min(m.desc.radius, 3.0f);
        if (i < 2) {
          // Two boxes face to face, the smaller a trigger: a touching inner pair.
          m.desc = i == 0 ? box({2, 2, 2}) : box({2, 1.5f, 1.2f}, glm::vec3(0), true);
          m.local = Pose{{2.0f * float(i), 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1)};
        } else {
          m.local = Pose{{uniform(rng, -4, 4), uniform(rng, -4, 4), uniform(rng, -4, 4)},
                         randomRotation(rng),
                         glm::vec3(uniform(rng, 0.5f, 2), uniform(rng, 0.5f, 2), uniform(rng, 0.5f, 2))};
        }
        m.id = sc.world.add(m.desc, worldPose(pc.root, m.local));
        pc.members.push_back(m);
      }
    }
    std::set<Key> prevWant;
    for (int stepNo = 0; stepNo < 6; ++stepNo) {
      if (stepNo > 0) {
        sc.mutate();
        for (Piece& pc : pieces) {
          for (Member& m : pc.members) {
            m.chain.clear();
            m.reset = false;
          }
          const auto carry = [&](std::size_t from, std::size_t to, const Pose& root) {
            const std::uint64_t key = nextKey++;
            for (std::size_t i = from; i < to; ++i) {
              Member& m = pc.members[i];
              sc.world.setPose(m.id, worldPose(root, m.local), key);
              m.chain.push_back(key);
            }
          };
          const unsigned what = rng() % 6;
          if (what == 0) continue;  // at rest
          // A move, or a turn about the root.
          pc.root.position += randomUnit(rng) * uniform(rng, 0.1f, 3);
          if (rng() % 2) pc.root.rotation = glm::normalize(randomRotation(rng) * pc.root.rotation);
          carry(0, pc.members.size(), pc.root);
          if (what == 2) {
            // Carried again before the step: the chains stay equal.
            pc.root.position += randomUnit(rng) * uniform(rng, 0.1f, 3);
            carry(0, pc.members.size(), pc.root);
          } else if (what == 3 || what == 4) {
            // A child's own local pose changes while the parent moves: with a
            // key-less move (3), or as the last member carried by a key of its own (4).
            Member& m = pc.members[rng() % pc.members.size()];
            m.local.position += randomUnit(rng) * uniform(rng, 0.05f, 2);
            if (what == 3) {
              sc.world.setPose(m.id, worldPose(pc.root, m.local));
              m.reset = true;
            } else {
              std::swap(m, pc.members.back());
              carry(pc.members.size() - 1, pc.members.size(), pc.root);
            }
          } else if (what == 5) {
            // A sub-piece (the first two members, the touching pair) moves on
            // by a rigid move of its own: re-tested against the rest, kept between them.
            for (std::size_t i = 0; i < 2; ++i) pc.members[i].local.position += glm::vec3(0, 0.5f, 0);
            carry(0, 2, pc.root);
          }
        }
      }
      std::vector<TriggerEvent> events;
      sc.world.step(events);

      // Everything in one list, in id order: the scene's colliders and the members.
      struct Entry {
        Shadow sh;
        const Member* m;
        int piece;
      };
      std::vector<Entry> entries;
      for (const Shadow& sh : sc.all) entries.push_back({sh, nullptr, -1});
      for (std::size_t p = 0; p < pieces.size(); ++p)
        for (const Member& m : pieces[p].members)
          entries.push_back({Shadow{m.id, m.desc, worldPose(pieces[p].root, m.local), true}, &m, int(p)});
      std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sh.id < b.sh.id; });
      std::vector<BruteShape> shapes;
      for (const Entry& e : entries) shapes.push_back(shapeOf(e.sh));
      std::set<Key> want;
      for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
          const Entry& a = entries[i];
          const Entry& b = entries[j];
          if (!a.sh.enabled || !b.sh.enabled || !(a.sh.desc.isTrigger || b.sh.desc.isTrigger)) continue;
          const Key k = keyOf(a.sh.id, b.sh.id);
          const bool samePiece = a.piece >= 0 && a.piece == b.piece;
          const bool kept = samePiece && stepNo > 0 && !a.m->reset && !b.m->reset && a.m->chain == b.m->chain;
          if (kept) {
            if (prevWant.count(k)) want.insert(k);
            // A kept state must still be right wherever the double oracle is sure.
            const BruteShape& x = shapes[i];
            const BruteShape& y = shapes[j];
            const int sure =
                x.isSphere ? (y.isSphere ? oracleSphereSphere(x.sphere, y.sphere) : oracleSphereBox(x.sphere, y.box))
                           : (y.isSphere ? oracleSphereBox(y.sphere, x.box) : oracleBoxBox(x.box, y.box));
            if (sure != 0) {
              ASSERT_EQ(sure > 0, prevWant.count(k) != 0) << "scene " << scene << " step " << stepNo;
            }
            ++carried;
            carriedTouching += sure == 0;
          } else {
            if (bruteOverlap(shapes[i], shapes[j])) want.insert(k);
            retested += samePiece;
          }
        }
      std::set<Key> got;
      for (const TriggerPair& p : sc.world.pairs()) got.insert(keyOf(p.a, p.b));
      ASSERT_EQ(got, want) << "scene " << scene << " step " << stepNo;

      std::set<Key> kept;
      for (const Key& k : prevWant)
        if (!sc.silenced_.count(k.first) && !sc.silenced_.count(k.second)) kept.insert(k);
      std::set<Key> entered, left, wantEntered, wantLeft;
      for (const TriggerEvent& e : events) (e.kind == TriggerEvent::Entered ? entered : left).insert(keyOf(e.a, e.b));
      std::set_difference(want.begin(), want.end(), kept.begin(), kept.end(),
                          std::inserter(wantEntered, wantEntered.end()));
      std::set_difference(kept.begin(), kept.end(), want.begin(), want.end(), std::inserter(wantLeft, wantLeft.end()));
      ASSERT_EQ(entered, wantEntered) << "scene " << scene << " step " << stepNo;
      ASSERT_EQ(left, wantLeft) << "scene " << scene << " step " << stepNo;
      prevWant = want;
    }
  }
  // Both rules must really be exercised, touching inner pairs among the kept ones.
  EXPECT_GT(carried, 3000);
  EXPECT_GT(carriedTouching, 200);
  EXPECT_GT(retested, 3000);
}

// A probe whose change stamp stayed the same gets the same answer, whatever
// changed elsewhere; that is what lets a resting cascade skip its probes.
TEST(CollisionOracle, SameChangeStampSameAnswer) {
  int kept = 0, moved = 0;
  for (unsigned scene = 0; scene < 400; ++scene) {
    RandomScene sc(scene * 104729u + 3);
    struct Probe {
      glm::vec3 c;
      float r;
      std::uint32_t mask;
      std::uint64_t stamp;
      std::vector<ColliderId> got;
    };
    std::vector<Probe> probes;
    const auto stampOf = [&](const Probe& p) { return sc.world.changeStamp(Aabb{p.c - p.r, p.c + p.r}); };
    for (int q = 0; q < 8; ++q) {
      Probe p{sc.randomPose().position, float(q % 4) * 1.5f + 0.5f, q % 2 ? ~0u : 0x15u, 0, {}};
      p.stamp = stampOf(p);
      sc.world.overlapSphere(p.c, p.r, p.mask, p.got);
      probes.push_back(p);
    }
    for (int round = 0; round < 4; ++round) {
      sc.mutate();
      for (Probe& p : probes) {
        const std::uint64_t now = stampOf(p);
        std::vector<ColliderId> got;
        sc.world.overlapSphere(p.c, p.r, p.mask, got);
        if (now == p.stamp) {
          ASSERT_EQ(got, p.got) << "scene " << scene << " round " << round;
          ++kept;
        } else {
          ++moved;
        }
        p.stamp = now;
        p.got = got;
      }
    }
  }
  // Both outcomes must really occur.
  EXPECT_GT(kept, 2000);
  EXPECT_GT(moved, 500);
}

}  // namespace
}  // namespace fontanal::engine::physics
