/*
 * Cuts a filter at each bar, then pairs the parts.
 */
#include "Dialogs.h"

std::vector<FileType> fileTypesOf(const std::string& filter) {
    // Starts with one empty part, so back() is valid from the first character.
    std::vector<std::string> parts(1);
    for (char character : filter) {
        if (character == '|')
            parts.emplace_back();
        else
            parts.back() += character;
    }
    std::vector<FileType> types;
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) types.push_back({parts[k], parts[k + 1]});
    return types;
}
