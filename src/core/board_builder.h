#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/board_plan.h"
#include "core/piece_configuration.h"
#include "core/save.h"
#include "engine/engine.h"

// Putting a planned board on the table and reading the table back into a
// record. Pieces are the scene objects tagged "Pieza".
namespace fontanal::board_builder {

inline constexpr const char* kPieceTag = "Pieza";

// The configuration behaviour of `family` on a piece's root; null if it has none.
PieceConfiguration* configurationOf(const engine::GameObject& piece, NameFamily family);

// Where the pieces on the table stand; pieces cleared this frame are not on it.
std::vector<engine::Vec3> standingPositions(const engine::Engine& e);

// Clones every planned piece. Colour and flags go in after the clone's
// creation step and before its start step, where the configuration behaviour
// applies them.
void build(engine::Engine& e, const BoardPlan& plan);

// The code a piece is written with. Each saver has its own rule.
using PieceCode = std::function<std::string(const engine::GameObject& piece)>;

struct Collect {
  PieceCode code;          // empty: the record holds no codes at all
  bool atLanding = false;  // a piece being carried counts where it will land
};

// The pieces on the table as a record of the open level, in the order the
// engine finds them; `found` receives them.
Save collect(engine::Engine& e, const Collect& how, std::vector<engine::Ref<engine::GameObject>>* found = nullptr);

// Destroys every piece; `found` receives them.
void clear(engine::Engine& e, std::vector<engine::Ref<engine::GameObject>>* found = nullptr);

}  // namespace fontanal::board_builder
