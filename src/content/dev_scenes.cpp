#include "content/catalog.h"
#include "content/dev/dev_shuttle.h"
#include "content/dev/dev_trigger_counter.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"

namespace fontanal::content {

using namespace engine;

void registerDevScenes(Engine& e) {
  // A shuttle passing through a trigger gate, seen by a camera: the smallest
  // scene that exercises the frame loop, triggers and delayed calls.
  e.registerScene("DevTriggers", [](Engine& en) {
    GameObject* cam = en.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform()->setPosition(Vec3(0, 60, -80));
    cam->transform()->setEulerAngles(Vec3(35, 0, 0));

    GameObject* gate = en.createObject("Gate");
    auto* box = gate->addComponent<BoxCollider>();
    box->setSize(Vec3(10, 10, 10));
    box->setTrigger(true);
    gate->addComponent<DevTriggerCounter>();

    GameObject* shuttle = en.createObject("Shuttle");
    shuttle->addComponent<SphereCollider>()->setRadius(2.5f);
    shuttle->addComponent<DevShuttle>();
  });
}

}  // namespace fontanal::content
