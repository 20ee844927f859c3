/*
 * Converts between the text of a count field, a double and a count byte. parseCount strips blanks
 * and passes the rest to parseWholeNumber after "&H" or "&O", otherwise to parseDecimal;
 * storeCount then narrows a double to a byte. Parsing reports no error: reading stops where the
 * text no longer fits, so callers only get a number to test.
 */
#include "CountText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 exceeds either base in use, so the one test d >= base ends the loop for other characters
    // and oversized digits alike.
    return 99;
}

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept.push_back(c);
    return kept;
}

// Summing in a double keeps a long digit string from wrapping. In base 16 "7F" goes 7, then 7 * 16
// + 15 = 127; in base 8 "18" stops at the 8 and gives 1.
double parseWholeNumber(std::string_view digits, int base) {
    double value = 0;
    for (char c : digits) {
        const int d = digitValue(c);
        if (d >= base) break;
        value = value * base + d;
    }
    return value;
}

// The decimal magnitude of a number given as integer digits, fraction digits
// and exponent; used only to tell overflow from underflow.
long long magnitude(std::string_view whole, std::string_view fraction, long long exponent) {
    // Counts places from the decimal point to the leading nonzero digit: "0012" with exponent 3
    // gives 4 - 2 + 3 = 5.
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos)
        return static_cast<long long>(whole.size() - firstWhole) + exponent;
    const auto firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return std::numeric_limits<long long>::min();
    return exponent - static_cast<long long>(firstFraction);
}

double parseDecimal(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    const std::size_t wholeStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::string_view whole = s.substr(wholeStart, i - wholeStart);

    std::string_view fraction;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fraction = s.substr(fractionStart, i - fractionStart);
    }
    if (whole.empty() && fraction.empty()) return 0;

    std::string exponentDigits;
    bool exponentNegative = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // j looks ahead so that an E without digits adds no exponent: "5E+" reads 5.
        std::size_t j = i + 1;
        bool sign = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) sign = s[j++] == '-';
        const std::size_t digitsStart = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > digitsStart) {
            exponentNegative = sign;
            exponentDigits.assign(s.substr(digitsStart, j - digitsStart));
        }
    }

    // from_chars takes neither a leading plus nor a D exponent, so the parts are rebuilt: ".5D2"
    // becomes "0.5e2".
    std::string canonical(whole.empty() ? "0" : whole);
    if (!fraction.empty()) canonical.append(".").append(fraction);
    if (!exponentDigits.empty()) canonical.append(exponentNegative ? "e-" : "e").append(exponentDigits);

    double value = 0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    (void)end;
    // Too large and too small give the same error, so the size decides: 1e999 has magnitude 1000
    // and gives infinity, 1e-999 has -998 and gives 0.
    if (error == std::errc::result_out_of_range) {
        // A longer exponent than any double holds: its digits decide alone.
        long long exponent = 0;
        for (char c : exponentDigits) exponent = exponent > 100000 ? exponent : exponent * 10 + (c - '0');
        if (exponentNegative) exponent = -exponent;
        value = magnitude(whole, fraction, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

std::string renderCount(std::uint8_t count) { return std::to_string(count); }

double parseCount(std::string_view text) {
    const std::string s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return parseWholeNumber(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o') return parseWholeNumber(std::string_view(s).substr(2), 8);
    }
    return parseDecimal(s);
}

std::uint8_t storeCount(double value) {
    // NaN would slip past both range tests, and casting it or an out-of-range double to a byte is
    // undefined.
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= 255) return 255;
    // Ties go to the even neighbour, as the default rounding mode does.
    return static_cast<std::uint8_t>(std::nearbyint(value));
}
