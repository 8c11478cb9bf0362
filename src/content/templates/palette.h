#pragma once
#include <array>
#include <memory>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace fontanal::content {

// The shared materials and symbol meshes of the piece templates, made once.
// Each water colour has a hue and a shape (1 blue circles, 2 green
// triangles, 3 violet squares, 4 red crosses) so colour-blind players can
// tell the waters apart: the shape is printed in the water texture and
// stands as a symbol on coloured targets and pools.
class Palette {
 public:
  static engine::Vec4 waterColour(int c);
  // Scrolling water of colour c (channel planes, falls, pools).
  static std::shared_ptr<engine::Material> water(int c);
  // The same, drawn on both sides (falling sheets).
  static std::shared_ptr<engine::Material> fallingWater(int c);
  static std::shared_ptr<engine::Material> foam(int c);  // junctions, spray
  static std::shared_ptr<engine::Material> endPlane(int c);
  static std::shared_ptr<engine::Material> noEntry(int c);
  static std::shared_ptr<engine::Material> ring(int c);
  static std::shared_ptr<engine::Material> filter();  // filtering sphere
  // A symbol's face (a light tint of colour c) and the dark edge under it,
  // which keeps the symbol readable over water of its own colour.
  static std::shared_ptr<engine::Material> symbolFace(int c);
  static std::shared_ptr<engine::Material> symbolEdge();
  // A pool's rim in its water's colour (pale stone tinted with it).
  static std::shared_ptr<engine::Material> rim(int c);

  static std::shared_ptr<engine::Material> grass();
  static std::shared_ptr<engine::Material> earth();
  static std::shared_ptr<engine::Material> brick();
  static std::shared_ptr<engine::Material> stone();
  static std::shared_ptr<engine::Material> fixedStone();    // fixed pieces: dark slate, unlike any movable one
  static std::shared_ptr<engine::Material> channelStone();  // movable channels: pale cool stone
  static std::shared_ptr<engine::Material> plant();
  // Alternative body materials of texture variants 2..6.
  static std::shared_ptr<engine::Material> variant(int i);

  // The stone of a junction channel in the unit cube: a floor under a
  // groove from each open side (open[1..4]) to the centre, walled where shut.
  static std::shared_ptr<engine::Mesh> channelJunction(const std::array<bool, 5>& open);

  // Flat symbol of colour c's shape, in the unit square, facing up.
  static std::shared_ptr<engine::Mesh> symbol(int c);
};

}  // namespace fontanal::content
