#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"

namespace fontanal::labels {

// Sets the text of the label on `go`, if there is one.
void setText(const engine::Ref<engine::GameObject>& go, const std::string& text);
// The text of the label on `go`, empty when none.
std::string textOf(const engine::Ref<engine::GameObject>& go);
// "LEVEL n" for the current level, n counted within its part.
std::string levelTitle();

}  // namespace fontanal::labels
