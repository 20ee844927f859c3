#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "CountText.h"

TEST(CountText, RendersDecimalDigitsOnly) {
    EXPECT_EQ(renderCount(0), "0");
    EXPECT_EQ(renderCount(7), "7");
    EXPECT_EQ(renderCount(127), "127");
    EXPECT_EQ(renderCount(255), "255");
}

TEST(CountText, ParsesLikeAGeneralNumberReading) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"15", 15},
        {"007", 7},
        {"1 2", 12},
        {" 1\t2\n3", 123},
        {"+5", 5},
        {"-5", -5},
        {"1.5", 1.5},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"+", 0},
        {"-", 0},
        {"abc", 0},
        {"5ab", 5},
        {"1e5", 1e5},
        {"1E2", 100},
        {"1d2", 100},
        {"1D-1", 0.1},
        {"1e", 1},
        {"1e+", 1},
        {"2e-", 2},
        {"e5", 0},
        {"&HF", 15},
        {"&hff", 255},
        {"&H", 0},
        {"&HG", 0},
        {"&O17", 15},
        {"&o8", 0},
        {"& H1", 1},
        {"&", 0},
        {"&X1", 0},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"--1", 0},
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0},
        {"0.000000000000000000000000000000001e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCount(c.text), c.value) << '"' << c.text << '"';
}

TEST(CountText, ReadsThePeriodAsDecimalPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // The names of the same locale on Linux and in the C runtime of Windows.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") &&
        !std::setlocale(LC_NUMERIC, "German_Germany.1252"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(parseCount("1.5"), 1.5);
    EXPECT_EQ(parseCount("1,5"), 1);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CountText, StoresRoundingHalfToEvenAndNeverWraps) {
    struct Case {
        double value;
        int stored;
    } cases[] = {
        {0, 0},          {0.5, 0},     {1.5, 2},   {2.5, 2},       {3.5, 4},   {1.4999, 1},
        {126.6, 127},    {254.5, 254}, {255, 255}, {255.5, 255},   {256, 255}, {1e5, 255},
        {INFINITY, 255}, {-0.4, 0},    {-1, 0},    {-INFINITY, 0}, {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(storeCount(c.value), c.stored) << c.value;
}
