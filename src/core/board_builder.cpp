#include "core/board_builder.h"

#include <utility>

#include "core/piece_in_flight.h"
#include "core/shared/controlador_juego.h"

namespace fontanal::board_builder {

using engine::GameObject;

PieceConfiguration* configurationOf(const GameObject& piece, NameFamily family) {
  for (PieceConfiguration* c : piece.getComponents<PieceConfiguration>())
    if (c->family() == family) return c;
  return nullptr;
}

std::vector<engine::Vec3> standingPositions(const engine::Engine& e) {
  std::vector<engine::Vec3> out;
  for (const GameObject* go : e.findObjectsWithTag(kPieceTag))
    if (!go->destroyRequested()) out.push_back(go->transform()->position());
  return out;
}

void build(engine::Engine& e, const BoardPlan& plan) {
  for (const PlannedPiece& p : plan.pieces) {
    GameObject* clone = e.instantiate(p.templateName, p.position, engine::Vec3(0));
    if (!clone) continue;
    if (p.colour != 0) {
      clone->setName(p.name);
      for (PieceConfiguration* c : clone->getComponents<PieceConfiguration>()) c->setColor(p.colour);
    }
    if (p.code != "N")
      if (PieceConfiguration* c = configurationOf(*clone, p.family))
        c->setFlags(applyCode(p.family, p.code, c->flags()));
  }
}

Save collect(engine::Engine& e, const Collect& how, std::vector<engine::Ref<GameObject>>* found) {
  Save s;
  if (found) found->clear();
  std::vector<std::pair<const GameObject*, engine::Vec3>> inFlight;
  if (how.atLanding)
    for (const PieceInFlight* mover : e.findObjectsOfType<PieceInFlight>()) {
      engine::Vec3 landing(0);
      if (const GameObject* go = mover->pieceInFlight(landing)) inFlight.emplace_back(go, landing);
    }
  for (GameObject* go : e.findObjectsWithTag(kPieceTag)) {
    // A piece cleared this frame is still findable until the frame ends; it is
    // no longer on the board.
    if (go->destroyRequested()) continue;
    if (found) found->emplace_back(go);
    engine::Vec3 p = go->transform()->position();
    for (const auto& [piece, landing] : inFlight)
      if (piece == go) p = landing;
    s.pieza.emplace_back(go->name());
    s.positionx.push_back(p.x);
    s.positiony.push_back(p.y);
    s.positionz.push_back(p.z);
    if (how.code) s.fijo.emplace_back(how.code(*go));
  }
  s.level = shared::ControladorJuego::nivelActual;
  return s;
}

void clear(engine::Engine& e, std::vector<engine::Ref<GameObject>>* found) {
  if (found) found->clear();
  for (GameObject* go : e.findObjectsWithTag(kPieceTag)) {
    if (found) found->emplace_back(go);
    e.destroy(go);
    // Destruction waits for the end of the frame, but a board built in its
    // place this frame must not see this one's water: switched off now, its
    // colliders leave the world before the next trigger pass. Marked for
    // destruction first, its inlets go without touching the counts.
    go->setActive(false);
  }
}

}  // namespace fontanal::board_builder
