/*
 * Supplies the layer mask that board probes start from, and the step from a grabbed handle up to
 * the parent that drags move.
 */
#include "board/drag_base.h"

namespace fontanal {

using namespace engine;

std::uint32_t DragBase::boardMask() {
  using namespace layers;
  return bit(kDefault) | bit(kBloque) | bit(kSuelo1) | bit(kWall);
}

GameObject* DragBase::rootOf(const Ref<GameObject>& handle) {
  GameObject* h = handle.get();
  if (!h || !h->transform()->parent()) return nullptr;
  return h->transform()->parent()->gameObject();
}

}  // namespace fontanal
