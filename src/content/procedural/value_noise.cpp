/*
 * Turns whole-number lattice points into repeatable pseudo-random values and blends them into
 * noise that tiles. The integer hash underlies everything: it is scaled to a fraction for corner
 * heights and feature points, smooth noise interpolates those heights, and fbm layers several
 * passes of it. Tiling comes from wrapping lattice indices before they are hashed, so points one
 * period apart get the same value.
 */
#include "content/procedural/value_noise.h"

#include <cmath>

namespace fontanal::content {

namespace {
// C++'s % keeps the sign of the dividend, so negative remainders are shifted up: wrap(-1, 4) gives
// 3. A period of zero or less turns repetition off.
int wrap(int i, int n) {
  if (n <= 0) return i;
  const int m = i % n;
  return m < 0 ? m + n : m;
}
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

std::uint32_t ValueNoise::hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // A small integer mix (xorshift-multiply); good enough for textures, and
  // the same on every platform.
  std::uint32_t h = seed * 0x9E3779B1u ^ (x * 0x85EBCA77u) ^ (y * 0xC2B2AE3Du);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float ValueNoise::hash01(int x, int y, std::uint32_t salt) const {
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed_ + salt * 7919u) >>
                            8) /
         16777216.0f;
}

float ValueNoise::at(float x, float y, int period) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
  const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
  const float a = hash01(xa, ya), b = hash01(xb, ya), c = hash01(xa, yb), d = hash01(xb, yb);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ValueNoise::fbm(float x, float y, int period, int octaves, float gain) const {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * at(x, y, period);
    total += weight;
    weight *= gain;
    x *= 2;
    y *= 2;
    // The period must double along with the coordinates, or the finer octaves would repeat too
    // soon.
    period *= 2;
  }
  return total > 0 ? sum / total : 0;
}

ValueNoise::Cell ValueNoise::cells(float x, float y, int period) const {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cell out;
  out.f1 = out.f2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      // Positions use the unwrapped cell but hashes the wrapped one: with period 5, cell 5 borrows
      // cell 0's offsets yet lies in its own place, so distances stay right across the seam.
      const int gx = cx + dx, gy = cy + dy;
      const int wx = wrap(gx, period), wy = wrap(gy, period);
      // Feature points kept away from cell edges so stones stay round.
      const float px = static_cast<float>(gx) + 0.15f + 0.7f * hash01(wx, wy, 1);
      const float py = static_cast<float>(gy) + 0.15f + 0.7f * hash01(wx, wy, 2);
      const float d = std::hypot(px - x, py - y);
      if (d < out.f1) {
        out.f2 = out.f1;
        out.f1 = d;
        out.id = hash(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), seed_ + 17);
      } else if (d < out.f2) {
        out.f2 = d;
      }
    }
  return out;
}

}  // namespace fontanal::content
