#include "core/designer_codes.h"

namespace fontanal {

namespace {

// The texture steps shared by the fixed ControlPieza rule and the blocks:
// each set texture replaces the result, in material order.
std::string textureSteps(std::string code, const PieceFlags& f) {
    const bool plants = f.esTextura4;
    if (f.esTextura2) code = plants ? "4" : "2";
    if (f.esTextura3) code = plants ? "5" : "3";
    if (f.esTextura5) code = plants ? "7" : "6";
    if (f.esTextura6) code = plants ? "9" : "8";
    if (f.esTextura7) code = plants ? "D" : "C";
    return code;
}

}  // namespace

std::string designerCodeFor(NameFamily behaviour, const PieceFlags& f) {
    switch (behaviour) {
        case NameFamily::ControlPieza: {
            if (f.esPiezaFija) return textureSteps("Y", f);
            std::string code = "N";
            if (f.esTextura2) code = "A";
            if (f.esTextura3) code = "B";
            return code;
        }
        case NameFamily::ControlPiezaPfuente: {
            if (!f.esPiezaFija) return "N";
            std::string code = "Y";
            if (f.esTextura2) code = "2";
            if (f.esTextura3) code = "3";
            if (f.esTextura5) code = "6";
            if (f.esTextura6) code = "8";
            if (f.esTextura7) code = "C";
            return code;
        }
        case NameFamily::ControlFijo:
        case NameFamily::cambiaMascara:
        case NameFamily::ControlPiezaFuente:
            return textureSteps(f.esPiezaFija ? "Y" : "N", f);
        case NameFamily::ControlPiezaCubetaB:
            return f.esPiezaFija ? "Y" : "N";
        case NameFamily::ControlPiezaC:
            return f.esTextura4 ? "4" : f.esPiezaFija ? "Y" : "N";
        case NameFamily::NoConfiguration:
            return "N";
    }
    return "N";
}

}  // namespace fontanal
