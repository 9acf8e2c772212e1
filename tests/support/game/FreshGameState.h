// Puts the process-wide game state back as a fresh process has it before every test, so that no test depends
// on what ran before it in the same program: the run-time status with the remote values, the save record, the
// tuning record and the single components' `instance` fields. The game's test programs install it once, in
// their main.
#pragma once

#include <gtest/gtest.h>

namespace wp::test {

class FreshGameState : public ::testing::EmptyTestEventListener {
public:
    // What the listener does before each test; a test that plays several sessions in one process may call it
    // between them.
    static void Reset();

    void OnTestStart(const ::testing::TestInfo&) override { Reset(); }
};

}  // namespace wp::test
