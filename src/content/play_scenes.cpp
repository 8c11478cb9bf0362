#include "content/play_scenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/new_audio_manager.h"
#include "board/board_rig.h"
#include "board/help_rotate.h"
#include "content/play/play_hud.h"
#include "content/procedural/texture_builder.h"
#include "content/sounds/game_sounds.h"
#include "content/templates/template_kit.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "core/save_load_manager.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/ui_manager_opt_script.h"
#include "pieces/config_suelo.h"
#include "play/level_complete.h"
#include "play/ui_manager_script.h"

namespace fontanal::content {

using namespace engine;

namespace {

// The completion object: it records the part's progress when it starts, and
// shows a ring of gold sparks over the board.
constexpr const char* kCompletado = "fx.Completado";

std::shared_ptr<Material> flat(const std::string& name, const Vec4& colour, std::shared_ptr<Texture> tex = nullptr,
                               const Vec2& tiles = Vec2(1)) {
  auto m = std::make_shared<Material>(name, colour, std::move(tex));
  m->mainTextureScale = tiles;
  return m;
}

void registerCompletado(Engine& e) {
  if (e.hasTemplate(kCompletado)) return;
  e.registerTemplate(kCompletado, [](Engine& en) {
    GameObject* root = en.createObject(kCompletado);
    root->addComponent<LevelComplete>();
    auto gold = flat("completado", Vec4(1.0f, 0.82f, 0.2f, 1));
    gold->unlit = true;
    gold->emission = Vec3(0.3f, 0.2f, 0.0f);
    constexpr int kSparks = 12;
    const float mid = (geometry::kFirstCell5 + geometry::kLastCell) * 0.5f;
    for (int i = 0; i < kSparks; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSparks;
      GameObject* s = en.createObject("Chispa", root->transform());
      s->addComponent<MeshRenderer>(kit::unitSphere(), gold)->castShadows = false;
      s->transform()->setLocalPosition(Vec3(mid + 58 * std::cos(a), 34 + 6 * std::sin(3 * a), mid + 58 * std::sin(a)));
      s->transform()->setLocalScale(Vec3(i % 2 ? 3.0f : 4.5f));
    }
    return root;
  });
}

// How each play scene differs: board size and the look of its cells.
struct PlayLook {
  int cells;
  bool pools;  // the basic and pools parts: paved cells
};

void buildPlayScene(Engine& en, const PlayLook& look) {
  using namespace geometry;
  const int cells = look.cells;
  const float first = kLastCell - kCell * static_cast<float>(cells - 1);
  const float mid = (first + kLastCell) * 0.5f;
  const float width = kCell * static_cast<float>(cells);

  // Creation order is start order: the completion controller's start step
  // (which frees the pieces) runs before the board builder's, whose rate
  // prompt may lock them.
  auto* cj = en.createObject("ControladorJuego")->addComponent<ControladorJuego>();
  cj->objComplete1 = Template{kCompletado};
  auto* slm = en.createObject("SaveLoadManager")->addComponent<SaveLoadManager>();
  slm->storeUrl = UIManagerOptScript::storeUrl();
  auto* ui = en.createObject("UIManager")->addComponent<UIManagerScript>();

  // Camera pivots, swipe area, drag controller, guide planes and the cells'
  // drop surfaces.
  BoardRigOptions rigOptions;
  rigOptions.cells = cells;
  const BoardRig rig = addBoardRig(en, rigOptions);
  if (auto* camera = rig.camera->getComponent<Camera>()) camera->backgroundColor = Vec4(0.58f, 0.80f, 0.97f, 1.0f);

  GameObject* sun = en.createObject("Sol");
  auto* light = sun->addComponent<DirectionalLight>();
  light->color = Vec3(1.0f, 0.97f, 0.9f);
  light->intensity = 0.92f;
  light->ambientColor = Vec3(0.5f, 0.54f, 0.62f);
  light->shadowStrength = 0.7f;
  sun->transform()->setEulerAngles(Vec3(48.0f, 35.0f, 0.0f));

  // The cells' look (the rig's drop surfaces take the drops): a checker of
  // tiles whose tops meet the surfaces' tops.
  const auto tex = look.pools ? TextureBuilder::stone() : TextureBuilder::grass();
  const auto cellA = flat("celda", Vec4(1.0f), tex);
  const auto cellB = flat("celda2", look.pools ? Vec4(0.9f, 0.92f, 0.96f, 1) : Vec4(0.86f, 0.95f, 0.8f, 1), tex);
  GameObject* board = en.createObject("Tablero");
  for (int i = 0; i < cells; ++i)
    for (int k = 0; k < cells; ++k) {
      GameObject* tile = en.createObject("Loseta", board->transform());
      tile->setLayer(layers::kIgnoreRaycast);
      tile->addComponent<MeshRenderer>(kit::unitBox(), (i + k) % 2 ? cellB : cellA);
      tile->transform()->setPosition(Vec3(first + kCell * i, kCellSurfaceY - 0.05f, first + kCell * k));
      tile->transform()->setLocalScale(Vec3(kCell - 0.6f, 0.5f, kCell - 0.6f));
    }

  // The ground around the board; its material follows the part.
  GameObject* floor = en.createObject("Suelo");
  floor->addComponent<MeshRenderer>(kit::unitBox(), flat("suelo", Vec4(0.78f, 0.9f, 0.62f, 1), TextureBuilder::grass(),
                                                         Vec2(6)));
  floor->transform()->setPosition(Vec3(mid, kCellSurfaceY - 1.2f, mid));
  floor->transform()->setLocalScale(Vec3(width + 60, 2.0f, width + 60));
  auto* suelo = floor->addComponent<ConfigSuelo>();
  suelo->material1 = flat("suelo1", Vec4(0.78f, 0.9f, 0.62f, 1), TextureBuilder::grass(), Vec2(6));
  suelo->material2 = flat("suelo2", Vec4(0.92f, 0.82f, 0.66f, 1), TextureBuilder::earth(), Vec2(6));
  suelo->material3 = flat("suelo3", Vec4(0.86f, 0.88f, 0.92f, 1), TextureBuilder::stone(), Vec2(6));

  auto* nam = en.createObject("NewAudioManager")->addComponent<NewAudioManager>();
  nam->movesound = sounds::drop();

  buildPlayHud(en, *cj, *slm, *ui);
  // The rotation hint goes once the view has turned by any means.
  auto* help = en.createObject("HelpRotate")->addComponent<HelpRotate>();
  help->Rotation = cj->helpRotate;
}

}  // namespace

void registerPlayScenes(Engine& e) {
  registerCompletado(e);
  e.registerScene("Levely5", [](Engine& en) { buildPlayScene(en, {5, false}); });
  e.registerScene("Levely5_6x6", [](Engine& en) { buildPlayScene(en, {6, false}); });
  e.registerScene("Levely5_7x7", [](Engine& en) { buildPlayScene(en, {7, false}); });
  e.registerScene("Levely5_basic", [](Engine& en) { buildPlayScene(en, {5, true}); });
}

}  // namespace fontanal::content
