// Loads arbitrary bytes as a save file. Anything but 2690 bytes that begin
// with the signature must be turned away with the message, leaving the editor
// as it was. A save must load and come back byte for byte from a Save, also
// after Maximize and Undo; then a short random session of user actions,
// seeded from the bytes themselves, must keep every rule the round-trip tests
// check.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "MemoryFileAccess.h"
#include "RandomSession.h"

using namespace SaveFileLayout;

namespace {

std::uint64_t fingerprint(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t n = 0; n < size; ++n) hash = (hash ^ data[n]) * 1099511628211u;
    return hash;
}

void saveAndCompare(Editor& editor, ScriptedDialogs& dialogs, MemoryFileAccess& files,
                    const std::string& path, const Bytes& input, const char* after) {
    dialogs.messages.clear();
    dialogs.messageAnswers.assign(1, kAnswerOk);
    editor.SaveBut_Click();
    check(dialogs.messages.size() == 1, std::string("a Save ") + after + " said more than its question");
    check(files.files[path] == input, std::string("a Save ") + after + " changed the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFileAccess files;
    ScriptedDialogs dialogs;
    Editor editor(dialogs, files);
    editor.Form_Load();
    const std::string path = "/fuzz/Savedat0.dat";
    const Bytes input(data, data + size);
    files.files[path] = input;

    const Module1 moduleBefore = editor.module();
    Form1State formBefore = editor.form();
    dialogs.choose(path);
    editor.LoadBut_Click();
    check(files.openFiles == 0, "a Load left its file open");
    const bool isSave = size == kFileSize && hasSignature({data[0], data[1], data[2], data[3]});
    if (!isSave) {
        check(dialogs.messages.size() == 1 &&
                  dialogs.messages[0].text == "That not seemed like a Resident Evil Savegame !",
              "a file that is no save was not turned away with the message");
        // Only a signature that was read is kept, in FileMagic.
        if (size == kFileSize) formBefore.FileMagic = decodeSignature({data[0], data[1], data[2], data[3]});
        check(editor.module() == moduleBefore && editor.form() == formBefore,
              "a turned-away file changed the editor");
        check(files.files[path] == input, "a Load changed the file");
        return 0;
    }
    check(dialogs.messages.empty(), "a save was not loaded");
    saveAndCompare(editor, dialogs, files, path, input, "right after the Load");
    editor.MaxBut_Click();
    editor.UndoBut_Click();
    saveAndCompare(editor, dialogs, files, path, input, "after Maximize and Undo");

    std::mt19937_64 random(fingerprint(data, size));
    RandomSession session(editor, dialogs, path, input, [&] { return files.files[path]; });
    const auto outcome = session.play(random, 12);
    check(static_cast<bool>(outcome), outcome.message());
    check(files.openFiles == 0, "a Save left its file open");
    return 0;
}
