// The main of the game's test programs: GoogleTest with the game's process-wide state made fresh before
// every test.
#include <gtest/gtest.h>

#include "tests/support/game/FreshGameState.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new wp::test::FreshGameState);
    return RUN_ALL_TESTS();
}
