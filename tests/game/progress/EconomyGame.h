// The economy's and the shop's game: the one headless harness on a wall clock that the test sets, starting
// at 9:00 on 5 March 2024.
#pragma once

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp::test {

class EconomyGame : public HeadlessGame {
public:
    EconomyGame() : HeadlessGame({.wallTime = CalendarTime{2024, 3, 5, 9, 0, 0}}) {}
};

}  // namespace wp::test
