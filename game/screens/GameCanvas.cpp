/*
 * Passes the level's set-up on to the parts that are set; only the hint button is handed the card
 * manager.
 */
#include "game/screens/GameCanvas.h"

#include "game/levels/HintButton.h"
#include "game/levels/SkipButton.h"
#include "game/screens/LevelText.h"

namespace wp {

void GameCanvas::Init(CardManager& cardManager) {
    if (levelText)
        levelText->Init();
    if (skipButton)
        skipButton->Init();
    if (hintButton)
        hintButton->Init(cardManager);
}

}  // namespace wp
