#include "game/screens/GameCanvas.h"

namespace wp {

// The HUD's label and buttons arrive with the screens; the level needs nothing from it yet.
void GameCanvas::Init(CardManager& /*cardManager*/) {}

}  // namespace wp
