// Faults injected at every step of a Load and of a Save: a failed Load keeps
// what the editor shows and says why; a failed Save says why, reports no
// success and leaves every byte of the file as it was, or, where that cannot
// be made sure, says that the file may be partly written.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Messages.h"
#include "SystemFileAccess.h"

using namespace SaveFileLayout;

namespace {

struct StepCase {
    FileStep step;
    int occurrence;
    bool forGood = false;  // every later call of the step fails as well
};

// Load: length by path, open, the one read of all its fields, close.
const StepCase kLoadSteps[] = {
    {FileStep::Open, 1},
    {FileStep::Read, 1},
    {FileStep::Close, 1},
};

// Save: open, length of the open file, the one read of what it checks and
// would put back, the health byte and the pairs written, flush, close. A
// device that fails every write from the first on has changed nothing, which
// the Save reads back to tell.
const StepCase kSaveSteps[] = {
    {FileStep::Open, 1},  {FileStep::Length, 1}, {FileStep::Read, 1},        {FileStep::Write, 1},
    {FileStep::Write, 2}, {FileStep::Flush, 1},  {FileStep::Write, 1, true},
};

// Faults after which the earlier bytes cannot be put back for sure: a device
// that fails every write or flush from then on, once the health is written,
// and a close that fails once everything was written.
const StepCase kSaveStepsNotPutBack[] = {
    {FileStep::Write, 2, true},
    {FileStep::Flush, 1, true},
    {FileStep::Close, 1},
};

std::string describe(const StepCase& c) {
    return std::string(stepName(c.step)) + " #" + std::to_string(c.occurrence) + (c.forGood ? " on" : "");
}

Bytes editedSave() {
    Bytes save = makeSave(1, 50);
    setInventorySlot(save, 0, 2, 10);
    setChestSlot(save, 1, 12, 3);
    return save;
}

// An editor whose file access fails at one step, once armed.
struct FaultyEditor {
    explicit FaultyEditor(const StepCase& c)
        : files(systemFileAccess(), c.step, c.occurrence, c.forGood), editor(dialogs, files) {
        editor.Form_Load();
    }

    // Loads a file with the fault not yet armed; its steps are not counted.
    std::string loadUnarmed(const std::string& name, const Bytes& save) {
        const std::string path = dir.file(name);
        writeBytes(path, save);
        files.armed = false;
        dialogs.choose(path);
        editor.LoadBut_Click();
        files.armed = true;
        return path;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    FaultyFileAccess files;
    Editor editor;
};

}  // namespace

TEST(FaultInjection, AFailedLoadKeepsTheEditorAsItWas) {
    for (const auto& c : kLoadSteps) {
        SCOPED_TRACE(describe(c));
        FaultyEditor faulty(c);
        auto& [dir, dialogs, files, editor] = faulty;
        const std::string first = faulty.loadUnarmed("first.dat", makeSave(0, 20));

        const std::string second = dir.file("second.dat");
        writeBytes(second, editedSave());
        const auto module = editor.module();
        const auto form = editor.form();
        dialogs.choose(second);
        editor.LoadBut_Click();
        ASSERT_TRUE(files.fired());
        EXPECT_EQ(editor.module(), module);
        EXPECT_EQ(editor.form(), form);
        EXPECT_EQ(editor.module().GameFile, first);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Could not read " + second + ": injected fault");
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
    }
}

TEST(FaultInjection, AFailedSaveSaysSoAndLeavesEveryByteAsItWas) {
    for (const auto& c : kSaveSteps) {
        SCOPED_TRACE(describe(c));
        FaultyEditor faulty(c);
        auto& [dir, dialogs, files, editor] = faulty;
        const Bytes stored = editedSave();
        const std::string path = faulty.loadUnarmed("SAVEDAT0.DAT", stored);
        editor.MaxBut_Click();

        dialogs.messages.clear();
        editor.SaveBut_Click();
        ASSERT_TRUE(files.fired()) << "the Save makes this call";
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text, "Could not save " + path + ": injected fault");
        EXPECT_TRUE(sameBytes(readBytes(path), stored)) << "the file holds what it held before";
    }
}

TEST(FaultInjection, ASaveThatCannotPutTheFileBackSaysItMayBePartlyWritten) {
    for (const auto& c : kSaveStepsNotPutBack) {
        SCOPED_TRACE(describe(c));
        FaultyEditor faulty(c);
        auto& [dir, dialogs, files, editor] = faulty;
        const std::string path = faulty.loadUnarmed("SAVEDAT0.DAT", editedSave());
        editor.MaxBut_Click();

        dialogs.messages.clear();
        editor.SaveBut_Click();
        ASSERT_TRUE(files.fired());
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].text,
                  "Could not save " + path + ": injected fault; the file may be partly written");
        EXPECT_EQ(readBytes(path).size(), kFileSize);
    }
}
