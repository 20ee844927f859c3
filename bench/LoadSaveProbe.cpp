// One Load, or one Load and one Save, of the save file named on the command
// line, through the editor's core and the system file access: the runner
// counts the system calls that reach the file.
#include <cstdio>
#include <string>

#include "Editor.h"
#include "SystemFileAccess.h"

namespace {

class AnsweringDialogs : public Dialogs {
public:
    explicit AnsweringDialogs(std::string path) : path_(std::move(path)) {}

    int ShowMessage(const std::string& text, MessageButtons, const std::optional<std::string>&) override {
        if (text != path_) std::fprintf(stderr, "%s\n", text.c_str());
        return kAnswerOk;
    }
    std::optional<std::string> ChooseFile(const std::string&, const std::string&,
                                          const std::string&) override {
        return path_;
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s load|load-save SAVEFILE\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    AnsweringDialogs dialogs(argv[2]);
    Editor editor(dialogs, systemFileAccess());
    editor.Form_Load();
    editor.LoadBut_Click();
    if (editor.module().GameFile.empty()) return 1;
    if (mode == "load-save") editor.SaveBut_Click();
    return 0;
}
