#include "SteamFiles.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "WineDrives.h"

namespace {

// The "key" "value" pairs of one of Steam's text files (libraryfolders.vdf,
// appmanifest_N.acf), at any depth: quoted strings with backslash escapes,
// and braces around sections.
std::vector<std::pair<std::string, std::string>> steamTextPairs(std::string_view text) {
    std::vector<std::optional<std::string>> tokens;  // no value for a brace
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{' || text[at] == '}') {
            tokens.emplace_back();
        } else if (text[at] == '"') {
            std::string token;
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size()) ++at;
                token += text[at];
            }
            tokens.emplace_back(std::move(token));
        }
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
        if (tokens[k] && tokens[k + 1]) {
            pairs.emplace_back(*tokens[k], *tokens[k + 1]);
            ++k;
        }
    return pairs;
}

// Steam names a game's folder below steamapps/common by its manifest's
// installdir: one folder's name, never a path.
bool isPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<std::string> steamLibrariesListed(std::string_view text) {
    std::vector<std::string> libraries;
    for (const auto& [key, value] : steamTextPairs(text)) {
        // The list names each library by a "path" inside its own section; an
        // older one gave the path as the library's value.
        const bool numbered =
            !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        if ((asciiLowered(key) == "path" || numbered) && value.starts_with('/')) libraries.push_back(value);
    }
    return libraries;
}

SteamManifest readSteamManifest(std::string_view text) {
    SteamManifest manifest;
    for (const auto& [key, value] : steamTextPairs(text)) {
        if (asciiLowered(key) == "name" && manifest.name.empty()) manifest.name = shownName(value);
        if (asciiLowered(key) == "installdir" && isPlainFolderName(value))
            manifest.installFolders.push_back(value);
    }
    return manifest;
}

void readSteamShortcuts(std::string_view bytes, std::map<std::string, std::string>& names) {
    std::size_t at = 0;
    const auto text = [&]() -> std::optional<std::string> {
        const auto end = bytes.find('\0', at);
        if (end == std::string_view::npos) return std::nullopt;
        std::string read(bytes.substr(at, end - at));
        at = end + 1;
        return read;
    };
    // Reads one map's entries up to its end mark; false where the file is
    // cut short, nests deeper than Steam's own (a list of games, each with a
    // list of tags), or holds a kind of entry not known here.
    constexpr int kDeepest = 8;
    const std::function<bool(int)> map = [&](int depth) -> bool {
        if (depth > kDeepest) return false;
        std::optional<std::uint32_t> appId;
        std::string appName;
        while (at < bytes.size()) {
            const auto kind = static_cast<unsigned char>(bytes[at++]);
            if (kind == 0x08) {
                if (appId && !shownName(appName).empty()) names[std::to_string(*appId)] = shownName(appName);
                return true;
            }
            const auto key = text();
            if (!key) return false;
            if (kind == 0x00) {
                if (!map(depth + 1)) return false;
            } else if (kind == 0x01) {
                const auto value = text();
                if (!value) return false;
                if (asciiLowered(*key) == "appname") appName = *value;
            } else if (kind == 0x02) {
                if (at + 4 > bytes.size()) return false;
                std::uint32_t value = 0;
                for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
                at += 4;
                if (asciiLowered(*key) == "appid") appId = value;
            } else if (kind == 0x03 || kind == 0x04 || kind == 0x06) {
                at += 4;  // a number, a pointer or a colour
            } else if (kind == 0x07) {
                at += 8;
            } else {
                return false;
            }
        }
        return false;
    };
    map(0);
}
