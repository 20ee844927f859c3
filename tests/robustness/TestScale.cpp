/*
 * Both functions read their environment variable at each call and fall back to a default when it
 * is unset or empty.
 */
#include "TestScale.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr std::uint64_t kDefaultSeed = 20261222;

}  // namespace

std::uint64_t testSeed(const char* testName) {
    const char* given = std::getenv("QUORVANE_TEST_SEED");
    // Text that does not start with a number makes stoull throw, which fails the test rather than
    // running another seed.
    const std::uint64_t seed = given && *given ? std::stoull(given) : kDefaultSeed;
    std::cout << testName << ": seed " << seed << " (replay with QUORVANE_TEST_SEED=" << seed << ")\n";
    return seed;
}

int scaled(int count) {
    const char* given = std::getenv("QUORVANE_TEST_SCALE");
    const long percent = given && *given ? std::strtol(given, nullptr, 10) : 100;
    // The division rounds down: 3000 at 10 percent gives 300, while 1 at 50 percent gives 0 and is
    // raised to 1.
    return static_cast<int>(std::max(1L, count * percent / 100));
}
