// Where a dragged piece lands, on a real play board with stacks, a raised
// block and pools: the cell highlighted when the finger lets go is the cell
// the piece lands on, and for a cell that takes drops it is the cell aimed
// at. While held still the highlight does not wander, and the lifted piece
// sits under the finger.
#include "play_scene.h"

#include <optional>

#include "board/move_bloque.h"
#include "engine/camera.h"
#include "engine/input.h"

namespace fontanal::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
namespace geo = geometry;

// The channel at (20, -20) is carried; everything else stays.
std::vector<Piece> raisedBoard() {
  return {{"Hierba1_3Azul", -20, 20, 0, "Y"}, {"CubFuenteG1Col1", 20, 20},    {"CanalRecto13", 20, -20},
          {"BloqueFijo", 0, -20, 0, "Y"},     {"BloqueFijo", 0, -20, 1, "Y"}, {"BloqueTierraFijo", 40, 0, 0, "Y"},
          {"BloqueFijo", 60, 40, 0, "Y"},     {"CubFuenteG1Col1", 60, 40, 1}};
}

struct Aim {
  const char* what;
  Vec3 point;                // the world point the carry ray is aimed at
  std::optional<int> level;  // where the piece must land on that cell; none: refused
};

class DropTarget : public PlayScene {
 protected:
  Vec2 screenOf(const Vec3& w) {
    const Vec3 s = e().mainCamera()->worldToScreenPoint(w);
    return {s.x, s.y};
  }
  void add(std::uint64_t f, engine::InputEvent::Type t, Vec2 p) {
    engine::InputEvent ev;
    ev.type = t;
    ev.position = p;
    e().inputScript().add(f, ev);
  }
};

TEST_F(DropTarget, ThePieceLandsOnTheCellHighlightedAtReleaseWhichIsTheCellAimedAt) {
  const float top0 = geo::rootY(0) + geo::kDropSurfaceAbove;  // the top of a piece standing on a cell
  const Aim aims[] = {
      {"a free cell between fountain and pool", {0, geo::kCellSurfaceY, 20}, 0},
      {"the top of a block", {40, top0, 0}, 1},
      {"the top of a two-high stack", {0, top0 + geo::kLevel, -20}, 2},
      {"a free cell just behind the block", {40, geo::kCellSurfaceY, 20}, 0},
      {"a free cell beside the stack", {-20, geo::kCellSurfaceY, -20}, 0},
      {"the pool's top", {20, top0, 20}, std::nullopt},
      {"the pool's front face, low", {20, 2.0f, 20 - geo::kBodyWidth / 2 + 0.2f}, std::nullopt},
      {"into the pool's basin", {20, geo::kCellSurfaceY, 20}, std::nullopt},
      {"the raised pool's top", {60, top0 + geo::kLevel, 40}, std::nullopt},
  };
  for (const Aim& aim : aims) {
    SCOPED_TRACE(aim.what);
    writeLevel(1, raisedBoard());
    open(1);
    frames(30);
    engine::GameObject* channel = pieceNamed("CanalRecto13");
    auto* drag = e().findObjectOfType<MoveBloque>();
    ASSERT_TRUE(channel && drag);
    const Vec3 start = channel->transform()->position();

    const Vec2 from = screenOf(start + Vec3(0, geo::kDropSurfaceAbove, 0));
    // The carry ray runs through the pointer plus the controller's offset.
    const Vec2 to = screenOf(aim.point) - Vec2(drag->varx, drag->vary);
    const std::uint64_t f0 = e().time().frameCount + 1;
    constexpr int kMove = 30, kHold = 150;
    add(f0, engine::InputEvent::Type::PointerDown, from);
    for (int k = 1; k <= kMove; ++k)
      add(f0 + k, engine::InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(k) / kMove));
    add(f0 + kMove + kHold, engine::InputEvent::Type::PointerUp, to);

    frames(kMove + 20);
    ASSERT_TRUE(drag->isMouseDragging);
    const Vec3 held = drag->planoGuia->transform()->position();
    while (e().time().frameCount + 1 < f0 + kMove + kHold) {
      frames(1);
      ASSERT_EQ(drag->planoGuia->transform()->position(), held) << "the highlight moved under a still finger";
    }
    // Under the finger: the lifted piece's root is drawn at the pointer.
    const Vec2 drawn = screenOf(channel->transform()->position());
    EXPECT_LT(glm::length(drawn - e().input().pointerPosition()), 30.0f)
        << "piece drawn at " << drawn.x << "," << drawn.y << ", finger at " << e().input().pointerPosition().x << ","
        << e().input().pointerPosition().y;
    frames(1);  // the release
    ASSERT_FALSE(drag->isMouseDragging);
    const Vec3 highlighted = drag->planoGuia->transform()->position();
    for (int i = 0; i < 120 && MoveBloque::MoviendoBloque; ++i) frames(1);
    ASSERT_FALSE(MoveBloque::MoviendoBloque);

    const Vec3 landed = channel->transform()->position();
    EXPECT_NEAR(glm::length(landed - (highlighted + Vec3(0, geo::kDropPointAbove, 0))), 0, 1e-3f);
    if (aim.level) {
      EXPECT_NEAR(landed.x, aim.point.x, 1e-3f);
      EXPECT_NEAR(landed.z, aim.point.z, 1e-3f);
      EXPECT_NEAR(landed.y, geo::rootY(*aim.level), 1e-3f);
    } else {
      // Refused: never on the pool, which takes no drop.
      EXPECT_FALSE(std::abs(landed.x - aim.point.x) < 1 && std::abs(landed.z - aim.point.z) < 1)
          << "landed on " << landed.x << "," << landed.y << "," << landed.z;
      EXPECT_NEAR(std::fmod(landed.y - geo::rootY(0) + 1000 * geo::kLevel, geo::kLevel), 0, 1e-3f);
    }
  }
}

// Pressed on its top, a piece far back on the board hides the carry ray's
// first target behind its own body; the carry must look past the piece, not
// move it to wherever an earlier carry left off.
TEST_F(DropTarget, APressedPieceLiftsInPlaceWhateverItsBodyHides) {
  for (const float z : {-20.0f, 20.0f, 40.0f, 60.0f}) {
    SCOPED_TRACE("channel at z " + std::to_string(z));
    writeLevel(1, {{"Hierba1_3Azul", -20, 20, 0, "Y"}, {"CubFuenteG1Col1", 20, 20}, {"CanalRecto13", 40, z}});
    open(1);
    frames(30);
    engine::GameObject* channel = pieceNamed("CanalRecto13");
    ASSERT_NE(channel, nullptr);
    const Vec3 start = channel->transform()->position();
    const Vec2 at = screenOf(start + Vec3(0, geo::kDropSurfaceAbove, 0));
    const std::uint64_t f0 = e().time().frameCount + 1;
    add(f0, engine::InputEvent::Type::PointerDown, at);
    add(f0 + 20, engine::InputEvent::Type::PointerUp, at);
    for (int i = 0; i < 80; ++i) {
      frames(1);
      const Vec3 p = channel->transform()->position();
      ASSERT_LT(glm::length(Vec2(p.x - start.x, p.z - start.z)), geo::kCell + 1)
          << "frame " << i << " at " << p.x << "," << p.y << "," << p.z;
    }
    EXPECT_FALSE(MoveBloque::MoviendoBloque);
  }
}

}  // namespace
}  // namespace fontanal::testing
