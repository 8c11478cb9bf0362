/*
 * Screen size and near plane are read again on every awake and update, so a resize is followed;
 * with no main camera z is 0.
 */
#include "frontend/grupo_lev0_1.h"

#include "engine/camera.h"
#include "engine/engine.h"

namespace fontanal {

void GrupoLev0_1::centrar() {
  auto* go = esferaControl.get();
  if (!go) return;
  engine::Engine& e = engine();
  const engine::Camera* cam = e.mainCamera();
  go->transform()->setPosition(engine::Vec3(static_cast<float>(e.screenWidth()) * 0.5f,
                                            static_cast<float>(e.screenHeight()) * 0.5f,
                                            cam ? cam->nearClipPlane : 0.0f));
}

}  // namespace fontanal
