#pragma once
#include <cstdint>

#include "engine/layers.h"

// The template values the water behaviours leave to the templates, in one
// place. Chosen so water visibly runs at an easy pace: a piece fills in about
// half a second and hands the water on, so a five-piece chain takes under
// three seconds from fountain to pool.
namespace fontanal::content::water_values {

// Inlets: from the start of filling to opening the outlets. Longer than one
// frame, so a loop of pieces cannot refill itself within a frame.
constexpr float kEspera = 0.5f;
// From the start of filling to the full water / channel planes (side inlets).
constexpr float kEspera1 = 0.3f;
// The same for the centre inlet.
constexpr float kEspera2 = 0.35f;
constexpr float kSphereRadius = 0.4f;  // centre recheck and body probes

// Water objects live on "Objeto"; inlets on layer 2, so no query for ground
// or walls ever sees them.
inline std::uint32_t mascaraObjeto() { return engine::layers::bit(engine::layers::kObjeto); }
// What a fall lands on: bodies, drop surfaces, centre objects, walls. Triggers
// live only on layer 2 and "Objeto", which this leaves out.
inline std::uint32_t mascaraSuelo() {
  using namespace engine::layers;
  return bit(kDefault) | bit(kBloque) | bit(kSuelo1) | bit(kWall);
}
// What closes the way out at the same level: the "wall" colliders on closed sides.
inline std::uint32_t mascaraDefault() { return engine::layers::bit(engine::layers::kWall); }

constexpr bool kTipoChorro = false;  // the higher placement of short falls
constexpr float kDistanY = 8.0f;     // spouts: what stands on the piece, one level up

// How long the falling water of a fountain takes to reach the bottom before
// its EndCascada shows the exit sphere.
constexpr float kFountainFallTime = 0.6f;

}  // namespace fontanal::content::water_values
