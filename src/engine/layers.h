#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fontanal::engine {

// The one table of named layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI", then the game's own: "bloque", "Suelo1", "entrada", "Objeto", ...
namespace layers {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
constexpr int kBloque = 8;
constexpr int kSuelo1 = 9;
constexpr int kEntrada = 10;
constexpr int kObjeto = 11;
constexpr int kWall = 12;
constexpr int kCount = 32;

// Layer number by name, -1 when no layer has that name.
int fromName(std::string_view name);
// Name of a layer, "" for an unnamed one.
std::string_view name(int layer);
// Mask of the named layers; unknown names add nothing.
std::uint32_t mask(std::initializer_list<std::string_view> names);
constexpr std::uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
constexpr std::uint32_t kAll = 0xffffffffu;
// Rays skip layer 2 unless a mask says otherwise.
constexpr std::uint32_t kDefaultRaycastMask = ~(1u << kIgnoreRaycast);
}  // namespace layers

}  // namespace fontanal::engine
