#pragma once
#include <cstdint>

#include "board/drag_base.h"
#include "core/geometry.h"
#include "core/piece_in_flight.h"
#include "core/shared/controlador_juego.h"
#include "core/shared/move_bloque.h"
#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/engine.h"

namespace fontanal {

// The play scene's drag controller: press on a movable piece (its handle on
// layer "bloque"), carry it over the board, let go over a cell or a piece,
// and it glides down and snaps onto the drop point. While carried the piece's
// water detection ("esferas" groups) is off; it comes back, with the drop
// sound, a few frames before the snap. A record of the board taken meanwhile
// (the snapshot before a solution) has the piece where it will land.
class MoveBloque : public DragBase, public shared::MoveBloque, public PieceInFlight {
 public:
  // Scene objects (and DragBase's).
  engine::Ref<engine::GameObject> planoGuia1;  // on a refused target

  // Settings (and DragBase's).
  float smoothSpeed = 10.5f;       // final glide, fraction of the way per second
  float smoothSpeed1 = 2.4f;       // following the pointer
  float minX = -20, minZ = -20;    // lower bounds of the pointer's hit point
  float minX2 = -20, minZ2 = -20;  // lower bounds of the target
  // Fractions of the initial drop height: water back on, then the snap.
  // factorDiferencia1 < factorDiferencia, both in (0, 1).
  float factorDiferencia = 0.1f;
  float factorDiferencia1 = 0.02f;
  std::uint32_t mascaraSuelo;   // an occupied level, when climbing a stack
  std::uint32_t mascaraSuelo1;  // a forbidden floor at the target level
  std::uint32_t mascaraBloque;  // an obstacle beside the carried piece

  // Per-carry state (and DragBase's).
  bool fijarPieza = false;
  bool inicioFijacion = true;
  float arriba = 0;
  bool checkSuelo1 = false;
  bool checkPieza = false;
  bool planoG = false;
  engine::Vec3 puntoFinal{0};
  float diferenciaInicial = 0;

  // ---- what the drags did, for the play layer (moves, undo, hints)
  // One record per snap: where the piece was lifted from and where it came to
  // rest (equal when it went back to its own place).
  struct Landing {
    engine::Ref<engine::GameObject> piece;
    engine::Vec3 from{0}, to{0};
    bool sentBack = false;  // the glide was started by sendBack(), not by the player
  };
  std::uint64_t landings = 0;  // snaps so far
  Landing lastLanding;
  std::uint64_t refusals = 0;  // presses on a piece that cannot be lifted
  engine::Ref<engine::GameObject> lastRefused;

  // Takes a resting piece back to `point` as a drop would: its water off, a
  // glide down from above its place, water on just before the snap. False
  // while another piece is carried or gliding, or when pieces are locked.
  bool sendBack(engine::GameObject* root, const engine::Vec3& point);

  MoveBloque();
  void awake() override;
  void update() override;
  void onDestroy() override;

  // The largest glide factor that still leaves one frame with water on before
  // the snap (see settle()).
  float maxGlideFactor() const;
  // A gliding piece lands on its drop point; a carried one where letting go
  // now would put it, on the last cell it was allowed onto.
  engine::GameObject* pieceInFlight(engine::Vec3& landing) const override;

  // The guide planes for this frame's target: a valid one moves `valid` there
  // and hides `refusedPlane`; a refused one shows `refusedPlane` there instead.
  static void showTarget(const engine::Ref<engine::GameObject>& valid,
                         const engine::Ref<engine::GameObject>& refusedPlane, const engine::Vec3& at, bool refused);
  // What a press picked: the ray's first hit, the handle of a movable piece
  // (a "bloque" object with a parent), and whether something stands on that
  // piece (the probe `distancia` above the handle against `mascara`; the
  // probe marker is moved there).
  struct Pick {
    engine::GameObject* hit = nullptr;
    engine::GameObject* handle = nullptr;
    bool blocked = false;
  };
  static Pick pick(engine::Engine& e, const engine::Ray& r, std::uint32_t rayMask, float distancia, float radius,
                   std::uint32_t mascara, const engine::Ref<engine::GameObject>& probeMarker);
  // Lets go of the grabbed handle: the refused-target plane hides, the handle
  // goes back on "bloque" and the drop point is set over the guide plane (or
  // over the piece's own place without one). False when nothing was held.
  static bool letGo(const engine::Ref<engine::GameObject>& handle, const engine::Ref<engine::GameObject>& guide,
                    const engine::Ref<engine::GameObject>& refusedPlane, engine::Vec3& dropPoint);
  // Switches the water-detection groups of a piece on or off.
  static void setWaterDetection(engine::GameObject* root, bool on);

 private:
  void grab();
  void release();
  void carry();
  void settle();
  // Ends a carry or glide whose piece has gone (board cleared, piece
  // destroyed or fixed meanwhile).
  void cancel();
  bool handleLost() const;
  // Where the ray through the finger crosses `height`.
  engine::Vec3 fingerAt(float height) const;
  // The carried piece's spot at `height`: under the finger, kept at the grab offset.
  engine::Vec3 underPointer(float height) const;
  engine::Camera* camera() const;

  engine::Vec3 grabOffset_{0};  // piece root minus the finger's point at its height, at the grab
  engine::Vec3 lastSpot_{0};    // the carry's last spot without the obstacle lift

  // A piece starts moving toward `dropPoint`: the guide plane shows under it
  // and the view stops turning.
  void beginMove(const engine::Vec3& dropPoint);
  void refuse(engine::GameObject* root);
  void shakeStep();

  bool soundPlayed_ = false;  // the drop sound of this landing has started
  engine::Vec3 liftedFrom_{0};
  bool sentBack_ = false;
  engine::Ref<engine::GameObject> shaking_;
  float shakeLeft_ = 0;
  bool ownsFlag_ = false;  // MoviendoBloque was set by this controller
};

}  // namespace fontanal
