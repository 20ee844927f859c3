// How a fuzz target reports a broken rule: it names the rule and aborts, so
// that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void check(bool holds, const std::string& rule) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", rule.c_str());
    std::abort();
}
