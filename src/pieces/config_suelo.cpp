/*
 * On awake, the current part number picks one of three materials for this object's mesh renderer.
 * With an unlisted part, an unassigned material or no renderer, the floor stays as it was.
 */
#include "pieces/config_suelo.h"

#include "core/shared/ui_manager_sel_script0.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace fontanal {

void ConfigSuelo::awake() {
  std::shared_ptr<engine::Material> m;
  switch (shared::UIManagerSelScript0::parte) {
    case 1:
    case 9:
    case 11:
      m = material1;
      break;
    case 2:
    case 4:
    case 10:
      m = material2;
      break;
    case 3:
    case 8:
      m = material3;
      break;
    default:
      break;  // parts 5, 6 and 7 keep the floor's own material
  }
  if (m)
    if (auto* r = gameObject()->getComponent<engine::MeshRenderer>()) r->setMaterial(m);
}

}  // namespace fontanal
