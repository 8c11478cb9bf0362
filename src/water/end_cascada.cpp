/*
 * Switches on each direct child of its parent whose name contains "esferaCas"; without a parent it
 * does nothing.
 */
#include "water/end_cascada.h"

#include "engine/game_object.h"

namespace fontanal {

using namespace engine;

FONTANAL_OPERATIONS(EndCascada, FONTANAL_OP(EndCascada, activaEsferaSalida))

void EndCascada::activaEsferaSalida() {
  Transform* parent = transform()->parent();
  if (!parent) return;
  for (Transform* c : parent->children())
    if (c->gameObject()->name().find("esferaCas") != std::string::npos) c->gameObject()->setActive(true);
}

}  // namespace fontanal
