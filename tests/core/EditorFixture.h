// An editor started as the program starts it, on real files in a temporary
// folder, with scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include "Editor.h"
#include "SystemFileAccess.h"
#include "TestSupport.h"

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() : editor(dialogs, files) { editor.Form_Load(); }

    // Writes the bytes to a file and loads it through the Load button.
    std::string load(const Bytes& save, const std::string& name = "SAVEDAT0.DAT") {
        const std::string path = dir.file(name);
        writeBytes(path, save);
        loadPath(path);
        return path;
    }

    void loadPath(const std::string& path) {
        dialogs.choose(path);
        editor.LoadBut_Click();
    }

    void save() {
        dialogs.messageAnswers.push_back(kAnswerOk);
        editor.SaveBut_Click();
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    FileAccess& files = systemFileAccess();
    Editor editor;
};
