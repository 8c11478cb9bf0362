#pragma once
// The board's measures, in world units. The water network and the dragging
// both rely on these agreeing (tests/water checks the constraints).
namespace fontanal::geometry {

constexpr float kCell = 20.0f;                            // cell centres are this far apart
constexpr float kCellSurfaceY = -0.25f;                   // a board cell's drop surface
constexpr float kGroundRootY = 3.95f;                     // root of a piece standing on a cell
constexpr float kLevel = 8.0f;                            // each level up adds exactly this
constexpr float kHeightLimit = 53.0f;                     // six levels fit below it
constexpr int kMaxStackLevels = 7;                        // levels 0..6 on one cell
constexpr int kMaxBoardPieces = 7 * 7 * kMaxStackLevels;  // a full 7x7 board
constexpr float rootY(int level) { return kGroundRootY + kLevel * static_cast<float>(level); }

// Board extents: first and last cell centre on x and z.
constexpr float kFirstCell5 = -20.0f, kFirstCell6 = -40.0f, kFirstCell7 = -60.0f;
constexpr float kLastCell = 60.0f;
// The first cell centre of a board `cells` a side (5, 6 or 7): the last one is
// the same on every board.
constexpr float firstCell(int cells) { return kLastCell - kCell * static_cast<float>(cells - 1); }

// A piece root has world scale 10; its body fills about 19 x 7.6 x 19.
constexpr float kPieceScale = 10.0f;
constexpr float kBodyWidth = 19.0f;
constexpr float kBodyHeight = 7.6f;
constexpr float kDropSurfaceAbove = 3.8f;  // drop surface over the root
constexpr float kDropPointAbove = 4.2f;    // drop point over the drop surface
constexpr float kPlantFace = 1.01f;        // plants stand on the faces, in root units

// The water control sits at the root with local scale 0.1: world scale 1, so
// inlet-local units are world units.
constexpr float kWaterControlScale = 0.1f;
constexpr float kInletTriggerOffset = 8.0f;  // side inlets' volumes toward their sides
constexpr float kInletTriggerRadius = 1.8f;  // facing inlets of neighbours stay apart (4 between centres)
constexpr float kCentreInletRadius = 2.0f;
constexpr float kOutletOut = 12.0f;       // outlet spheres, at water height
constexpr float kOutletRadius = 1.0f;     // must stay under about 3
constexpr float kBodyProbeOffset = 8.0f;  // the water body's probes, by side
constexpr float kBodyProbeRadius = 0.4f;

// Cascades: at the piece centre, world scale 10.
constexpr float kCascadeScale = 10.0f;
constexpr float kJunctionOut = 12.07f;
constexpr float kGroundProbeRadius = 2.0f;
constexpr float kWayOutProbe = 12.0f;

// Closed sides carry a "wall" collider just inside the face, narrower than
// the piece, so the way-out probe of a neighbour hits it and one's own does not.
constexpr float kWallInset = 1.0f;  // thickness, inward from the face
constexpr float kWallHalfLength = 8.5f;

// Dragging.
constexpr float kSubeRayo = 4.2f;
constexpr float kArribaY = 8.0f;
constexpr float kDistancia = 8.0f;

}  // namespace fontanal::geometry
