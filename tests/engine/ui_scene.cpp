/*
 * Makes Recorder's four handlers known by name, so a slider can bind "valor".
 */
#include "ui_scene.h"

namespace uitest {

FONTANAL_OPERATIONS(Recorder, FONTANAL_OP(Recorder, Level), FONTANAL_OP(Recorder, botonMenuDown),
                    FONTANAL_OP(Recorder, valor), FONTANAL_OP(Recorder, doCajaFuera))

}  // namespace uitest
