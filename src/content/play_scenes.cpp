#include "content/play_scenes.h"

#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/save_load_manager.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace fontanal::content {

using namespace engine;

namespace {

// A board of cells x cells; every board's last cell centre is at kLastCell.
void buildPlayScene(Engine& en, int cells) {
  using namespace geometry;
  const float first = kLastCell - kCell * static_cast<float>(cells - 1);
  const float mid = (first + kLastCell) * 0.5f;
  const float width = kCell * static_cast<float>(cells);

  GameObject* cam = en.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  cam->transform()->setPosition(Vec3(mid, 120, mid - 110));
  cam->transform()->setEulerAngles(Vec3(45, 0, 0));

  GameObject* floor = en.createObject("Suelo");
  floor->transform()->setPosition(Vec3(mid, kCellSurfaceY, mid));
  floor->addComponent<BoxCollider>()->setSize(Vec3(width, 0.5f, width));

  en.createObject("ControladorJuego")->addComponent<ControladorJuego>();
  en.createObject("SaveLoadManager")->addComponent<SaveLoadManager>();
}

}  // namespace

void registerPlayScenes(Engine& e) {
  e.registerScene("Levely5", [](Engine& en) { buildPlayScene(en, 5); });
  e.registerScene("Levely5_6x6", [](Engine& en) { buildPlayScene(en, 6); });
  e.registerScene("Levely5_7x7", [](Engine& en) { buildPlayScene(en, 7); });
  e.registerScene("Levely5_basic", [](Engine& en) { buildPlayScene(en, 5); });
}

}  // namespace fontanal::content
