#pragma once
#include <memory>

#include "engine/engine.h"

namespace fontanal {

namespace engine {
class Material;
class Mesh;
}  // namespace engine

class MoveBloque;
class SwipeHandler2;
class RotateCamera3;

struct BoardRigOptions {
  int cells = 5;                // 5, 6 or 7: board of cells x cells, last cell centre at 60
  bool dropSurfaces = true;     // one "Map" drop surface per board cell
  bool circularSwipes = false;  // SwipeHandler3 instead of SwipeHandler2
};

// What addBoardRig made, for the scene to wire its hint and buttons to.
struct BoardRig {
  engine::GameObject* pivoteBotones = nullptr;  // turned by the turn buttons (RotateCamera3)
  engine::GameObject* esferaCamera = nullptr;   // child of it, turned by swipes
  engine::GameObject* camera = nullptr;         // "Main Camera", child of esferaCamera
  engine::GameObject* areaGiro = nullptr;       // the rotation area, layer "entrada"
  MoveBloque* drag = nullptr;
  SwipeHandler2* swipe = nullptr;
  RotateCamera3* botones = nullptr;
};

// Puts the board's interaction into a play scene: the camera on two nested
// pivots over the board centre (turn buttons outside, swipes inside, so the
// two never fight over one angle), the rotation area under the board where
// no ray aimed at the board reaches it first, the drag controller with the
// board's bounds, its guide planes and markers, and the cells' drop surfaces.
// The scene must not add another camera tagged "MainCamera", nor a solid
// floor over the cells.
BoardRig addBoardRig(engine::Engine& e, const BoardRigOptions& options);

// The look of the drag's guide planes and markers: unlit, see-through where
// the colour's alpha is under 1, seen from both sides.
std::shared_ptr<engine::Material> glow(const char* name, const engine::Vec4& colour);
// A marker object with no collider, out of sight until placed; its look is a
// child `lift` above it, so a plane standing on a cell's surface shows above
// the floor's face.
engine::GameObject* marker(engine::Engine& e, const char* name, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> mat, const engine::Vec3& scale, float lift = 0);

// The camera's distance from the board centre so that a board of `cells`
// fits the screen at the aspect (width / height), portrait or landscape.
float boardCameraDistance(int cells, float aspect);

}  // namespace fontanal
