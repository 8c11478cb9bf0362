#include "core/designer_codes.h"

namespace fontanal {

std::string designerCodeFor(NameFamily behaviour, const PieceFlags& f) {
  switch (behaviour) {
    // These record their textures even when not fixed; every other rule
    // is the board saver's.
    case NameFamily::ControlFijo:
    case NameFamily::cambiaMascara:
    case NameFamily::ControlPiezaFuente:
      return texturedCode(f.esPiezaFija ? "Y" : "N", f);
    default:
      return boardCodeFor(behaviour, f);
  }
}

}  // namespace fontanal
