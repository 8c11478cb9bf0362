#pragma once
#include <cstdint>

namespace fontanal::content {

// Seeded lattice noise that repeats with a whole-number period, so textures
// built from it tile without seams. Coordinates are in lattice cells: a
// texture spanning `period` cells repeats exactly once.
class ValueNoise {
 public:
  explicit ValueNoise(std::uint32_t seed) : seed_(seed) {}

  // Smooth value noise in [0, 1].
  float at(float x, float y, int period) const;
  // Sum of octaves, each twice the frequency (and period) of the one before
  // and `gain` times its weight; in [0, 1].
  float fbm(float x, float y, int period, int octaves, float gain = 0.5f) const;
  // Cellular noise: distances to the nearest and second-nearest feature point
  // (one per cell) and an id of the nearest one's cell.
  struct Cell {
    float f1 = 0, f2 = 0;
    std::uint32_t id = 0;
  };
  Cell cells(float x, float y, int period) const;

  // Hash of a lattice point in [0, 1).
  float hash01(int x, int y, std::uint32_t salt = 0) const;
  static std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

 private:
  std::uint32_t seed_;
};

}  // namespace fontanal::content
