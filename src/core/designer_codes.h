#pragma once
#include <array>
#include <string>

#include "core/piece_names.h"

namespace fontanal {

// The level designer picks a piece's code rule by the configuration behaviour
// the piece carries, the first of this list it has, not by its name family.
inline constexpr std::array<NameFamily, 7> kDesignerBehaviourOrder{
    NameFamily::ControlPieza,        NameFamily::ControlPiezaPfuente, NameFamily::ControlFijo,
    NameFamily::ControlPiezaCubetaB, NameFamily::cambiaMascara,       NameFamily::ControlPiezaFuente,
    NameFamily::ControlPiezaC,
};

// The code the level designer writes for a piece whose chosen behaviour is
// `behaviour` (NoConfiguration for a piece that carries none) with `flags`:
// the board saver's code (boardCodeFor), except that ControlFijo,
// cambiaMascara and ControlPiezaFuente record their textures even when not
// fixed.
std::string designerCodeFor(NameFamily behaviour, const PieceFlags& flags);

}  // namespace fontanal
