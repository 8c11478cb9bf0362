#include "content/play_scenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/new_audio_manager.h"
#include "board/board_rig.h"
#include "board/help_rotate.h"
#include "board/move_bloque.h"
#include "content/play/completion_sparkles.h"
#include "content/play/hint_placement.h"
#include "content/play/hint_pulse.h"
#include "content/play/movable_marks.h"
#include "content/play/play_hud.h"
#include "content/procedural/mesh_builder.h"
#include "content/procedural/texture_builder.h"
#include "content/sounds/game_sounds.h"
#include "content/templates/palette.h"
#include "content/templates/template_kit.h"
#include "core/controlador_juego.h"
#include "core/geometry.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/ui_manager_opt_script.h"
#include "pieces/config_suelo.h"
#include "play/hint_giver.h"
#include "play/level_complete.h"
#include "play/move_history.h"
#include "play/save_load_manager.h"
#include "play/ui_manager_script.h"

namespace fontanal::content {

using namespace engine;

namespace {

// The completion object: it records the part's progress when it starts, and
// throws confetti of the four water colours (each its own symbol) over the
// board, under a glowing ring that swells from the board's rim.
constexpr const char* kCompletado = "fx.Completado";

std::shared_ptr<Material> flat(const std::string& name, const Vec4& colour, std::shared_ptr<Texture> tex = nullptr,
                               const Vec2& tiles = Vec2(1)) {
  auto m = std::make_shared<Material>(name, colour, std::move(tex));
  m->mainTextureScale = tiles;
  return m;
}

// A flat ring of unit outer radius facing up.
std::shared_ptr<Mesh> ringMesh() {
  static std::shared_ptr<Mesh> m = [] {
    MeshBuilder b("completado.ring");
    const Vec3 up(0, 1, 0);
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
      const float a0 = 6.2831853f * static_cast<float>(i) / n, a1 = 6.2831853f * static_cast<float>(i + 1) / n;
      auto at = [&](float a, float r) { return b.vertex(Vec3(r * std::cos(a), 0, r * std::sin(a)), up); };
      b.quad(at(a0, 0.9f), at(a0, 1.0f), at(a1, 1.0f), at(a1, 0.9f), up);
    }
    return b.build();
  }();
  return m;
}

void registerCompletado(Engine& e) {
  if (e.hasTemplate(kCompletado)) return;
  e.registerTemplate(kCompletado, [](Engine& en) {
    GameObject* root = en.createObject(kCompletado);
    root->addComponent<LevelComplete>();
    auto* fx = root->addComponent<CompletionSparkles>();
    std::shared_ptr<Material> confetti[5];
    for (int c = 1; c <= 4; ++c) {
      confetti[c] =
          std::make_shared<Material>("confetti" + std::to_string(c), glm::mix(Palette::waterColour(c), Vec4(1), 0.15f));
      confetti[c]->doubleSided = true;
      confetti[c]->emission = Vec3(Palette::waterColour(c)) * 0.45f;
      confetti[c]->specular = 0.5f;
    }
    constexpr int kFlakes = 56;
    for (int i = 0; i < kFlakes; ++i) {
      const int c = 1 + i % 4;
      GameObject* s = en.createObject("Chispa", root->transform());
      s->setLayer(layers::kIgnoreRaycast);
      s->addComponent<MeshRenderer>(Palette::symbol(c), confetti[c])->castShadows = false;
      CompletionSparkles::Flake f;
      f.go = s;
      fx->flakes.push_back(f);
    }
    for (int i = 0; i < 2; ++i) {
      GameObject* g = en.createObject("Anillo", root->transform());
      g->setLayer(layers::kIgnoreRaycast);
      auto mat = std::make_shared<Material>("completado.ring", Vec4(1.0f, 0.95f, 0.7f, 0.75f));
      mat->unlit = true;
      mat->transparent = true;
      mat->doubleSided = true;
      g->addComponent<MeshRenderer>(ringMesh(), mat)->castShadows = false;
      fx->rings.push_back({g, mat, 0.55f * static_cast<float>(i)});
    }
    return root;
  });
}

// The hint's glow round the piece to lift (a piece's root, world scale 10),
// and its mark where the piece goes: a frame on the landing place and an
// arrow over it, both breathing.
constexpr const char* kPistaBrillo = "fx.PistaBrillo";
constexpr const char* kPistaDestino = "fx.PistaDestino";

void registerHintLooks(Engine& e) {
  const Vec4 amber(1.0f, 0.8f, 0.2f, 0.5f);
  auto glowing = [amber](const std::string& name) {
    auto m = std::make_shared<Material>(name, amber);
    m->unlit = true;
    m->transparent = true;
    m->doubleSided = true;
    return m;
  };
  if (!e.hasTemplate(kPistaBrillo))
    e.registerTemplate(kPistaBrillo, [glowing](Engine& en) {
      GameObject* root = en.createObject(kPistaBrillo);
      root->setLayer(layers::kIgnoreRaycast);
      auto mat = glowing("pista.brillo");
      root->addComponent<MeshRenderer>(MeshBuilder::roundedBox(Vec3(2.16f, 0.96f, 2.16f), 0.1f, 2, false), mat)
          ->castShadows = false;
      root->addComponent<HintPulse>()->material = mat;
      return root;
    });
  if (!e.hasTemplate(kPistaDestino))
    e.registerTemplate(kPistaDestino, [glowing](Engine& en) {
      GameObject* root = en.createObject(kPistaDestino);
      root->setLayer(layers::kIgnoreRaycast);
      root->transform()->setLocalScale(Vec3(geometry::kPieceScale));
      auto mat = glowing("pista.destino");
      // A frame on the landing place: four bars round the cell's edge.
      MeshBuilder b("pista.marco");
      const Vec3 up(0, 1, 0);
      auto rect = [&](float x0, float z0, float x1, float z1) {
        b.quad(b.vertex(Vec3(x0, 0, z0), up), b.vertex(Vec3(x1, 0, z0), up), b.vertex(Vec3(x1, 0, z1), up),
               b.vertex(Vec3(x0, 0, z1), up), up);
      };
      constexpr float o = 0.98f, w = 0.2f;
      rect(-o, -o, o, -o + w);
      rect(-o, o - w, o, o);
      rect(-o, -o + w, -o + w, o - w);
      rect(o - w, -o + w, o, o - w);
      GameObject* frame = en.createObject("marco", root->transform());
      frame->setLayer(layers::kIgnoreRaycast);
      frame->transform()->setLocalPosition(Vec3(0, -0.34f, 0));
      frame->addComponent<MeshRenderer>(b.build(), mat)->castShadows = false;
      // The arrow: two crossed upright triangles pointing down, seen from any side.
      MeshBuilder a("pista.flecha");
      for (int i = 0; i < 2; ++i) {
        const Vec3 n = i == 0 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        const Vec3 side = i == 0 ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        a.triangle(a.vertex(side * -0.45f + Vec3(0, 0.5f, 0), n), a.vertex(side * 0.45f + Vec3(0, 0.5f, 0), n),
                   a.vertex(Vec3(0, -0.3f, 0), n), n);
      }
      auto arrowMat = std::make_shared<Material>("pista.flecha", Vec4(1.0f, 0.72f, 0.1f, 1));
      arrowMat->unlit = true;
      arrowMat->doubleSided = true;
      GameObject* arrow = en.createObject("flecha", root->transform());
      arrow->setLayer(layers::kIgnoreRaycast);
      arrow->addComponent<MeshRenderer>(a.build(), arrowMat)->castShadows = false;
      root->addComponent<HintPulse>()->material = mat;
      return root;
    });
}

// How each play scene differs: board size and the look of its cells.
struct PlayLook {
  int cells;
  bool pools;  // the basic and pools parts: paved cells
};

}  // namespace

GameObject* addBoardSun(Engine& e) {
  GameObject* sun = e.createObject("Sol");
  auto* light = sun->addComponent<DirectionalLight>();
  light->color = Vec3(1.0f, 0.97f, 0.9f);
  light->intensity = 0.92f;
  light->ambientColor = Vec3(0.5f, 0.54f, 0.62f);
  light->shadowStrength = 0.7f;
  sun->transform()->setEulerAngles(Vec3(48.0f, 35.0f, 0.0f));
  return sun;
}

namespace {

void buildPlayScene(Engine& en, const PlayLook& look) {
  using namespace geometry;
  const int cells = look.cells;
  const float first = firstCell(cells);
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

  addBoardSun(en);

  // The cells' look (the rig's drop surfaces take the drops): rounded paving
  // slabs in a light and dark checker, so the grid reads at a glance and
  // grass, earth and grey stone pieces stand out on them. Their tops stay
  // just under a standing piece's underside.
  const auto stoneTex = TextureBuilder::stone();
  const auto cellA =
      flat("celda", look.pools ? Vec4(1.12f, 1.1f, 1.04f, 1) : Vec4(1.2f, 1.1f, 0.9f, 1), stoneTex, Vec2(2));
  const auto cellB =
      flat("celda2", look.pools ? Vec4(0.96f, 0.95f, 0.92f, 1) : Vec4(1.04f, 0.93f, 0.76f, 1), stoneTex, Vec2(2));
  constexpr float kTileTop = kCellSurfaceY + 0.2f, kTileDepth = 2.0f, kTile = kCell - 0.7f;
  const auto tileMesh = MeshBuilder::roundedBox(Vec3(kTile, kTileDepth, kTile), 0.5f, 1, false, kTile);
  GameObject* board = en.createObject("Tablero");
  for (int i = 0; i < cells; ++i)
    for (int k = 0; k < cells; ++k) {
      GameObject* tile = en.createObject("Loseta", board->transform());
      tile->setLayer(layers::kIgnoreRaycast);
      tile->addComponent<MeshRenderer>(tileMesh, (i + k) % 2 ? cellB : cellA);
      tile->transform()->setPosition(Vec3(first + kCell * i, kTileTop - kTileDepth * 0.5f, first + kCell * k));
    }
  // The plinth: an earth block the slabs sit in, their joints showing it.
  constexpr float kPlinthDepth = 6.0f, kPlinthTop = kTileTop - 1.0f;
  GameObject* plinth = en.createObject("Zocalo", board->transform());
  plinth->setLayer(layers::kIgnoreRaycast);
  plinth->addComponent<MeshRenderer>(
      MeshBuilder::roundedBox(Vec3(width + 5, kPlinthDepth, width + 5), 1.5f, 2, false, 12.0f),
      flat("zocalo", Vec4(1), TextureBuilder::earth()));
  plinth->transform()->setPosition(Vec3(mid, kPlinthTop - kPlinthDepth * 0.5f, mid));

  // The ground around the board, level with the plinth's foot; its material
  // follows the part.
  constexpr float kGround = 900.0f;
  GameObject* floor = en.createObject("Suelo");
  floor->setLayer(layers::kIgnoreRaycast);
  auto* floorLook =
      floor->addComponent<MeshRenderer>(MeshBuilder::plane(Vec2(kGround), Vec2(1), 4),
                                        flat("suelo", Vec4(0.72f, 0.84f, 0.66f, 1), TextureBuilder::grass(), Vec2(28)));
  floorLook->castShadows = false;
  floor->transform()->setPosition(Vec3(mid, kPlinthTop - kPlinthDepth, mid));
  auto* suelo = floor->addComponent<ConfigSuelo>();
  suelo->material1 = flat("suelo1", Vec4(0.72f, 0.84f, 0.66f, 1), TextureBuilder::grass(), Vec2(28));
  suelo->material2 = flat("suelo2", Vec4(0.86f, 0.8f, 0.68f, 1), TextureBuilder::earth(), Vec2(28));
  suelo->material3 = flat("suelo3", Vec4(0.62f, 0.66f, 0.72f, 1), TextureBuilder::stone(), Vec2(90));

  auto* nam = en.createObject("NewAudioManager")->addComponent<NewAudioManager>();
  nam->movesound = sounds::forDevice(sounds::Sound::Drop, en.audioDevice());
  nam->refusesound = sounds::forDevice(sounds::Sound::Refuse, en.audioDevice());

  en.createObject("MovableMarks")->addComponent<MovableMarks>();
  auto* history = en.createObject("MoveHistory")->addComponent<MoveHistory>();
  history->drag = rig.drag;
  history->boardSize = cells;
  auto* hints = en.createObject("HintGiver")->addComponent<HintGiver>();
  hints->drag = rig.drag;
  hints->history = history;
  hints->boardSize = cells;
  buildPlayHud(en, *cj, *slm, *ui, history, hints);
  if (GameObject* hint = cj->helpRotate.get())
    if (auto* place = hint->getComponent<HintPlacement>()) {
      place->boardCentre = Vec3(mid, 0, mid);
      place->boardHalf = width * 0.5f + 3.0f;  // the plinth's edge
    }
  // The rotation hint goes once the view has turned by any means.
  auto* help = en.createObject("HelpRotate")->addComponent<HelpRotate>();
  help->Rotation = cj->helpRotate;
}

}  // namespace

void registerPlayScenes(Engine& e) {
  registerCompletado(e);
  registerHintLooks(e);
  e.registerScene("Levely5", [](Engine& en) { buildPlayScene(en, {5, false}); });
  e.registerScene("Levely5_6x6", [](Engine& en) { buildPlayScene(en, {6, false}); });
  e.registerScene("Levely5_7x7", [](Engine& en) { buildPlayScene(en, {7, false}); });
  e.registerScene("Levely5_basic", [](Engine& en) { buildPlayScene(en, {5, true}); });
}

}  // namespace fontanal::content
