// The two questions the editor puts to the user: a message box and the
// file-open dialog. The windows implement them; tests script them.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class MessageButtons { Ok, OkCancel };

// The answers as the editor compares them: Cancel is 2.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

// A carriage return (13) breaks a message text into lines.
inline constexpr char kLineBreak = '\r';

// One entry of a file dialog's filter: the text shown, and the pattern of
// the names listed, in which "?" stands for any one character.
struct FileType {
    std::string display;
    std::string pattern;

    bool operator==(const FileType&) const = default;
};

// The entries of a filter of "display text|pattern" pairs joined by "|"; a
// display text without its pattern is left out.
std::vector<FileType> fileTypesOf(const std::string& filter);

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Without a title the message shows the application title.
    virtual int ShowMessage(const std::string& text, MessageButtons buttons,
                            const std::optional<std::string>& title) = 0;
    // The filter is "display text|pattern" pairs joined by "|". Returns the
    // full path of the chosen file as UTF-8, or nothing when cancelled. The
    // editor always gives an empty initial name, and the dialogs open with
    // an empty name field.
    virtual std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                                  const std::string& initialName) = 0;
};
