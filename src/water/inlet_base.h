#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace fontanal {

class AguasControl;

// What every inlet behaviour (FuenteTest1, FuenteTest3, FuenteCubetaB) holds
// alike: its wiring, the piece's outlets and cascades, the water it watches,
// and the helpers for cloning, opening outlets and counting. Arrays are
// indexed by side number: esf[1] is `esf1`, esfera[6] is `esfera6`.
class InletBase : public engine::Behaviour {
 public:
  // Wiring, written by the water control before the inlet is switched on.
  int origen = 1;
  std::array<bool, 7> esf{};
  bool activarFuente = true;
  int dirPlanoCentro = 0;

  // Template references and values.
  engine::Ref<engine::GameObject> Aguas;
  engine::Ref<AguasControl> agscr;
  std::array<engine::Ref<engine::GameObject>, 7> esfera;         // outlet spheres 1..4, 6
  std::array<engine::Ref<engine::GameObject>, 5> Cascada;        // side cascades
  std::array<engine::Ref<engine::GameObject>, 5> esferaCascada;  // their exit spheres
  std::array<engine::Ref<engine::GameObject>, 5> planoCas;       // cascade planes
  float espera = 0.5f;
  std::uint32_t mascaraObjeto = engine::layers::bit(engine::layers::kObjeto);
  float sphereRadius = 0.4f;
  std::array<engine::Template, 5> plantillaUnionK;  // plantillaUnion1 .. plantillaUnion4
  engine::Template plantillaUnionEsfera;

  // Run-time state.
  bool triggered = false;
  engine::Ref<engine::GameObject> otherObject;
  std::string nombreObjeto;
  std::string tagcolor;
  bool activar = true;
  bool ontrigger = false;
  int color = 0;
  std::string tagName;
  std::string tagReceived;
  std::string proceso;
  int numOrigen5 = 0;
  bool unionAguas5 = false;
  int contador = 0;
  bool checkCollision5 = false;
  engine::Vec3 vector2{0};
  std::array<bool, 7> esfActivada{};
  engine::Template plantillaUnion;
  engine::Ref<engine::GameObject> Agua1, Agua2;

  void awake() override;
  void onDisable() override;

  // Called by the water body after it set tagReceived (and the watched water).
  virtual void doReceivefromAguas() = 0;
  virtual void doExit() = 0;
  // Fills a dry piece from the water this inlet let in (the newer inlets).
  virtual void doProcessEnter() {}
  // The inlet's colour rule: whether water of this colour tag may enter.
  virtual bool colourTest(const std::string& /*tag*/) { return true; }
  // The centre inlet's junction, cloned once while two waters stand there
  // (an operation of the plain and coloured inlets).
  void doProcessUnionAguas5();

  // The water control switches the inlet's trigger volume on once the piece
  // is wired, so no trigger event reaches an unwired inlet.
  void wire();
  bool wired() const { return wired_; }

  // Watches a water object: its being switched off or destroyed empties the inlet.
  void watch(engine::GameObject* w);
  // Water on "Objeto" arrived: remember it (the centre inlet keeps the first
  // and counts a second) and its colour tag.
  void noteArrival(engine::GameObject* w);
  // Water of another colour at an already fed piece: the junction shows at
  // once when filling has finished, else 1.5 s later.
  void reactToOtherColour(const AguasControl& b);
  void unwatch();
  bool watchedWaterGone() const;
  // Water let in at this inlet: noted, then a dry piece fills from it; with
  // `answerOtherColour` a fed piece answers water of another colour.
  void takeWater(engine::GameObject* w, bool answerOtherColour);
  // Water left this inlet's volume: the centre inlet empties only when the
  // water it keeps goes.
  void loseWater(engine::GameObject* w);
  // Empties the inlet now.
  void leave();

  // Whether this inlet's fill raised numFuentes (only such a fill counts down).
  bool counted() const { return contado_; }

  // "color1".."color4" give 1..4, anything else 0.
  static int colourNumber(const std::string& tag);
  static std::string colourTag(int c) { return "color" + std::to_string(c); }

 protected:
  AguasControl* body() const { return agscr.get(); }
  bool isSource() const;
  // Clone by the cloning convention: world rotation, child keeping its world
  // pose, then the local position and (where given) local scale.
  engine::GameObject* cloneChild(const engine::Template& t, const engine::Vec3& localPos, const engine::Vec3& euler,
                                 std::optional<engine::Vec3> localScale = std::nullopt);
  void openOutlet(int k);
  void doCheckCollision5();
  // This inlet's water feeds the piece from now on: the body takes its side
  // and colour, the inlet is fed. Null (and nothing done) without a body.
  AguasControl* becomeSource();
  // The outlets open after `espera`, carrying this water's colour tag.
  void openOutletsLater();
  // The body handed over its water (tagReceived): takes its colour; false,
  // and the water is no longer watched, when the colour rule refuses it.
  bool acceptHandedWater();
  // Another colour's water at this side inlet of a fed piece: the junction of
  // the body's colour where the two waters meet, toward the side. Clones
  // nothing for the centre inlet.
  void placeJunction();
  // The body handed the centre inlet its water: with a second water already
  // there the junction shows, else any junction left over goes.
  void checkCentreJunction();
  // The second water at a fed centre inlet has gone: so has its junction.
  void dropCentreJunction();
  // Switches on the cascades of the open sides, tagged and coloured with this
  // water; `withOutlets` also switches on those sides' outlet spheres.
  void startCascades(bool withOutlets);
  // The source has gone: every open side's outlet, cascade and its exit
  // sphere off.
  void closeSides();
  // This inlet's water fed the piece and has gone: outlets and falls off,
  // and the body searches for another source at once.
  void handBackSource();
  // Frame step shared by all inlets: the centre recheck while two water
  // objects stand at the centre inlet that feeds the piece. Returns whether
  // fewer than two remain.
  bool centreRecheck();
  void countUp();
  void countDown();
  // Trigger events of a silenced or dying inlet are ignored.
  bool deaf() const;

 private:
  bool wired_ = false;
  bool watching_ = false;
  bool contado_ = false;
};

}  // namespace fontanal
