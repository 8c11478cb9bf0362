/*
 * Puts process-wide state back in one call; `ventana` returns to 0, outside the 1 to 5 that
 * SwipeHandler1 moves within.
 */
#include "frontend/frontend_values.h"

#include "audio/audio_manager0.h"
#include "audio/audio_managerold.h"
#include "audio/new_audio_manager.h"
#include "core/shared_values.h"
#include "frontend/ui_manager_sel_script.h"

namespace fontanal {

void resetFrontendValues() {
  resetSharedValues();
  UIManagerSelScript::ventana = 0;
  AudioManager0::resetStatics();
  AudioManagerold::resetStatics();
  NewAudioManager::resetStatics();
}

}  // namespace fontanal
