/*
 * Maps layer names to numbers and bit masks through one table, where an entry's position is its
 * layer number and must agree with the constants in the header.
 */
#include "engine/layers.h"

#include <array>

namespace fontanal::engine::layers {

namespace {
constexpr std::array<std::string_view, kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",       "Water", "UI",     "",     "",
    "bloque",  "Suelo1",        "entrada",        "Objeto", "wall",  "Planos", "Guia", "",
};
}

int fromName(std::string_view n) {
  // Entries past the listed ones are empty, so an empty name would match one.
  if (n.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (kNames[i] == n) return i;
  return -1;
}

std::string_view name(int layer) { return layer >= 0 && layer < kCount ? kNames[layer] : std::string_view{}; }

std::uint32_t mask(std::initializer_list<std::string_view> names) {
  std::uint32_t m = 0;
  for (auto n : names) m |= bit(fromName(n));
  return m;
}

}  // namespace fontanal::engine::layers
