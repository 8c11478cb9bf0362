/*
 * Looks for a new source for a piece that lost its water. doBuscarOrigen clears the last result,
 * probes inlets 1 to 5 in order and hands over to the first with water. Derived bodies alter the
 * search through rules() and counts().
 */
#include "water/aguas_control.h"

#include "engine/collider.h"
#include "water/inlet_base.h"

namespace fontanal {

using namespace engine;

void AguasControl::start() { hayOrigen = 0; }

// Sides lie 8 units from the body: at x = 10, side 1 is probed at x = 2. Inlet 5 is probed at the
// body's own position.
Vec3 AguasControl::probePoint(int k) const {
  static constexpr float kOff = 8.0f;
  const Vec3 p = transform()->position();
  switch (k) {
    case 1:
      return p + Vec3(-kOff, 0, 0);
    case 2:
      return p + Vec3(0, 0, kOff);
    case 3:
      return p + Vec3(kOff, 0, 0);
    case 4:
      return p + Vec3(0, 0, -kOff);
    default:
      return p;
  }
}

void AguasControl::doBuscarOrigen() {
  hayOrigen = 0;
  encontrado = false;
  checkCollision = false;
  checkCollisionK.fill(false);
  const Rules r = rules();
  for (int k = 1; k <= 5 && !encontrado; ++k) {
    if (!origen[k]) continue;
    GameObject* inletObject = orig[k].get();
    // A silenced inlet (its piece is being carried) cannot take the piece over.
    if (!inletObject || !inletObject->activeInHierarchy() || inletObject->destroyRequested()) continue;
    for (Collider* c : engine().overlapSphere(probePoint(k), sphereRadius, mascaraObjeto)) {
      GameObject* w = c->gameObject();
      // Water on its way out (destroyed this frame) is no source.
      if (w->destroyRequested() || !counts(w->tag())) continue;
      checkCollision = true;
      // Only a tag with a colour number replaces the remembered water object and tag.
      if (InletBase::colourNumber(w->tag()) != 0) {
        otherObject = w;
        tag1 = w->tag();
      }
    }
    // checkCollision needs no reset per inlet, since the first hit ends the loop.
    checkCollisionK[k] = checkCollision;
    if (!checkCollision) continue;
    encontrado = true;
    if (auto* inlet = inletObject->getComponent<InletBase>()) {
      inlet->tagReceived = tag1;
      if (k == 5 || (k == 1 && r.handsWaterTo1)) inlet->watch(otherObject.get());
      inlet->doReceivefromAguas();
    }
  }
}

}  // namespace fontanal
