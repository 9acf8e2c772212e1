// The main of the engine layer's test programs: GoogleTest as it comes; the engine layer keeps no
// process-wide state (each engine owns its clock, log and random generator).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
