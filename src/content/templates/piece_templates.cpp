// The piece catalogue: every template a level file can name, built to the
// board's measures (core/geometry.h). A piece root has scale 10, so lengths
// under it are tenths of world units. Names follow the name families; the
// list is registered longest name first, so a name contained in another
// always comes after it.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/procedural/mesh_builder.h"
#include "content/templates/palette.h"
#include "content/templates/template_kit.h"
#include "core/geometry.h"
#include "core/piece_names.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "pieces/cambia_mascara.h"
#include "pieces/control_fijo.h"
#include "pieces/control_pieza.h"
#include "pieces/control_pieza_c.h"
#include "pieces/control_pieza_cubeta_b.h"
#include "pieces/control_pieza_fuente.h"
#include "pieces/control_pieza_pfuente.h"

namespace fontanal::content::kit {

using namespace engine;

namespace {

const Vec3 kAxis[5] = {{}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
const Vec3 kBody(geometry::kBodyWidth / 10, geometry::kBodyHeight / 10, geometry::kBodyWidth / 10);
const char* kColourName[5] = {"", "Azul", "Verde", "Violeta", "Rojo"};

struct Entry {
  std::string name;
  TemplateFactory make;
};

GameObject* pieceRoot(Engine& e, const std::string& name) {
  GameObject* r = group(e, name, nullptr, Vec3(0), Vec3(geometry::kPieceScale));
  r->setTag("Pieza");
  return r;
}

// The body object is the piece's drop surface: it stands 3.8 above the root
// (tagged "Map"; a drop lands 4.2 above the surface, on the next level's
// root) while its box, the piece's one solid collider and the handle when
// movable, is centred back on the root. Its renderer draws a copy of the mesh
// moved down to match, so material changes on the body still show.
constexpr float kSurfaceLocal = geometry::kDropSurfaceAbove / geometry::kPieceScale;

// Half a unit down in the body's own units puts its box back on the root.
const Vec3 kBoxBack(0, -0.5f, 0);

// A body's mesh moved down under its box. Only the kept shapes below are
// shared between clones; a mesh made for one clone is lowered in place.
std::shared_ptr<Mesh> lowered(std::shared_ptr<Mesh> mesh) {
  // A mesh someone else also holds is copied, never moved under them.
  if (mesh.use_count() > 1) mesh = std::make_shared<Mesh>(*mesh);
  for (auto& p : mesh->positions) p += kBoxBack;
  mesh->changed();
  if (mesh->light) {
    auto light = std::make_shared<Mesh>(*mesh->light);
    for (auto& p : light->positions) p += kBoxBack;
    light->changed();
    mesh->light = std::move(light);
  }
  return mesh;
}

// A collider-only drop surface for pieces whose look lives on another object.
// Families whose configuration tags their top "Map" in play scenes only
// (fountains, coloured pieces, pools, side bricks) leave it untagged here, so
// the designer keeps them as they come; the others carry the tag themselves.
// The colour's symbol, large enough to read on a full 7x7 board (half a
// cell across), over a dark edge, lying flat at `pos`.
void colourSymbol(Engine& e, GameObject* root, int colour, const Vec3& pos, float size = 1.2f) {
  shape(e, "simboloBorde", Palette::symbol(colour), Palette::symbolEdge(), root, pos - Vec3(0, 0.004f, 0),
        Vec3(size * 1.22f, 1, size * 1.22f));
  shape(e, "simbolo", Palette::symbol(colour), Palette::symbolFace(colour), root, pos, Vec3(size));
}

// A band of the colour round the body, so a target's colour shows from
// every side and not only from above.
void colourBand(Engine& e, GameObject* root, int colour, float y) {
  shape(e, "bandaColor", unitBox(), Palette::ring(colour), root, Vec3(0, y, 0), Vec3(1.93f, 0.2f, 1.93f));
}

GameObject* surface(Engine& e, GameObject* root, bool tagMap) {
  GameObject* col = group(e, "objeto", root, Vec3(0, kSurfaceLocal, 0), kBody);
  if (tagMap) col->setTag("Map");
  auto* box = col->addComponent<BoxCollider>();
  box->setSize(Vec3(1));
  box->setCenter(kBoxBack);
  return col;
}

// The rounded boxes and basins are the same for every clone of a kind: each
// shape is made once a process and shared by every piece that draws it (a
// dozen shapes in all). Meshes are never edited once a piece holds them.
std::shared_ptr<Mesh> keptBox(float radius, int segments, bool topSubmesh) {
  static std::map<std::tuple<float, int, bool>, std::shared_ptr<Mesh>> kept;
  std::shared_ptr<Mesh>& m = kept[{radius, segments, topSubmesh}];
  if (!m) m = MeshBuilder::roundedBox(Vec3(1), radius, segments, topSubmesh);
  return m;
}
std::shared_ptr<Mesh> keptBasin(float rim = 0.08f, float floorY = -0.25f) {
  static std::map<std::pair<float, float>, std::shared_ptr<Mesh>> kept;
  std::shared_ptr<Mesh>& m = kept[{rim, floorY}];
  if (!m) m = MeshBuilder::fountainBasin(rim, floorY);
  return m;
}
// A body mesh already lowered under its box.
struct Lowered {
  std::shared_ptr<Mesh> mesh;
};
Lowered keptBody(float radius, int segments, bool topSubmesh) {
  static std::map<std::tuple<float, int, bool>, std::shared_ptr<Mesh>> kept;
  std::shared_ptr<Mesh>& m = kept[{radius, segments, topSubmesh}];
  if (!m) m = lowered(MeshBuilder::roundedBox(Vec3(1), radius, segments, topSubmesh));
  return {m};
}

GameObject* body(Engine& e, GameObject* root, Lowered mesh, std::vector<std::shared_ptr<Material>> mats, bool movable,
                 bool tagMap, float turn = 0) {
  GameObject* b = surface(e, root, tagMap);
  b->transform()->setLocalEulerAngles(Vec3(0, turn, 0));
  b->setLayer(movable ? layers::kBloque : layers::kDefault);
  auto* r = b->addComponent<MeshRenderer>();
  r->setMesh(std::move(mesh.mesh));
  r->setMaterials(std::move(mats));
  return b;
}
GameObject* body(Engine& e, GameObject* root, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats,
                 bool movable, bool tagMap, float turn = 0) {
  return body(e, root, Lowered{lowered(std::move(mesh))}, std::move(mats), movable, tagMap, turn);
}

// "wall" colliders on the closed sides, just inside the faces: a neighbour's
// way-out probe hits them, the piece's own never does.
void walls(Engine& e, GameObject* root, const std::array<bool, 5>& open) {
  for (int k = 1; k <= 4; ++k) {
    if (open[k]) continue;
    GameObject* w = group(e, "pared" + std::to_string(k), root, kAxis[k] * 0.9f);
    w->setLayer(layers::kWall);
    const bool alongX = k == 1 || k == 3;
    w->addComponent<BoxCollider>()->setSize(alongX ? Vec3(0.1f, 0.6f, 1.7f) : Vec3(1.7f, 0.6f, 0.1f));
  }
}

void plants(PieceConfigBase* c) {
  c->plantaLado = Template{"fx.PlantaLado"};
  c->plantaOrigen = Template{"fx.PlantaOrigen"};
  c->plantaArriba = Template{"fx.PlantaArriba"};
  c->plantaUnica = Template{"fx.PlantaUnica"};
  c->materialFijo = Palette::fixedStone();
  // Slots 2..6 (textures 2, 3, 5, 6, 7) take variants 2..6 in order.
  for (int i = 2; i <= 6; ++i) c->materialTextura[i] = Palette::variant(i);
}

std::array<bool, 5> sidesOf(const std::string& digits) {
  std::array<bool, 5> s{};
  for (char ch : digits)
    if (ch >= '1' && ch <= '4') s[ch - '0'] = true;
  return s;
}

// ---------------------------------------------------------------- channels

enum class Channel { Straight, Curve, Tee, Cross, CentreEnd };

// Centre codes per side for a channel shape (see the plain inlet's planes).
std::array<int, 5> centreCodes(Channel kind, const std::array<bool, 5>& s) {
  std::array<int, 5> d{};
  if (kind == Channel::Curve) {
    const int code = s[1] && s[2] ? 2 : s[2] && s[3] ? 4 : s[3] && s[4] ? 6 : 8;
    for (int k = 1; k <= 4; ++k)
      if (s[k]) d[k] = code;
    return d;
  }
  d[1] = 1;
  d[2] = 3;
  d[3] = 5;
  d[4] = 7;
  return d;
}

Entry channel(const std::string& name, Channel kind, const std::string& sideDigits) {
  return {name, [name, kind, sideDigits](Engine& e) {
            const auto s = sidesOf(sideDigits);
            GameObject* root = pieceRoot(e, name);
            std::shared_ptr<Mesh> mesh;
            float turn = 0;
            if (kind == Channel::Straight) {
              mesh = MeshBuilder::channelStraight();
              turn = s[1] ? 90.0f : 0.0f;
            } else if (kind == Channel::Curve) {
              mesh = MeshBuilder::channelCurve();
              turn = s[3] && s[4] ? 0 : s[4] && s[1] ? 90 : s[1] && s[2] ? 180 : 270;
            } else {
              mesh = Palette::channelJunction(s);
            }
            // Pale stone, so a channel reads apart from grass blocks and from
            // fixed pieces' dark slate; grass-block channels stay grass.
            const bool grassBlock = name.rfind("Bloque", 0) == 0;
            GameObject* b = body(e, root, std::move(mesh), {grassBlock ? Palette::grass() : Palette::channelStone()},
                                 true, true, turn);
            std::array<bool, 5> open = s;
            walls(e, root, open);
            auto* c = root->addComponent<ControlPieza>();
            c->objeto = b;
            c->aguaControl = Template{"fx.AguaControlPlano"};
            for (int k = 1; k <= 4; ++k) c->origen[k] = s[k];
            c->origen[5] = kind == Channel::CentreEnd;
            c->dirCentro = centreCodes(kind, s);
            plants(c);
            return root;
          }};
}

// ---------------------------------------------------------------- fountains

Entry fountain(const std::string& name, const std::string& family, const std::string& sideDigits, int colour) {
  return {
      name, [name, family, sideDigits, colour](Engine& e) {
        const auto s = sidesOf(sideDigits);
        GameObject* root = pieceRoot(e, name);
        GameObject* col = surface(e, root, false);
        auto top = family == "Ladrillo" ? Palette::brick() : family == "Tierra" ? Palette::earth() : Palette::grass();
        auto side = family == "Ladrillo" ? Palette::brick() : family == "Bloque" ? Palette::stone() : Palette::earth();
        GameObject* look = shape(e, "forma", keptBox(0.06f, 2, true), side, root, Vec3(0), kBody);
        look->getComponent<MeshRenderer>()->setMaterials({side, top});
        // The spring: a basin of the fountain's colour with its symbol.
        shape(e, "pila", keptBasin(), Palette::stone(), root, Vec3(0, 0.45f, 0), Vec3(0.7f, 0.18f, 0.7f));
        shape(e, "manantial", unitCylinder(), Palette::water(colour), root, Vec3(0, 0.47f, 0),
              Vec3(0.28f, 0.02f, 0.28f));
        colourSymbol(e, root, colour, Vec3(0, 0.62f, 0), 1.0f);
        for (int k = 1; k <= 4; ++k)
          if (s[k]) {
            const bool alongX = k == 1 || k == 3;
            shape(e, "caño" + std::to_string(k), unitBox(), Palette::water(colour), root,
                  kAxis[k] * 0.7f + Vec3(0, 0.27f, 0), alongX ? Vec3(0.6f, 0.02f, 0.52f) : Vec3(0.52f, 0.02f, 0.6f));
            // A stone lip over the pouring side, and its water running
            // down that face: the sides a fountain pours to read from afar.
            shape(e, "labio" + std::to_string(k), unitBox(), Palette::stone(), root,
                  kAxis[k] * 0.96f + Vec3(0, 0.3f, 0), alongX ? Vec3(0.16f, 0.1f, 0.62f) : Vec3(0.62f, 0.1f, 0.16f));
            shape(e, "chorro" + std::to_string(k), unitBox(), Palette::fallingWater(colour), root,
                  kAxis[k] * 0.975f + Vec3(0, -0.02f, 0),
                  alongX ? Vec3(0.02f, 0.56f, 0.42f) : Vec3(0.42f, 0.56f, 0.02f));
          }
        walls(e, root, s);
        auto* c = root->addComponent<ControlPiezaFuente>();
        c->objetoCollider = col;
        c->objetoRenderer = look;
        c->aguaControl = Template{"fx.AguaControlFuente"};
        for (int k = 1; k <= 4; ++k) c->cascada[k] = s[k];
        c->color = colour;
        plants(c);
        if (family == "Ladrillo") c->plantaUnica = Template{"fx.PlantaUnica"};
        return root;
      }};
}

// ---------------------------------------------------------------- coloured targets

// A low brick lip along each closed side of a target or pool, so the player
// sees which sides take water; `top` is its height in the piece's units.
void lips(Engine& e, GameObject* root, const std::array<bool, 5>& open, float top) {
  for (int k = 1; k <= 4; ++k) {
    if (open[k]) continue;
    const bool alongX = k == 1 || k == 3;
    shape(e, "muro" + std::to_string(k), unitBox(), Palette::brick(), root, kAxis[k] * 0.86f + Vec3(0, top - 0.08f, 0),
          alongX ? Vec3(0.16f, 0.16f, 1.88f) : Vec3(1.88f, 0.16f, 0.16f));
  }
}

// A coloured target. `openDigits` lists the sides water may enter by; the
// others are walled. `centre` says whether a fall from above enters too.
Entry target(const std::string& name, int tipoPieza, int colour, const std::string& openDigits = "1234",
             bool centre = true) {
  return {name, [name, tipoPieza, colour, openDigits, centre](Engine& e) {
            const auto s = sidesOf(openDigits);
            GameObject* root = pieceRoot(e, name);
            GameObject* b = body(e, root, keptBody(0.08f, 2, true), {Palette::stone(), Palette::grass()}, false, false);
            shape(e, "pila", keptBasin(), Palette::stone(), root, Vec3(0, 0.45f, 0), Vec3(0.8f, 0.2f, 0.8f));
            GameObject* ring = shape(e, "circulo", unitCylinder(), colour ? Palette::ring(colour) : Palette::stone(),
                                     root, Vec3(0, 0.39f, 0), Vec3(0.9f, 0.01f, 0.9f));
            if (colour) {
              colourSymbol(e, root, colour, Vec3(0, 0.66f, 0));
              colourBand(e, root, colour, 0.24f);
            }
            walls(e, root, s);
            lips(e, root, s, 0.55f);
            auto* c = root->addComponent<ControlPiezaC>();
            c->objeto = b;
            c->circulo = ring;
            for (int k = 1; k <= 4; ++k) c->materialK[k] = Palette::ring(k);
            c->aguaControl = Template{"fx.AguaControlColor"};
            for (int k = 1; k <= 4; ++k) c->origen[k] = s[k];
            c->origen[5] = centre;
            for (int k = 1; k <= 4; ++k) c->dirCentro[k] = 1;
            c->tipoPieza = tipoPieza;
            c->color = colour;
            plants(c);
            return root;
          }};
}

// ---------------------------------------------------------------- pools

Entry pool(const std::string& name, int tipoFuente, int colour, const std::string& inletDigits,
           bool threeColours = false, bool centre = true) {
  return {name, [name, tipoFuente, colour, inletDigits, threeColours, centre](Engine& e) {
            const auto s = sidesOf(inletDigits);
            GameObject* root = pieceRoot(e, name);
            GameObject* b = body(e, root, keptBody(0.08f, 2, false), {Palette::stone()}, false, false);
            GameObject* rim = shape(e, "borde", keptBasin(0.06f, -0.3f), Palette::rim(colour), root, Vec3(0, 0.5f, 0),
                                    Vec3(1.7f, 0.3f, 1.7f));
            colourSymbol(e, root, colour, Vec3(0, 0.72f, 0));
            colourBand(e, root, colour, 0.24f);
            walls(e, root, s);
            lips(e, root, s, 0.75f);
            auto* c = root->addComponent<ControlPiezaCubetaB>();
            c->objeto = b;
            c->objeto1 = rim;
            c->materialFijo1 = Palette::fixedStone();
            c->aguaControl = Template{threeColours      ? "fx.AguaControlTresColores"
                                      : tipoFuente == 2 ? "fx.AguaControlCubBaja"
                                                        : "fx.AguaControlCubAlta"};
            for (int k = 1; k <= 4; ++k) c->ori[k] = s[k];
            c->ori[5] = centre;
            c->color = colour;
            c->tipoFuente = tipoFuente;
            plants(c);
            return root;
          }};
}

// ---------------------------------------------------------------- blocks

Entry block(const std::string& name) {
  return {name, [name](Engine& e) {
            GameObject* root = pieceRoot(e, name);
            const bool pillars = name == "BloquePilars";
            auto top = name == "BloqueTierraFijo" ? Palette::earth()
                       : name == "BloqueHFijo"    ? Palette::brick()
                                                  : Palette::grass();
            auto side = name == "BloqueHFijo" ? Palette::brick() : Palette::earth();
            GameObject* b = body(e, root, keptBody(0.06f, 2, true), {side, top}, true, true);
            walls(e, root, {});
            auto* c = root->addComponent<ControlFijo>();
            c->objeto = b;
            if (pillars) {
              b->getComponent<MeshRenderer>()->setEnabled(false);
              shape(e, "losa", unitBox(), Palette::stone(), root, Vec3(0, 0.32f, 0), Vec3(1.9f, 0.12f, 1.9f));
              for (int k = 1; k <= 4; ++k) {
                const Vec3 p((k == 1 || k == 4) ? -0.75f : 0.75f, -0.06f, (k <= 2) ? 0.75f : -0.75f);
                c->pilar[k] = shape(e, "pilar" + std::to_string(k), unitCylinder(), Palette::stone(), root, p,
                                    Vec3(0.22f, 0.64f, 0.22f));
              }
            }
            plants(c);
            return root;
          }};
}

Entry sideBrick(const std::string& name) {
  return {name, [name](Engine& e) {
            GameObject* root = pieceRoot(e, name);
            GameObject* col = surface(e, root, false);
            GameObject* look = shape(e, "forma", keptBox(0.04f, 1, false), Palette::brick(), root, Vec3(0), kBody);
            walls(e, root, {});
            auto* c = root->addComponent<cambiaMascara>();
            c->objetoCollider = col;
            c->objetoRenderer = look;
            plants(c);
            c->plantaUnica = Template{"fx.PlantaLateral"};
            return root;
          }};
}

Entry stoneFountain(const std::string& name, const std::string& digits) {
  return {name, [name, digits](Engine& e) {
            const auto s = sidesOf(digits);
            GameObject* root = pieceRoot(e, name);
            GameObject* b = body(e, root, keptBody(0.1f, 2, false), {Palette::stone()}, true, true);
            shape(e, "pila", keptBasin(), Palette::stone(), root, Vec3(0, 0.45f, 0), Vec3(0.8f, 0.2f, 0.8f));
            walls(e, root, s);
            auto* c = root->addComponent<ControlPiezaPfuente>();
            c->objeto = b;
            c->aguaControl = Template{"fx.AguaControlPFuente"};
            for (int k = 1; k <= 4; ++k) c->ori[k] = s[k];
            plants(c);
            return root;
          }};
}

// ---------------------------------------------------------------- older inlets, taps, straights, switch blocks

// Pieces whose water control carries its own inlets or side scan: plain
// pieces by name, so ControlPieza configures them and clones the control.
enum class Look { Straight, Block, Pool, Tap, Switch };

Entry scanned(const std::string& name, Look look, const std::string& openDigits, const std::string& control,
              int colour = 0) {
  return {name, [name, look, openDigits, control, colour](Engine& e) {
            const auto s = sidesOf(openDigits);
            GameObject* root = pieceRoot(e, name);
            GameObject* b = nullptr;
            switch (look) {
              case Look::Straight:
                b = body(e, root, MeshBuilder::channelStraight(), {Palette::grass()}, true, true, s[1] ? 90.0f : 0.0f);
                break;
              case Look::Block:
                b = body(e, root, keptBody(0.06f, 2, true), {Palette::earth(), Palette::grass()}, true, true);
                break;
              case Look::Pool:
                b = body(e, root, keptBody(0.08f, 2, false), {Palette::stone()}, true, true);
                shape(e, "borde", keptBasin(0.06f, -0.3f), colour ? Palette::rim(colour) : Palette::brick(), root,
                      Vec3(0, 0.5f, 0), Vec3(1.7f, 0.3f, 1.7f));
                if (colour) {
                  colourSymbol(e, root, colour, Vec3(0, 0.72f, 0));
                  colourBand(e, root, colour, 0.24f);
                }
                break;
              case Look::Tap:
                b = body(e, root, keptBody(0.06f, 2, true), {Palette::stone(), Palette::grass()}, true, true);
                // The tap: a post with a spout over the centre and a handle on top.
                shape(e, "poste", unitCylinder(), Palette::stone(), root, Vec3(0.45f, 0.62f, 0.45f),
                      Vec3(0.1f, 0.5f, 0.1f));
                shape(e, "caño", unitBox(), Palette::stone(), root, Vec3(0.3f, 0.82f, 0.3f), Vec3(0.4f, 0.08f, 0.08f),
                      Vec3(0, 45, 0));
                shape(e, "llave", unitCylinder(), Palette::brick(), root, Vec3(0.45f, 0.9f, 0.45f),
                      Vec3(0.18f, 0.04f, 0.18f));
                break;
              case Look::Switch:
                b = body(e, root, keptBody(0.06f, 2, true), {Palette::brick(), Palette::stone()}, true, true);
                shape(e, "canal", unitBox(), Palette::stone(), root, Vec3(0, 0.385f, 0), Vec3(1.9f, 0.01f, 0.52f));
                shape(e, "boton", unitCylinder(), Palette::ring(4), root, Vec3(0, 0.42f, 0.62f),
                      Vec3(0.16f, 0.05f, 0.16f));
                break;
            }
            walls(e, root, s);
            auto* c = root->addComponent<ControlPieza>();
            c->objeto = b;
            c->aguaControl = Template{control};
            for (int k = 1; k <= 4; ++k) c->origen[k] = s[k];
            plants(c);
            return root;
          }};
}

void addScannedAndOlder(std::vector<Entry>& out) {
  out.push_back(scanned("Grifo", Look::Tap, "1234", "fx.AguaControlGrifo"));
  out.push_back(scanned("RectaCascada13", Look::Straight, "13", "fx.AguaControlRecta"));
  out.push_back(scanned("Interruptor13", Look::Switch, "13", "fx.AguaControlInterruptor"));
  out.push_back(scanned("CanalAntiguo13", Look::Straight, "13", "fx.AguaControlViejo13"));
  out.push_back(scanned("CanalViejoCruz", Look::Block, "1234", "fx.AguaControlViejoCruz"));
  out.push_back(scanned("CanalSalida13", Look::Straight, "13", "fx.AguaControlSalida13"));
  out.push_back(scanned("PilaVieja13", Look::Pool, "13", "fx.AguaControlPilaVieja13"));
  for (int c = 1; c <= 3; ++c)
    out.push_back(scanned("PilaViejaA" + std::to_string(c), Look::Pool, "13",
                          "fx.AguaControlPilaViejaA." + std::to_string(c), c));
  out.push_back(scanned("PilaSurtidor", Look::Pool, "1234", "fx.AguaControlSurtidor"));
}

std::vector<Entry> catalogue() {
  std::vector<Entry> out;
  // Fountains: the family digit is the number of pouring sides.
  const std::vector<std::vector<std::string>> sides = {
      {}, {"1", "2", "3", "4"}, {"13", "24", "12", "23", "34", "41"}, {"123", "234", "341", "412"}, {"1234"}};
  for (int c = 1; c <= 4; ++c) {
    for (int n = 1; n <= 4; ++n)
      for (const auto& d : sides[n]) {
        out.push_back(fountain("Hierba" + std::to_string(n) + "_" + d + kColourName[c], "Hierba", d, c));
        out.push_back(fountain("Tierra" + std::to_string(n) + "_" + d + kColourName[c], "Tierra", d, c));
      }
    for (int n = 1; n <= 4; ++n)
      for (const auto& d : sides[n])
        out.push_back(fountain("Bloque" + std::to_string(n) + "_" + d + kColourName[c], "Bloque", d, c));
    for (const auto& d : sides[1]) out.push_back(fountain("LadrilloFuente_" + d + kColourName[c], "Ladrillo", d, c));
    // Coloured targets and pools (their colour also comes from "Col" + c in the name).
    for (int t = 2; t <= 6; ++t)
      out.push_back(target("CuFuenteT" + std::to_string(t) + "Col" + std::to_string(c), t, c));
    out.push_back(pool("CubFuenteG1Col" + std::to_string(c), 1, c, "1234"));
    out.push_back(pool("CubFuenteG2Col" + std::to_string(c), 2, c, "1234"));
    out.push_back(pool("CubFuenteB1Col" + std::to_string(c), 1, c, "13"));
    // The older three-colour basins: always a fountain, always counted.
    if (c <= 3) out.push_back(pool("CubaFuente3Col" + std::to_string(c), 3, c, "1234", true));
    // Side-limited targets and pools: open on the sides the name lists
    // (ascending), walled on the others, no centre inlet, so water reaches
    // them only from those sides.
    for (const std::string& d : limitedSideSets()) {
      const std::string col = "Col" + std::to_string(c);
      out.push_back(target("CuFuenteL" + d + col, 6, c, d, false));
      out.push_back(pool("CubFuenteGL" + d + col, 1, c, d, false, false));
    }
  }
  // Colourless targets: water of any colour enters and fills them.
  for (int t = 2; t <= 6; ++t) out.push_back(target("CuFuenteT" + std::to_string(t), t, 0));
  out.push_back(channel("CanalRecto13", Channel::Straight, "13"));
  out.push_back(channel("CanalRecto24", Channel::Straight, "24"));
  // Grass-block channels: fixed, they take ivy beside their openings and tufts on top.
  out.push_back(channel("BloqueCanal13", Channel::Straight, "13"));
  out.push_back(channel("BloqueCanal24", Channel::Straight, "24"));
  for (const char* d : {"12", "23", "34", "41"})
    out.push_back(channel(std::string("CanalGiro") + d, Channel::Curve, d));
  for (const char* d : {"123", "234", "341", "412"}) out.push_back(channel(std::string("CanalT") + d, Channel::Tee, d));
  out.push_back(channel("CanalCruz", Channel::Cross, "1234"));
  for (const char* d : {"1", "2", "3", "4"})
    out.push_back(channel(std::string("CanalCentro") + d, Channel::CentreEnd, d));
  for (const char* n : {"BloqueFijo", "BloquePilars", "BloqueTierraFijo", "BloqueHFijo"}) out.push_back(block(n));
  for (int k = 1; k <= 4; ++k) out.push_back(sideBrick("LadrilloLateral" + std::to_string(k)));
  out.push_back(stoneFountain("PiedraFuente5", "1234"));
  addScannedAndOlder(out);
  // A plain stone fountain to stand on: no configuration, no water.
  out.push_back({"PiedraFuente7", [](Engine& e) {
                   GameObject* root = pieceRoot(e, "PiedraFuente7");
                   body(e, root, keptBody(0.1f, 2, false), {Palette::stone()}, false, true);
                   shape(e, "pila", keptBasin(), Palette::stone(), root, Vec3(0, 0.45f, 0), Vec3(0.8f, 0.2f, 0.8f));
                   walls(e, root, {});
                   return root;
                 }});
  return out;
}

}  // namespace

void registerPieceTemplates(Engine& e) {
  std::vector<Entry> list = catalogue();
  // Longest first: a name contained in another is never longer than it.
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) { return a.name.size() > b.name.size(); });
  for (auto& en : list) e.registerTemplate(en.name, std::move(en.make));
}

}  // namespace fontanal::content::kit
