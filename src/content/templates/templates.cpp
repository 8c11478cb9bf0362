/*
 * Registers water visuals, water controls and pieces with one engine, since the controls refer to
 * visuals by template name.
 */
#include "content/templates/templates.h"

#include "content/templates/template_kit.h"
#include "engine/engine.h"

namespace fontanal::content {

void registerTemplates(engine::Engine& e) {
  kit::registerWaterVisuals(e);
  kit::registerWaterControls(e);
  kit::registerPieceTemplates(e);
}

}  // namespace fontanal::content
