#pragma once
#include "core/piece_names.h"

namespace fontanal {

// What the board builder and saver see of a piece's configuration behaviour.
// Each configuration behaviour (ControlPieza, ControlPiezaC, the pools', ...)
// derives from engine::Behaviour and from this, on the piece's root object.
// The builder sets flags and colour between the clone's creation and start
// steps; the saver reads the flags back to write the piece's code.
class PieceConfiguration {
 public:
  virtual ~PieceConfiguration() = default;

  // The name family whose codes this behaviour takes.
  virtual NameFamily family() const = 0;
  virtual PieceFlags flags() const = 0;
  // Behaviours without some of the flags ignore those.
  virtual void setFlags(const PieceFlags& flags) = 0;
  // The water colour 1..4 of a coloured piece; behaviours without one ignore it.
  virtual void setColor(int /*color*/) {}
};

}  // namespace fontanal
