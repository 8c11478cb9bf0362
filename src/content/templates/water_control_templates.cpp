// The water-control templates the piece configurations clone: inlets, outlet
// spheres, cascades, the water body, the centre object and the channel
// planes, laid out to the board's measures (core/geometry.h). Everything
// under "esferas" is the piece's water detection, which dragging switches off.
#include <array>

#include "content/procedural/mesh_builder.h"
#include "content/templates/palette.h"
#include "content/templates/template_kit.h"
#include "content/templates/water_values.h"
#include "core/geometry.h"
#include "engine/collider.h"
#include "engine/render/mesh_renderer.h"
#include "water/agua_control.h"
#include "water/agua_control_c.h"
#include "water/agua_control_cub_b.h"
#include "water/agua_control_cub_c.h"
#include "water/agua_control_fuente.h"
#include "water/agua_control_p_fuente.h"
#include "water/aguas_control.h"
#include "water/aguas_control3.h"
#include "water/aguas_control_b.h"
#include "water/cascada_test.h"
#include "water/cascada_test1.h"
#include "water/cascada_test2.h"
#include "water/control_bloque.h"
#include "water/control_grifo.h"
#include "water/control_recta.h"
#include "water/fuente_cubeta.h"
#include "water/fuente_cubeta2.h"
#include "water/fuente_cubeta_a.h"
#include "water/fuente_cubeta_b.h"
#include "water/fuente_cubeta_c.h"
#include "water/fuente_salida.h"
#include "water/fuente_test.h"
#include "water/fuente_test1.h"
#include "water/fuente_test2.h"
#include "water/fuente_test3.h"
#include "water/scroll_test1.h"
#include "water/test_esferafuente.h"

namespace fontanal::content::kit {

using namespace engine;
namespace wv = water_values;

namespace {

constexpr float kSurface = 2.7f;
const Vec3 kAxis[5] = {{}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}};

// Which way each side plane's texture runs: toward the centre at the inlet's
// own side, away from it at the others.
int inwardCode(int side) { return side == 1 ? 1 : side == 2 ? 3 : side == 3 ? 5 : 7; }
int outwardCode(int side) { return side == 1 ? 5 : side == 2 ? 7 : side == 3 ? 1 : 3; }

// A vertical quad in the local x-y plane: the curved centre plane lies flat
// once turned -90 about x.
std::shared_ptr<Mesh> uprightSquare() {
  static std::shared_ptr<Mesh> m = [] {
    MeshBuilder b("upright square");
    const Vec3 n(0, 0, -1);
    auto a = b.vertex(Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0));
    auto c = b.vertex(Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0));
    auto d = b.vertex(Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1));
    auto e = b.vertex(Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1));
    b.quad(a, c, d, e, n);
    return b.build();
  }();
  return m;
}

GameObject* channelPlane(Engine& e, const std::string& name, GameObject* parent, const Vec3& pos, const Vec3& scale,
                         std::shared_ptr<Mesh> mesh, int tipoOffset) {
  GameObject* p = shape(e, name, std::move(mesh), Palette::water(1), parent, pos, scale);
  auto* s = p->addComponent<scrollTest1>();
  s->rend = p->getComponent<MeshRenderer>();
  s->tipoOffset = tipoOffset;
  p->setActive(false);
  return p;
}

// The cascade of side k under a water control of world scale `ws` (1 for
// channels, 10 for fountains): the cascade itself gets world scale 10.
template <class C>
C* cascade(Engine& e, GameObject* esferas, int k, float ws, const std::string& exitName) {
  GameObject* g = group(e, "Cascada" + std::to_string(k), esferas, Vec3(0), Vec3(geometry::kCascadeScale / ws));
  auto* c = g->addComponent<C>();
  c->cascadaK[k] = true;
  c->mascaraSuelo = wv::mascaraSuelo();
  c->mascaraDefault = wv::mascaraDefault();
  for (int col = 1; col <= 4; ++col) c->materialColorK[col] = Palette::endPlane(col);
  const Vec3 a = kAxis[k];
  c->esferaSalida = waterObject(e, exitName, g, Vec3(a.x * 2, -0.8f, a.z * 2), geometry::kOutletRadius / 10.0f);
  GameObject* f = shape(e, "esferaFiltrante", unitSphere(), Palette::filter(), g, Vec3(a.x * 1.8f, -0.41f, a.z * 1.8f),
                        Vec3(0.22f));
  f->setActive(false);
  c->esferaFiltrante = f;
  const bool alongX = k == 1 || k == 3;
  const Vec3 lipSize = alongX ? Vec3(0.08f, 0.02f, 0.52f) : Vec3(0.52f, 0.02f, 0.08f);
  c->plano = shape(e, "plano", unitBox(), Palette::water(1), g, Vec3(a.x * 0.96f, 0.27f, a.z * 0.96f), lipSize);
  GameObject* curvo =
      shape(e, "planoCurvo", unitBox(), Palette::water(1), g, Vec3(a.x * 1.0f, 0.22f, a.z * 1.0f), lipSize,
            Vec3(alongX ? 0 : (k == 2 ? 35.0f : -35.0f), 0, alongX ? (k == 1 ? -35.0f : 35.0f) : 0));
  curvo->setActive(false);
  c->planoCurvo = curvo;
  const Vec3 finSize = alongX ? Vec3(0.02f, 0.16f, 0.52f) : Vec3(0.52f, 0.16f, 0.02f);
  GameObject* fin =
      shape(e, "planoFin", unitBox(), Palette::endPlane(1), g, Vec3(a.x * 0.965f, 0.2f, a.z * 0.965f), finSize);
  fin->setActive(false);
  c->planoFin = fin;
  g->setActive(false);
  return c;
}

void setCascadeTemplates(CascadaTest* c) {
  for (int col = 1; col <= 4; ++col) {
    c->plantillaCortaK[col] = Template{fx("CaidaCorta", col)};
    c->plantillaLargaK[col] = Template{fx("CaidaLarga", col)};
    c->plantillaUnionK[col] = Template{fx("Union", col)};
  }
  c->tipoChorro = wv::kTipoChorro;
}

// The common frame of the channel, coloured-piece and pool controls.
struct Frame {
  GameObject* root;
  GameObject* esferas;
  GameObject* aguas;
  std::array<GameObject*, 7> inlet{};
  std::array<GameObject*, 7> outlet{};
  std::array<CascadaTest*, 5> casc{};
  GameObject* centro = nullptr;
};

template <class Control, class Body, class Inlet>
Frame frame(Engine& e, const std::string& name, int inlets) {
  Frame f;
  f.root = group(e, name, nullptr);
  f.root->setName("Agua");
  f.root->addComponent<Control>();
  f.aguas = group(e, "Aguas", f.root);
  f.aguas->addComponent<Body>()->sphereRadius = wv::kSphereRadius;
  f.centro = group(e, "esferaCentro", f.root);
  f.centro->addComponent<SphereCollider>()->setRadius(1.0f);
  f.esferas = group(e, "esferas", f.root);
  for (int k = 1; k <= inlets; ++k) {
    GameObject* g = group(e, "origen" + std::to_string(k), f.esferas);
    g->setLayer(layers::kIgnoreRaycast);
    auto* s = g->addComponent<SphereCollider>();
    s->setTrigger(true);
    s->setRadius(k == 5 ? geometry::kCentreInletRadius : geometry::kInletTriggerRadius);
    s->setCenter(k <= 4 ? kAxis[k] * geometry::kInletTriggerOffset : k == 6 ? Vec3(0, 6, 0) : Vec3(0));
    s->setEnabled(false);  // until the water control has wired the piece
    g->addComponent<Inlet>()->origen = k;
    f.inlet[k] = g;
  }
  for (int k : {1, 2, 3, 4, 6}) {
    if (k == 6 && inlets < 6) continue;
    const Vec3 p = k <= 4 ? kAxis[k] * geometry::kOutletOut : Vec3(0, 8, 0);
    f.outlet[k] = waterObject(e, "esfera" + std::to_string(k), f.esferas, p, geometry::kOutletRadius);
  }
  for (int k = 1; k <= 4; ++k) {
    f.casc[k] = cascade<CascadaTest>(e, f.esferas, k, 1.0f, "esferaCascada" + std::to_string(k));
    setCascadeTemplates(f.casc[k]);
  }
  auto* control = f.root->getComponent<AguaControl>();
  auto* body = f.aguas->getComponent<AguasControl>();
  for (int k = 1; k <= 6; ++k)
    if (f.inlet[k]) {
      control->origen[k] = f.inlet[k];
      body->orig[k] = f.inlet[k];
    }
  for (int k = 1; k <= 4; ++k) control->cascadas[k] = f.casc[k]->gameObject();
  control->aguas = f.aguas;
  control->esferaCentro = f.centro;
  // What every inlet holds alike.
  for (int k = 1; k <= 6; ++k) {
    if (!f.inlet[k]) continue;
    auto* in = f.inlet[k]->getComponent<InletBase>();
    in->Aguas = f.aguas;
    in->espera = wv::kEspera;
    in->mascaraObjeto = wv::mascaraObjeto();
    in->sphereRadius = wv::kSphereRadius;
    for (int j : {1, 2, 3, 4, 6})
      if (f.outlet[j]) in->esfera[j] = f.outlet[j];
    for (int j = 1; j <= 4; ++j) {
      in->Cascada[j] = f.casc[j]->gameObject();
      in->esferaCascada[j] = f.casc[j]->esferaSalida;
    }
    for (int c = 1; c <= 4; ++c) in->plantillaUnionK[c] = Template{fx("Union", c)};
    in->plantillaUnionEsfera = Template{"fx.UnionEsfera"};
  }
  return f;
}

struct Planes {
  std::array<GameObject*, 5> side{};
  GameObject* centro = nullptr;
  GameObject* centro1 = nullptr;
};

Planes planes(Engine& e, GameObject* root) {
  Planes p;
  GameObject* g = group(e, "Planos", root);
  auto strip = MeshBuilder::plane(Vec2(1), Vec2(2, 1));
  for (int k = 1; k <= 4; ++k) {
    const Vec3 pos = kAxis[k] * 6.3f + Vec3(0, kSurface, 0);
    p.side[k] = channelPlane(e, "plano" + std::to_string(k), g, pos, Vec3(7.4f, 1, 2 * 2.6f), strip, 1);
    if (k == 2 || k == 4) p.side[k]->transform()->setLocalEulerAngles(Vec3(0, 90, 0));
  }
  p.centro =
      channelPlane(e, "planoCentro", g, Vec3(0, kSurface, 0), Vec3(5.2f, 1, 5.2f), MeshBuilder::plane(Vec2(1)), 1);
  // tipoOffset 0: the curved plane keeps the start offset its inlet chose.
  p.centro1 = channelPlane(e, "planoCentro1", g, Vec3(0, kSurface, 0), Vec3(5.2f, 5.2f, 1), uprightSquare(), 0);
  p.centro1->transform()->setLocalEulerAngles(Vec3(-90, 0, 0));
  return p;
}

void registerPlainControl(Engine& e) {
  e.registerTemplate("fx.AguaControlPlano", [](Engine& en) {
    Frame f = frame<AguaControl, AguasControl, FuenteTest1>(en, "fx.AguaControlPlano", 6);
    Planes p = planes(en, f.root);
    for (int k = 1; k <= 6; ++k) {
      auto* in = f.inlet[k]->getComponent<FuenteTest1>();
      in->espera1 = wv::kEspera1;
      in->espera2 = wv::kEspera2;
      for (int j = 1; j <= 4; ++j) {
        in->plano[j] = p.side[j];
        in->dirPlano[j] = j == k ? inwardCode(j) : outwardCode(j);
        in->materialColorK_1[j] = Palette::water(j);
        in->materialColorK_C[j] = Palette::water(j);
      }
      in->planoCentro = p.centro;
      in->planoCentro1 = p.centro1;
      for (int c = 1; c <= 4; ++c) in->plantillaAguaK[c] = Template{fx(k <= 4 ? "Entrada" : "EntradaCentro", c)};
    }
    return f.root;
  });
}

void registerColouredControl(Engine& e) {
  e.registerTemplate("fx.AguaControlColor", [](Engine& en) {
    Frame f = frame<AguaControlC, AguasControl3, FuenteTest3>(en, "fx.AguaControlColor", 6);
    Planes p = planes(en, f.root);
    for (int k = 1; k <= 6; ++k) {
      auto* in = f.inlet[k]->getComponent<FuenteTest3>();
      in->espera1 = wv::kEspera1;
      in->espera2 = wv::kEspera2;
      for (int j = 1; j <= 4; ++j) in->plano[j] = p.side[j];
      in->planoCentro = p.centro;
      in->planoCentro1 = p.centro1;
      for (int c = 1; c <= 4; ++c) {
        in->plantillaAguaK[c] = Template{fx(k <= 4 ? "Entrada" : "EntradaCentro", c)};
        in->plantillaAguaBK[c] = Template{fx("Llena", c)};
        in->plantillaAguaCK[c] = Template{fx("LadoC", c)};
        in->plantillaAguaDK[c] = Template{fx("LadoD", c)};
        in->plantillaChorroK[c] = Template{fx("Chorro", c)};
        in->plantillaBigK[c] = Template{fx("Grande", c)};
      }
    }
    return f.root;
  });
}

template <class Control = AguaControlCubB, class Inlet = FuenteCubetaB>
void registerPoolControl(Engine& e, const std::string& name, const char* fountain) {
  e.registerTemplate(name, [name, fountain](Engine& en) {
    Frame f = frame<Control, AguasControlB, Inlet>(en, name, 5);
    for (int k = 1; k <= 5; ++k) {
      auto* in = f.inlet[k]->getComponent<FuenteCubetaB>();
      for (int c = 1; c <= 4; ++c) {
        in->plantillaAguaK[c] = Template{fx(k <= 4 ? "Cubeta" : "CubetaCentro", c)};
        in->plantillaFuenteK[c] = Template{fx(fountain, c)};
        in->materialColorK[c] = Palette::noEntry(c);
      }
      if (k <= 4) {
        // The no-entry plane: an upright panel with a bar across, at the side's face.
        const Vec3 a = kAxis[k];
        const bool alongX = k == 1 || k == 3;
        GameObject* ne = shape(en, "planoNoEntra", unitBox(), Palette::noEntry(1), f.inlet[k],
                               a * 9.75f + Vec3(0, 4.6f, 0), alongX ? Vec3(0.1f, 1.4f, 6) : Vec3(6, 1.4f, 0.1f));
        ne->setActive(false);
        in->planoNoEntra = ne;
      }
    }
    return f.root;
  });
}

void registerFountainControl(Engine& e) {
  // Cloned at scale 1 under a root of scale 10: world scale 10, so lengths here are tenths of world units.
  e.registerTemplate("fx.AguaControlFuente", [](Engine& en) {
    GameObject* root = group(en, "fx.AguaControlFuente", nullptr);
    root->setName("Agua");
    auto* control = root->addComponent<AguaControlFuente>();
    GameObject* esferas = group(en, "esferas", root);
    for (int k = 1; k <= 4; ++k) {
      control->esfera[k] = waterObject(en, "esfera" + std::to_string(k), esferas,
                                       kAxis[k] * (geometry::kOutletOut / 10), geometry::kOutletRadius / 10);
      auto* c = cascade<CascadaTest2>(en, esferas, k, 10.0f, "esferaCascada" + std::to_string(k));
      for (int col = 1; col <= 4; ++col)
        for (int i = 0; i < 3; ++i)
          c->plantillaCaidaK[col][i] = Template{fx("CaidaFuente" + std::to_string(i + 1), col)};
      c->gameObject()->setActive(true);  // a fountain pours from the start
      control->casc[k] = c->gameObject();
    }
    return root;
  });
}

void registerStoneControl(Engine& e) {
  e.registerTemplate("fx.AguaControlPFuente", [](Engine& en) {
    GameObject* root = group(en, "fx.AguaControlPFuente", nullptr);
    root->setName("Agua");
    auto* control = root->addComponent<AguaControlPFuente>();
    for (int k = 1; k <= 4; ++k) control->origen[k] = group(en, "origen" + std::to_string(k), root);
    return root;
  });
}

// ---------------------------------------------------------------- older inlets

// Which inlets an older piece has and which outlets each opens.
struct OlderLayout {
  std::array<bool, 6> inlet{};                 // inlets 1..5
  std::array<std::array<bool, 5>, 6> opens{};  // opens[k][j]: inlet k opens outlet j
};

OlderLayout olderLayout(const std::string& inletDigits, const std::string& outletDigits) {
  OlderLayout l;
  for (char ch : inletDigits) l.inlet[ch - '0'] = true;
  for (int k = 1; k <= 5; ++k)
    if (l.inlet[k])
      for (char ch : outletDigits)
        if (ch - '0' != k) l.opens[k][ch - '0'] = true;
  return l;
}

// An outlet sphere that shows its colour: older inlets give it a material.
GameObject* droplet(Engine& e, const std::string& name, GameObject* parent, const Vec3& pos) {
  GameObject* s = waterObject(e, name, parent, pos, geometry::kOutletRadius);
  s->addComponent<MeshRenderer>(unitSphere(), Palette::ring(1));
  return s;
}

// The frame of the older controls: no water control wires them, so every
// inlet field is set here. `Inlet` is one of the OlderInletBase members.
// `inflow`: the inflow visuals, by where the piece holds its water.
template <class Inlet>
Frame olderFrame(Engine& e, const std::string& name, const OlderLayout& l, const std::string& inflow = "EntradaVieja",
                 bool withBody = true) {
  Frame f;
  f.root = group(e, name, nullptr);
  f.root->setName("Agua");
  if (withBody) {
    f.aguas = group(e, "Aguas", f.root);
    f.aguas->addComponent<AguasControl>()->sphereRadius = wv::kSphereRadius;
  } else {
    f.aguas = nullptr;
  }
  f.esferas = group(e, "esferas", f.root);
  for (int k = 1; k <= 4; ++k)
    f.outlet[k] = droplet(e, "esfera" + std::to_string(k), f.esferas, kAxis[k] * geometry::kOutletOut);
  for (int k = 1; k <= 4; ++k) {
    f.casc[k] = cascade<CascadaTest>(e, f.esferas, k, 1.0f, "esferaCascada" + std::to_string(k));
    setCascadeTemplates(f.casc[k]);
  }
  for (int k = 1; k <= 5; ++k) {
    if (!l.inlet[k]) continue;
    GameObject* g = group(e, "origen" + std::to_string(k), f.esferas);
    g->setLayer(layers::kIgnoreRaycast);
    auto* s = g->addComponent<SphereCollider>();
    s->setTrigger(true);
    s->setRadius(k == 5 ? geometry::kCentreInletRadius : geometry::kInletTriggerRadius);
    s->setCenter(k <= 4 ? kAxis[k] * geometry::kInletTriggerOffset : Vec3(0));
    auto* in = g->addComponent<Inlet>();
    in->origen = k;
    if (f.aguas) in->Aguas = f.aguas;
    in->espera = wv::kEspera;
    for (int j = 1; j <= 4; ++j) {
      in->esf[j] = l.opens[k][j];
      in->esfera[j] = f.outlet[j];
      in->Cascada[j] = f.casc[j]->gameObject();
      in->esferaCascada[j] = f.casc[j]->esferaSalida;
    }
    for (int c = 1; c <= 3; ++c) {
      in->plantillaAguaK[c] = Template{fx(inflow, c)};
      in->plantillaFuenteK[c] = Template{fx("FuenteAlta", c)};
    }
    in->materialAmarillo = Palette::ring(1);
    in->materialRojo = Palette::ring(2);
    in->materialAzul = Palette::ring(3);
    f.inlet[k] = g;
  }
  return f;
}

template <class Inlet>
void registerOlderControl(Engine& e, const std::string& name, const std::string& inlets, const std::string& outlets,
                          const std::string& inflow) {
  e.registerTemplate(name, [name, inlets, outlets, inflow](Engine& en) {
    return olderFrame<Inlet>(en, name, olderLayout(inlets, outlets), inflow).root;
  });
}

void registerOlderControls(Engine& e) {
  registerOlderControl<FuenteTest>(e, "fx.AguaControlViejo13", "13", "13", "EntradaVieja");
  registerOlderControl<FuenteTest2>(e, "fx.AguaControlViejoCruz", "1234", "1234", "EntradaViejaAlta");
  registerOlderControl<FuenteCubeta>(e, "fx.AguaControlPilaVieja13", "13", "13", "PilaViejaAgua");
  for (int c = 1; c <= 3; ++c) {
    const std::string name = "fx.AguaControlPilaViejaA." + std::to_string(c);
    e.registerTemplate(name, [name, c](Engine& en) {
      Frame f = olderFrame<FuenteCubetaA>(en, name, olderLayout("135", "13"), "PilaViejaAgua");
      for (int k : {1, 3, 5}) f.inlet[k]->getComponent<FuenteCubetaA>()->colorCubeta = c;
      return f.root;
    });
  }
  // The spout pool: no side outlets; the spout stands on the top while nothing covers it.
  e.registerTemplate("fx.AguaControlSurtidor", [](Engine& en) {
    Frame f = olderFrame<FuenteCubeta2>(en, "fx.AguaControlSurtidor", olderLayout("1234", ""), "PilaViejaAgua");
    // At scale 20 the spout clone (0.7 up) starts on the piece's top.
    GameObject* spout = group(en, "Fuente1", f.esferas, Vec3(0, geometry::kDropSurfaceAbove - 14.0f, 0), Vec3(20));
    auto* t1 = spout->addComponent<CascadaTest1>();
    t1->mascaraSuelo = wv::mascaraSuelo();
    // Probes where a stacked piece's body stands, clear of this piece's own.
    t1->distan_y = 22.0f;
    for (int c = 1; c <= 4; ++c) t1->plantillaSurtidorK[c] = Template{fx("Surtidor", c)};
    GameObject* top = waterObject(en, "esferaFuente1", f.esferas, Vec3(0, 8, 0), geometry::kOutletRadius);
    for (int k = 1; k <= 4; ++k) {
      auto* in = f.inlet[k]->getComponent<FuenteCubeta2>();
      in->esferaFuente1 = top;
      in->Fuente1 = spout;
    }
    return f.root;
  });
  // The exit channel: its fountain rises while water runs through.
  e.registerTemplate("fx.AguaControlSalida13", [](Engine& en) {
    Frame f = olderFrame<FuenteSalida>(en, "fx.AguaControlSalida13", olderLayout("13", "13"), "EntradaVieja", false);
    GameObject* fuente = group(en, "Fuente", f.root);
    shape(en, "chorro", unitCylinder(), Palette::fallingWater(1), fuente, Vec3(0, 4.6f, 0), Vec3(0.8f, 3.8f, 0.8f));
    shape(en, "spray", unitSphere(), Palette::foam(1), fuente, Vec3(0, 6.6f, 0), Vec3(2.2f, 1.1f, 2.2f));
    fuente->setActive(false);
    for (int k : {1, 3}) f.inlet[k]->getComponent<FuenteSalida>()->Fuente = fuente;
    f.root->addComponent<testEsferafuente>()->esfera = f.outlet[3];
    return f.root;
  });
}

// ---------------------------------------------------------------- taps, straights, switch blocks

// The inflow shown on side k while water comes in there.
// Straights run it across the piece, taps to just past the centre.
GameObject* sideWater(Engine& e, GameObject* parent, int k, float length, float y) {
  const bool alongX = k == 1 || k == 3;
  GameObject* a =
      shape(e, "agua" + std::to_string(k), unitPlane(), Palette::water(1), parent,
            kAxis[k] * (9.5f - length * 0.5f) + Vec3(0, y, 0), alongX ? Vec3(length, 1, 5.2f) : Vec3(5.2f, 1, length));
  a->setActive(false);
  return a;
}

// The common frame: the scanning behaviour at the piece centre, side waters,
// and outlet spheres under "esferas" (dragging silences them).
template <class Scan>
Scan* scanFrame(Engine& e, GameObject* root, GameObject* host, const std::string& open, float waterY) {
  auto* s = host->addComponent<Scan>();
  GameObject* esferas = group(e, "esferas", root);
  for (int k = 1; k <= 4; ++k) {
    s->ladoK[k] = open.find(static_cast<char>('0' + k)) != std::string::npos;
    s->esfera[k] =
        waterObject(e, "esfera" + std::to_string(k), esferas, kAxis[k] * geometry::kOutletOut, geometry::kOutletRadius);
    if (s->ladoK[k]) s->agua[k] = sideWater(e, root, k, open.size() == 2 ? 19.0f : 12.1f, waterY);
  }
  for (int c = 1; c <= 4; ++c) s->materialAguaK[c] = Palette::water(c);
  // Water waits at a neighbour's outlet, 8 from the centre; the own outlets, 12 out, stay out of reach.
  s->distancia = geometry::kBodyProbeOffset;
  s->sphereRadius = 1.0f;
  s->mascara = wv::mascaraObjeto();
  s->mascaraSuelo = wv::mascaraSuelo();
  s->espera = wv::kEspera;
  return s;
}

// World scale of the straight's waterfall host: the clone's fixed place and
// scale then put the fall just outside the side-3 face, landing on the top
// of the piece the drop was measured on.
constexpr float kWaterfallHostScale = 3.5f;
// Taps and switch blocks are full blocks: their water runs over the top.
constexpr float kTopWater = geometry::kDropSurfaceAbove + 0.06f;

void registerScanControls(Engine& e) {
  e.registerTemplate("fx.AguaControlRecta", [](Engine& en) {
    GameObject* root = group(en, "fx.AguaControlRecta", nullptr);
    root->setName("Agua");
    GameObject* host = group(en, "recta", root, Vec3(0), Vec3(kWaterfallHostScale));
    auto* r = scanFrame<ControlRecta>(en, root, host, "13", kSurface + 0.05f);
    r->distancia2 = geometry::kCell;
    r->lado = 3;
    r->plantilla = Template{fx("CascadaRecta", 1)};
    for (int c = 1; c <= 4; ++c) r->plantillaK[c] = Template{fx("CascadaRecta", c)};
    return root;
  });
  e.registerTemplate("fx.AguaControlGrifo", [](Engine& en) {
    GameObject* root = group(en, "fx.AguaControlGrifo", nullptr);
    root->setName("Agua");
    auto* g = scanFrame<ControlGrifo>(en, root, root, "1234", kTopWater);
    g->esferita = group(en, "esferita", root);
    return root;
  });
  e.registerTemplate("fx.AguaControlInterruptor", [](Engine& en) {
    GameObject* root = group(en, "fx.AguaControlInterruptor", nullptr);
    root->setName("Agua");
    root->setLayer(layers::kIgnoreRaycast);
    // Reaches a neighbour's outlet (8 from the centre, radius 1), neither
    // the own outlets at 12 nor the neighbours' inlets.
    auto* t = root->addComponent<SphereCollider>();
    t->setTrigger(true);
    t->setRadius(7.2f);
    scanFrame<ControlBloque>(en, root, root, "13", kTopWater + 0.1f);  // over the stone strip
    return root;
  });
}

}  // namespace

void registerWaterControls(Engine& e) {
  registerPlainControl(e);
  registerColouredControl(e);
  registerPoolControl(e, "fx.AguaControlCubAlta", "FuenteAlta");
  registerPoolControl(e, "fx.AguaControlCubBaja", "FuenteBaja");
  // The three-colour pools.
  registerPoolControl<AguaControlCubC, FuenteCubetaC>(e, "fx.AguaControlTresColores", "FuenteAlta");
  registerFountainControl(e);
  registerStoneControl(e);
  registerOlderControls(e);
  registerScanControls(e);
}

}  // namespace fontanal::content::kit
