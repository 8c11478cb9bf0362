// The water visuals (inflow, full water, side waters, jets, big fountains,
// junctions, falls, pool water and fountains, spouts) and the plants, as
// templates. Their placements are fixed by the behaviours that clone them;
// the meshes here are offset so that each shows where it belongs on a piece
// (water surface 2.7 over the piece's centre, pools' 2.0).
#include "content/templates/falling_water_animation.h"
#include "content/templates/palette.h"
#include "content/templates/template_kit.h"
#include "content/templates/water_values.h"
#include "water/end_cascada.h"

namespace fontanal::content::kit {

using namespace engine;

namespace {

constexpr float kSurface = 2.7f;  // channel water over the piece centre
constexpr float kHalf = 2.6f;     // half the channel's width

using Factory = std::function<GameObject*(Engine&)>;

void visual(Engine& e, const std::string& name, Factory f) { e.registerTemplate(name, std::move(f)); }

// A falling sheet under a pivot at the lip: the animation grows the pivot.
GameObject* fall(Engine& en, const std::string& name, int c, float top, float bottom, float z, float halfWidth,
                 bool fountain) {
  GameObject* root = group(en, name, nullptr);
  GameObject* pivot = group(en, "caida", root, Vec3(0, top, z));
  const float len = top - bottom;
  shape(en, "lamina", unitBox(), Palette::fallingWater(c), pivot, Vec3(0, -len * 0.5f, 0),
        Vec3(halfWidth * 2, len, 0.12f));
  shape(en, "labio", unitBox(), Palette::fallingWater(c), root, Vec3(0, top, z + 0.35f),
        Vec3(halfWidth * 2, 0.1f, 0.8f));
  shape(en, "espuma", unitSphere(), Palette::foam(c), root, Vec3(0, bottom, z - 0.2f),
        Vec3(halfWidth * 1.2f, 0.25f, 0.5f));
  if (fountain) {
    root->addComponent<EndCascada>();
    root->addComponent<FallingWaterAnimation>()->duration = water_values::kFountainFallTime;
  }
  return root;
}

}  // namespace

void registerWaterVisuals(Engine& e) {
  for (int c = 1; c <= 4; ++c) {
    // Inflow at a side inlet: placed at (0, 1.22, 0), turned so -x is the inlet's side.
    visual(e, fx("Entrada", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Entrada", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(-5.5f, kSurface - 1.22f + 0.05f, 0),
            Vec3(9, 1, 2 * kHalf));
      return r;
    });
    // Inflow at a centre inlet: placed at (8.64, -1.35, 0), turned -90, scale (2.31, 2.1, 1.5); shows a
    // column of water coming down into the centre.
    visual(e, fx("EntradaCentro", c), [c](Engine& en) {
      GameObject* r = group(en, fx("EntradaCentro", c), nullptr);
      shape(en, "columna", unitCylinder(), Palette::fallingWater(c), r, Vec3(0, 2.79f, 5.76f),
            Vec3(0.87f, 1.71f, 1.33f));
      return r;
    });
    // Full water of a coloured piece: placed 14.8 out, turned to face in, scale (3.09, 3, 2.8).
    visual(e, fx("Llena", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Llena", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, 2.0f, -5.29f), Vec3(5.4f, 1, 5.9f));
      return r;
    });
    // Side waters toward the next side (C) and the side before (D).
    visual(e, fx("LadoC", c), [c](Engine& en) {
      GameObject* r = group(en, fx("LadoC", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, kSurface - 1.22f + 0.04f, 5.5f),
            Vec3(2 * kHalf, 1, 9));
      return r;
    });
    visual(e, fx("LadoD", c), [c](Engine& en) {
      GameObject* r = group(en, fx("LadoD", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, kSurface - 1.22f + 0.04f, -5.5f),
            Vec3(2 * kHalf, 1, 9));
      return r;
    });
    // Jet of a target fountain, with the colour's symbol on its spray.
    visual(e, fx("Chorro", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Chorro", c), nullptr);
      shape(en, "chorro", unitCylinder(), Palette::fallingWater(c), r, Vec3(0, 4.6f, 0), Vec3(0.5f, 6, 0.5f));
      shape(en, "spray", unitSphere(), Palette::foam(c), r, Vec3(0, 7.8f, 0), Vec3(1.3f, 0.9f, 1.3f));
      shape(en, "simbolo", Palette::symbol(c), Palette::ring(c), r, Vec3(0, 8.8f, 0), Vec3(2.2f));
      return r;
    });
    // Big fountain: a tall column with a bowl of spray.
    visual(e, fx("Grande", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Grande", c), nullptr);
      shape(en, "columna", unitCylinder(), Palette::fallingWater(c), r, Vec3(0, 8, 0), Vec3(1.1f, 16, 1.1f));
      shape(en, "copa", unitSphere(), Palette::foam(c), r, Vec3(0, 16.5f, 0), Vec3(3, 1.4f, 3));
      shape(en, "simbolo", Palette::symbol(c), Palette::ring(c), r, Vec3(0, 18.2f, 0), Vec3(3.5f));
      return r;
    });
    // Junction marker where two waters meet at a side (placed 1.4 under the inlet, 12.07 out).
    visual(e, fx("Union", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Union", c), nullptr);
      shape(en, "espuma", unitSphere(), Palette::foam(c), r, Vec3(0, kSurface + 1.4f, 0), Vec3(kHalf, 0.7f, 1.6f));
      return r;
    });
    // Falls of the side cascades: short for heights 1..3, long for 4 and 5 (cascade-local units).
    visual(e, fx("CaidaCorta", c),
           [c](Engine& en) { return fall(en, fx("CaidaCorta", c), c, 2.1f, -3.0f, 1.35f, 0.54f, false); });
    visual(e, fx("CaidaLarga", c),
           [c](Engine& en) { return fall(en, fx("CaidaLarga", c), c, 1.8f, -6.6f, 1.3f, 0.52f, false); });
    // Falls of fountain pieces: height 1, heights 2-3, heights 4-5; their animation shows the exit sphere.
    visual(e, fx("CaidaFuente1", c),
           [c](Engine& en) { return fall(en, fx("CaidaFuente1", c), c, 2.0f, -2.6f, 1.5f, 0.6f, true); });
    visual(e, fx("CaidaFuente2", c),
           [c](Engine& en) { return fall(en, fx("CaidaFuente2", c), c, 1.6f, -3.6f, 1.3f, 0.52f, true); });
    visual(e, fx("CaidaFuente3", c),
           [c](Engine& en) { return fall(en, fx("CaidaFuente3", c), c, 1.4f, -5.4f, 1.3f, 0.52f, true); });
    // Pool basin water: from a side inlet (14.32 out, facing in, scale (2.9, 4, 2.7)) and from the centre.
    visual(e, fx("Cubeta", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Cubeta", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, 1.475f, -5.3f), Vec3(5.5f, 1, 5.9f));
      return r;
    });
    visual(e, fx("CubetaCentro", c), [c](Engine& en) {
      GameObject* r = group(en, fx("CubetaCentro", c), nullptr);
      shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, 1.75f, 5.8f), Vec3(5.5f, 1, 8));
      return r;
    });
    // Pool fountains, hanging down from their top (placed 23.12 or 15.5 over the inlet).
    for (const auto& [kind, height] : {std::pair<const char*, float>{"FuenteAlta", 23.12f}, {"FuenteBaja", 15.5f}}) {
      const std::string n = fx(kind, c);
      const float h = height;
      visual(e, n, [c, n, h](Engine& en) {
        GameObject* r = group(en, n, nullptr);
        const float len = h - 2.0f;
        shape(en, "columna", unitCylinder(), Palette::fallingWater(c), r, Vec3(0, -len * 0.5f, 0),
              Vec3(0.9f, len, 0.9f));
        shape(en, "spray", unitSphere(), Palette::foam(c), r, Vec3(0), Vec3(3, 1.5f, 3));
        shape(en, "simbolo", Palette::symbol(c), Palette::ring(c), r, Vec3(0, 1.6f, 0), Vec3(4));
        return r;
      });
    }
    // Inflow of the older inlets: placed about 13 out at y -3.7, turned so +z
    // points out of its side; a strip from the face to the centre, and a pool
    // of water over the centre for the older pools.
    // Channels hold it in their groove, blocks over their top (EntradaViejaAlta).
    for (const auto& [kind, surface] :
         {std::pair<const char*, float>{"EntradaVieja", kSurface}, {"EntradaViejaAlta", 3.86f}}) {
      const std::string n = fx(kind, c);
      const float y = surface + 3.7f;
      visual(e, n, [c, n, y](Engine& en) {
        GameObject* r = group(en, n, nullptr);
        shape(en, "agua", unitPlane(), Palette::water(c), r, Vec3(0, y + 0.05f, -8.35f), Vec3(2 * kHalf, 1, 9.6f));
        shape(en, "centro", unitCylinder(), Palette::water(c), r, Vec3(0, y + 0.02f, -13.1f),
              Vec3(kHalf, 0.02f, kHalf));
        return r;
      });
    }
    // The older pools' basin water, inside the rim.
    visual(e, fx("PilaViejaAgua", c), [c](Engine& en) {
      GameObject* r = group(en, fx("PilaViejaAgua", c), nullptr);
      shape(en, "agua", unitCylinder(), Palette::water(c), r, Vec3(0, 5.0f + 3.7f, -13.1f), Vec3(7.6f, 0.05f, 7.6f));
      return r;
    });
    // Spouts on top of a piece.
    visual(e, fx("Surtidor", c), [c](Engine& en) {
      GameObject* r = group(en, fx("Surtidor", c), nullptr);
      // Cloned keeping its world scale: world units, a jet rising from the top.
      shape(en, "chorro", unitCylinder(), Palette::fallingWater(c), r, Vec3(0, 3.5f, 0), Vec3(0.6f, 7, 0.6f));
      shape(en, "spray", unitSphere(), Palette::foam(c), r, Vec3(0, 7, 0), Vec3(1.8f, 0.9f, 1.8f));
      return r;
    });
  }
  // The centre junction: foam over a centre inlet that two waters feed.
  // The straight's waterfall below side 3: cloned under a host of world scale
  // 3.5 at (3.13, -0.57 - (h - 1), 0), turned 270, scale (0.3, 0.15 (h - 1) + 0.07, 0.2):
  // the sheet then starts near the water surface and ends on the top of the
  // piece h levels down.
  // The straight's waterfall, in the colour of the water running through.
  for (int c = 1; c <= 4; ++c)
    visual(e, fx("CascadaRecta", c), [c](Engine& en) {
      GameObject* r = group(en, fx("CascadaRecta", c), nullptr);
      shape(en, "lamina", unitBox(), Palette::fallingWater(c), r, Vec3(0, 0.97f, 0), Vec3(4.95f, 19.34f, 0.86f));
      shape(en, "espuma", unitSphere(), Palette::foam(c), r, Vec3(0, -8.7f, 0), Vec3(3.2f, 0.9f, 1.6f));
      return r;
    });
  visual(e, "fx.UnionEsfera", [](Engine& en) {
    GameObject* r = group(en, "fx.UnionEsfera", nullptr);
    shape(en, "espuma", unitSphere(), Palette::foam(0), r, Vec3(0, kSurface + 2.4f, 0), Vec3(2.2f, 0.9f, 2.2f));
    return r;
  });
  // Plants, in piece-root units (root scale 10).
  visual(e, "fx.PlantaLado", [](Engine& en) {  // ivy on a face
    GameObject* r = group(en, "fx.PlantaLado", nullptr);
    shape(en, "hiedra", unitBox(), Palette::plant(), r, Vec3(0, 0.25f, 0.012f), Vec3(0.6f, 0.5f, 0.02f));
    return r;
  });
  visual(e, "fx.PlantaOrigen", [](Engine& en) {  // ivy beside an opening: two strips
    GameObject* r = group(en, "fx.PlantaOrigen", nullptr);
    shape(en, "hiedra1", unitBox(), Palette::plant(), r, Vec3(-0.36f, 0.25f, 0.012f), Vec3(0.22f, 0.5f, 0.02f));
    shape(en, "hiedra2", unitBox(), Palette::plant(), r, Vec3(0.36f, 0.25f, 0.012f), Vec3(0.22f, 0.5f, 0.02f));
    return r;
  });
  visual(e, "fx.PlantaArriba", [](Engine& en) {  // tufts on the top
    GameObject* r = group(en, "fx.PlantaArriba", nullptr);
    for (int i = 0; i < 4; ++i)
      shape(en, "mata", unitSphere(), Palette::plant(), r, Vec3(i % 2 ? 0.3f : -0.3f, i / 2 ? 0.3f : -0.3f, 0),
            Vec3(0.08f, 0.08f, 0.06f));
    return r;
  });
  visual(e, "fx.PlantaUnica", [](Engine& en) {  // a bush, at piece scale
    GameObject* r = group(en, "fx.PlantaUnica", nullptr);
    shape(en, "arbusto", unitSphere(), Palette::plant(), r, Vec3(0.6f, 0.45f, 0.6f), Vec3(0.15f, 0.12f, 0.15f));
    return r;
  });
  visual(e, "fx.PlantaLateral", [](Engine& en) {  // the same bush for side bricks (placed at scale 10)
    GameObject* r = group(en, "fx.PlantaLateral", nullptr);
    shape(en, "arbusto", unitSphere(), Palette::plant(), r, Vec3(0.06f, 0.045f, 0.06f), Vec3(0.015f, 0.012f, 0.015f));
    return r;
  });
}

}  // namespace fontanal::content::kit
