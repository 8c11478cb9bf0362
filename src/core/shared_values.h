#pragma once
#include "core/shared/controlador_juego.h"
#include "core/shared/move_bloque.h"
#include "core/shared/move_history.h"
#include "core/shared/save_load_manager.h"
#include "core/shared/swipe_handler2.h"
#include "core/shared/ui_manager_script.h"
#include "core/shared/ui_manager_script_design.h"
#include "core/shared/ui_manager_sel_script.h"
#include "core/shared/ui_manager_sel_script0.h"

namespace fontanal {

// Puts every process-wide shared value back to its value at process start
// (tests call it between cases).
void resetSharedValues();

}  // namespace fontanal
