/*
 * Slides a strip of panels sideways. Keys and flicks change `ventana`, MoverIzquierda and
 * MoverDerecha turn it into the target `posicionFinal`, and the end of update eases the strip
 * there while `SW` is set and `hayClick` clear; a dragging finger writes the strip's position
 * directly instead. awake measures `distPaneles` before placing the strip, since the targets are
 * multiples of it.
 */
#include "frontend/swipe_handler1.h"

#include <algorithm>

#include "core/shared/ui_manager_sel_script0.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "frontend/ui_manager_sel_script.h"

namespace fontanal {

using engine::Vec3;

namespace {
// A UiRect's anchored position wins over the transform's, which UI layout ignores; ponerTira makes
// the same choice, so reads and writes agree.
Vec3 posicionDe(const engine::GameObject* go) {
  if (!go) return Vec3(0);
  if (auto* r = go->getComponent<engine::ui::UiRect>()) return Vec3(r->anchoredPosition.x, r->anchoredPosition.y, 0);
  return go->transform()->localPosition();
}
}  // namespace

Vec3 SwipeHandler1::posicionTira() const { return posicionDe(paneles.get()); }

void SwipeHandler1::ponerTira(const Vec3& p) {
  engine::GameObject* go = paneles.get();
  if (!go) return;
  if (auto* r = go->getComponent<engine::ui::UiRect>())
    r->anchoredPosition = engine::Vec2(p.x, p.y);
  else
    go->transform()->setLocalPosition(p);
}

// Uses the nearest canvas at or above the strip; the floor keeps the drag's division away from
// zero.
float SwipeHandler1::pixelesPorUnidad() const {
  const engine::Engine& e = engine();
  for (const engine::Transform* t = paneles ? paneles->transform() : nullptr; t; t = t->parent())
    if (const auto* c = t->gameObject()->getComponent<engine::ui::Canvas>())
      return std::max(1e-3f, c->scaleFor(e.screenWidth(), e.screenHeight()));
  return 1.0f;
}

float SwipeHandler1::umbralToque() const {
  const engine::Engine& e = engine();
  // A shorter side of 1080 gives 21.6 pixels; one of 480 would give 9.6, so 12 applies.
  return std::max(12.0f, 0.02f * static_cast<float>(std::min(e.screenWidth(), e.screenHeight())));
}

void SwipeHandler1::colocarEnVentana() {
  const Vec3 p = posicionTira();
  // With panels 800 apart, window 3 puts the strip at x -1600.
  posicionFinal = Vec3(-static_cast<float>(UIManagerSelScript::ventana - 1) * distPaneles, p.y, p.z);
}

void SwipeHandler1::awake() {
  distPaneles = posicionDe(panel2.get()).x - posicionDe(panel1.get()).x;
  panel = engine().prefs().getInt("panelP" + std::to_string(shared::UIManagerSelScript0::parte), 0);
  if (panel >= 1 && panel <= 5) {
    UIManagerSelScript::ventana = panel;
  } else if (panel == 0) {
    panel = 1;
    UIManagerSelScript::ventana = 1;
  }
  colocarEnVentana();
  ponerTira(posicionFinal);
}

void SwipeHandler1::update() {
  engine::Engine& e = engine();
  const engine::Input& in = e.input();
  const float dt = e.time().deltaTime;
  const auto now = static_cast<float>(e.time().time);

  if (!toque_ && (in.keyDown(engine::Key::Right) || in.keyDown(engine::Key::Left))) {
    // Must come before the move, which takes the target's y and z from it.
    posicionInicial = posicionTira();
    if (in.keyDown(engine::Key::Right))
      MoverIzquierda();
    else
      MoverDerecha();
    SW = true;
    hayClick = false;
  }

  if (in.touchCount() > 0) {
    const engine::Touch& t = in.touch(0);
    const Vec3 pos(t.position.x, 0, t.position.y);
    switch (t.phase) {
      case engine::TouchPhase::Began:
        startTime = now;
        finalPosition = Vec3(0);
        length = 0;
        // Clearing `SW` and setting `hayClick` stops any easing, so the strip halts under the
        // finger.
        SW = false;
        startpos = oldpos = pos;
        posicionInicial = posicionTira();
        hayClick = true;
        toque_ = true;
        recorrido_ = 0;
        break;
      case engine::TouchPhase::Moved:
        SW = true;
        recorrido_ = std::max(recorrido_, glm::length(pos - startpos));
        if (handleSwipes && pos.x != oldpos.x) {
          // The strip stays under the finger: its x moves as far across the
          // screen as the finger did, pixels turned into canvas units.
          Vec3 p = posicionTira();
          p.x += (pos.x - oldpos.x) / pixelesPorUnidad();
          ponerTira(p);
        }
        oldpos = pos;
        break;
      case engine::TouchPhase::Canceled:
        toque_ = false;
        SW = false;
        break;
      case engine::TouchPhase::Stationary:
        // A finger at rest just before release therefore skips the flick branch below.
        SW = false;
        break;
      case engine::TouchPhase::Ended:
        toque_ = false;
        if (SW && handleFlicks) {
          hayClick = false;
          endpos = pos;
          finalPosition = endpos - startpos;
          const float m = glm::length(finalPosition);
          // The sign comes from x alone, the size from the whole path: 200 pixels leftward at dt
          // 0.02 give -1.4, and over 0.2 seconds a force of -7 before clamping.
          length = (endpos.x < startpos.x ? -1.0f : 1.0f) * m * dt * 0.35f;
          const float elapsed = now - startTime;
          float force = elapsed > 0 ? length / elapsed : (length < 0 ? -maxForce : maxForce);
          force = std::clamp(force, -maxForce, maxForce);
          // A weaker flick keeps the old target, and with `hayClick` cleared the strip eases back
          // to it.
          if (std::abs(force) > requiredForceForFlick && flickType == FlickType::MoveOne) {
            if (length < 0)
              MoverIzquierda();
            else
              MoverDerecha();
          }
        }
        break;
    }
  }

  if (SW && !hayClick) {
    // Capped at 1 so that a long frame lands on the target instead of overshooting.
    const float k = std::clamp(smoothSpeed * dt, 0.0f, 1.0f);
    ponerTira(posicionTira() + (posicionFinal - posicionTira()) * k);
  }
}

void SwipeHandler1::MoverIzquierda() {
  // At window 5 the target stays the same, so a further flick returns the strip there.
  UIManagerSelScript::ventana = std::min(5, UIManagerSelScript::ventana + 1);
  posicionFinal =
      Vec3(-static_cast<float>(UIManagerSelScript::ventana - 1) * distPaneles, posicionInicial.y, posicionInicial.z);
}

void SwipeHandler1::MoverDerecha() {
  UIManagerSelScript::ventana = std::max(1, UIManagerSelScript::ventana - 1);
  posicionFinal =
      Vec3(-static_cast<float>(UIManagerSelScript::ventana - 1) * distPaneles, posicionInicial.y, posicionInicial.z);
}

}  // namespace fontanal
