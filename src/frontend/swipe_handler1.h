#pragma once
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace fontanal {

// Pages the strip of five level panels by touch (the mouse counts as the
// first touch on desktop) and by the Left / Right keys. While dragged the
// strip follows the finger one to one; a quick flick shows the next or
// previous panel; anything slower settles back.
class SwipeHandler1 : public engine::Behaviour {
 public:
  enum class FlickType { Inertia = 0, MoveOne = 1 };

  // The strip and the first two panels; only the strip's x changes. Their x
  // is the UI rect's anchored x when they have one, else the local x.
  engine::Ref<engine::GameObject> paneles, panel1, panel2;
  float distPaneles = 0.0f;
  engine::Vec3 posicionInicial{0};
  engine::Vec3 posicionFinal{0};
  bool hayClick = false;
  bool SW = false;
  float smoothSpeed = 8.0f;
  bool handleSwipes = true;
  bool handleFlicks = true;
  float requiredForceForFlick = 7.0f;
  float maxForce = 15.0f;
  FlickType flickType = FlickType::MoveOne;
  engine::Vec3 startpos{0}, endpos{0}, oldpos{0};
  engine::Vec3 finalPosition{0};
  float length = 0.0f;
  float startTime = 0.0f;
  int panel = 0;

  void awake() override;
  void update() override;

  void MoverIzquierda();  // next panel, at most 5
  void MoverDerecha();    // previous panel, at least 1

  // The current touch has travelled far enough to be a swipe, not a tap.
  bool gestoEnCurso() const { return toque_ && recorrido_ > umbralToque(); }
  engine::Vec3 posicionTira() const;

 private:
  void ponerTira(const engine::Vec3& p);
  float umbralToque() const;
  // Screen pixels per canvas unit of the strip's canvas (1 without one).
  float pixelesPorUnidad() const;
  void colocarEnVentana();

  bool toque_ = false;      // a touch is down (cleared when it ends)
  float recorrido_ = 0.0f;  // farthest the touch got from where it began, pixels
};

}  // namespace fontanal
