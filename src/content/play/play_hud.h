#pragma once

namespace fontanal {
class ControladorJuego;
class HintGiver;
class MoveHistory;
class SaveLoadManager;
class UIManagerScript;
namespace engine {
class Engine;
}
}  // namespace fontanal

namespace fontanal::content {

// The play scene's screen: the heads-up display (menu, restart, sound,
// music, the two turn buttons, the solution button with its credit badge and
// bulb, the back button, the next button, the level title) and the boxes
// (level complete, rate, solution confirmation, no credits). Every control
// is bound by operation name and every reference is set on the three
// managers. Laid out on a canvas that fits a phone held upright as well as a
// tablet or a desktop window. With a move history (and a hint giver) it
// also holds the move count against par, Undo (and Hint), and the stars of
// the complete box.
void buildPlayHud(engine::Engine& e, ControladorJuego& cj, SaveLoadManager& slm, UIManagerScript& ui,
                  MoveHistory* history = nullptr, HintGiver* hints = nullptr);

}  // namespace fontanal::content
