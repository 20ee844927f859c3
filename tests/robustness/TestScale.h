// The seed and the scale of the randomised tests, taken from the environment
// so that a failure can be replayed and a slow build can run fewer cases.
#pragma once

#include <cstdint>

// QUORVANE_TEST_SEED if it is set, else a fixed seed; printed either way.
std::uint64_t testSeed(const char* testName);

// The count scaled by QUORVANE_TEST_SCALE, a percentage (100 unless set),
// and never below one.
int scaled(int count);
