// Reads arbitrary count texts. For every text the reading is a number, never
// NaN, and blanks put anywhere change nothing; it agrees with the C library's
// strtod wherever strtod reads the same grammar (decimal numbers with E as
// the exponent, and &H numbers as strtod's 0x); storing rounds to the nearest
// byte, a half to the even one; and the count checks of the main window and
// of the chest hold what they store to 1..127.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ChestPage.h"
#include "CountText.h"
#include "FuzzCheck.h"
#include "MemoryFileAccess.h"

namespace {

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept.push_back(c);
    return kept;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What strtod makes of the text, where its grammar is the count text's own;
// nothing where it is not (octal).
std::optional<double> strtodReading(std::string_view text) {
    const std::string s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        std::string hex = "0x";
        for (std::size_t n = 2; n < s.size() && std::isxdigit(static_cast<unsigned char>(s[n])); ++n)
            hex += s[n];
        return std::strtod(hex.c_str(), nullptr);
    }
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'O' || s[1] == 'o')) return std::nullopt;
    // strtod also reads "inf", "nan", "0x" and leading white space, which a
    // count text does not: such texts read 0 or stop before them.
    std::size_t start = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (start >= s.size() || !(isDigit(s[start]) || s[start] == '.')) return 0.0;
    std::string decimal;
    for (char c : s) {
        if (!(isDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == 'd' || c == 'D'))
            break;
        decimal += c == 'd' || c == 'D' ? 'e' : c;
    }
    return std::strtod(decimal.c_str(), nullptr);
}

bool agrees(double reading, double reference) {
    if (reading == reference) return true;
    // Below the smallest normal number the two may round differently; any
    // such count stores 0 either way.
    if (std::fabs(reference) < DBL_MIN) return std::fabs(reading) < DBL_MIN;
    // &H numbers of many digits are summed digit by digit and may differ in
    // the last bits.
    return std::fabs(reading - reference) <= 1e-12 * std::fabs(reference);
}

void checkStoring(double value) {
    const std::uint8_t stored = storeCount(value);
    if (std::isnan(value) || value <= 0)
        return check(stored == 0, "a count of 0 or less stored other than 0");
    if (value >= 255) return check(stored == 255, "a count of 255 or more stored other than 255");
    check(std::fabs(stored - value) <= 0.5, "storing did not round to the nearest byte");
    if (value - std::floor(value) == 0.5)
        check(stored % 2 == 0, "a half was not stored as the even neighbour");
}

struct CountFields {
    MemoryFileAccess files;
    ScriptedDialogs dialogs;
    Editor editor{dialogs, files};
    ChestPage chest{editor};

    CountFields() {
        editor.Form_Load();
        editor.setSlotItem(0, 2);  // a row whose count can be typed
        chest.Form_Load();
        chest.setRowItem(0, 2);
    }
};

bool heldTo1Through127(std::uint8_t stored) { return stored >= kLowestCount && stored <= kTopCount; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double reading = parseCount(text);
    check(!std::isnan(reading), "a text read as NaN");

    const std::size_t at = size == 0 ? 0 : data[0] % (size + 1);
    const std::string spaced = text.substr(0, at) + " \t\n" + text.substr(at);
    check(parseCount(spaced) == reading || (std::isnan(reading) && std::isnan(parseCount(spaced))),
          "blanks changed the reading");

    if (const auto reference = strtodReading(text))
        check(agrees(reading, *reference), "the reading " + std::to_string(reading) +
                                               " differs from strtod's " + std::to_string(*reference));
    checkStoring(reading);

    static CountFields fields;
    fields.editor.setCountText(0, text);
    fields.editor.Value1_LostFocus(0);
    const double checked = parseCount(fields.editor.row(0).countText);
    check(heldTo1Through127(storeCount(checked)), "the count check left a count outside 1..127");
    if (reading >= kLowestCount && reading <= kTopCount)
        check(fields.editor.row(0).countText == text, "the count check changed a count within 1..127");

    fields.chest.setCountText(0, text);
    fields.chest.ValueCheck(0);
    check(heldTo1Through127(fields.editor.module().ChestValue[1]),
          "the chest count check stored outside 1..127");
    return 0;
}
