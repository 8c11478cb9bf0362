#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "water/inlet_base.h"

namespace fontanal {

// The older inlets. They watch the same water objects and open the same
// outlets as the other inlets, but a second fed inlet waits until the piece
// has no source and then fills by itself, and leaving just clears the source
// (no search). Members differ only by `Rules`:
//
//   member         colours  oldest  leave test  inlet 5  fountain  cascade spheres       colour filter
//   FuenteTest     2        yes     no          no       no        side 1 moved aside    no
//   FuenteTest2    3        no      yes         yes      no        tagged                no
//   FuenteCubeta   2        yes     no          no       yes       untouched             no
//   FuenteCubetaA  3        no      yes         yes      yes       tagged, switched on   yes
//   FuenteCubeta2  3        -       yes         -        spout     (own outlet)          no
//   FuenteSalida   none     yes     no          -        fountain  (no body, no tags)    no
//
// "oldest": the outlets are moved aside on leaving, so the neighbours get
// their trigger exit, and switched off 1 s later; opening only places and
// tags them (the cascades switch them on); no `triggered` guard. Two-colour
// members take every tag but "color1" as colour 2.
class OlderInletBase : public InletBase {
 public:
  struct Rules {
    int colours;  // 2 or 3
    bool oldest;
    bool leaveTest;  // per-frame test of the watched water
    bool inlet5;     // inlet 5 shows its inflow (at the side-4 place)
    bool fountain;   // also clones the pool fountain Agua2
    bool movesCascadeSphere1;
    bool tagsCascadeSpheres;
    bool switchesCascadeSpheres;
  };

  bool ontrigger0 = false;                           // between an entry and exit of any layer
  bool activarDiferido = false;                      // waiting for the piece to be free
  std::array<engine::Template, 4> plantillaAguaK;    // plantillaAgua1 .. plantillaAgua3
  std::array<engine::Template, 4> plantillaFuenteK;  // plantillaFuente1 .. plantillaFuente3
  engine::Template plantillaAgua, plantillaFuente;
  std::shared_ptr<engine::Material> materialAmarillo, materialRojo, materialAzul;

  // Outlet sphere places, local to the inlet: open, and moved aside.
  static engine::Vec3 onPosition(int k);
  static engine::Vec3 asidePosition(int k);

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  // The body never searches for the older inlets.
  void doReceivefromAguas() override {}
  // The leaving steps (also run when the piece's detection goes off).
  void doExit() override;

  virtual void doInstanciarAgua();
  virtual void doActivarEsfera();
  void doActivarCascada();
  void doDesactivarEsfera();

  // Colour number of a tag under this member's colour rule (0: leave it).
  int colourOf(const std::string& tag) const;
  // The sphere material of a colour (null for none).
  std::shared_ptr<engine::Material> sphereMaterial(int c) const;

  FONTANAL_DECLARE_OPERATIONS();

 protected:
  virtual Rules rules() const = 0;
  // Whether this water event concerns the inlet at all (the colour filter).
  virtual bool admits(const engine::GameObject& /*w*/) { return true; }
  void arrive(engine::GameObject& w);
  void placeOutlet(int k, const engine::Vec3& inletLocal);
  void setSphereMaterial(int k);
  // The deferred inlet takes the piece once it is free.
  void takeWhenFree();
};

}  // namespace fontanal
