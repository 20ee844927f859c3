/*
 * Works out what a count field shows from the item code and the typed text, keeping no state
 * between calls.
 */
#include "CountField.h"

#include "CountText.h"
#include "ItemCatalogue.h"
#include "Messages.h"

CountField countFieldFor(int code, std::string countText) {
    // Tested before TakesCount, so an empty slot shows "0" whatever that answers for its code.
    if (code == kEmptyItem) return {"0", false};
    if (TakesCount(code)) return {std::move(countText), true};
    return {"1", false};
}

std::string atLeastLowest(std::string countText) {
    if (parseCount(countText) < kLowestCount) return renderCount(kLowestCount);
    return countText;
}

void checkCount(std::string& countText, const std::string& rowCaption, std::string& result) {
    // Compared unrounded: 0.9 is raised to 1 and 127.4 held to 127.
    const double read = parseCount(countText);
    if (read < kLowestCount) {
        countText = renderCount(kLowestCount);
        result = Messages::countHeld(rowCaption, kLowestCount);
    } else if (read > kTopCount) {
        countText = renderCount(kTopCount);
        result = Messages::countHeld(rowCaption, kTopCount);
    }
}
