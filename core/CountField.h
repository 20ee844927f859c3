// The rules both windows apply to a row's count field: the row rule, which
// sets the field by the row's item, and the count check, which holds a count
// text to its limits when the field is left. The main window's inventory rows
// and the chest window's rows each call them on their own row state.
#pragma once

#include <string>

struct CountField {
    std::string text;
    bool enabled = false;
};

// The row rule: an empty slot shows "0" and an item without a count "1",
// both disabled; an item that takes a count shows countText, enabled.
CountField countFieldFor(int code, std::string countText);

// A count text that reads below the lowest count becomes that count's text;
// any other stays as it is.
std::string atLeastLowest(std::string countText);

// The count check: a count text that reads below the lowest count or above
// the top one becomes that limit's text; one within stays as typed (007 and
// 1.5 are not rewritten). Where it held the text, result tells screen
// readers so for the row captioned rowCaption; otherwise result is left as
// it was.
void checkCount(std::string& countText, const std::string& rowCaption, std::string& result);
