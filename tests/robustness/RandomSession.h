// Random save files, random sessions of user actions on the editing core, and
// the check every saved file must pass. The round-trip tests and the fuzz
// target of the loader share them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Editor.h"
#include "TestSupport.h"

// A valid save whose fields lean towards what the rules care about: mostly
// catalogue codes with some unknown ones, counts of 0, 1 and the edges,
// health inside and above the slider's range, both characters and Jill under
// many byte values. Every other byte is random.
Bytes randomSave(std::mt19937_64& random);

// The file after a Save: still a save file's length, unchanged outside the
// health byte, the chest pairs and the inventory pairs in use, and holding at
// each of those offsets exactly the value the editor shows.
::testing::AssertionResult savedAsShown(const Editor& editor, const Bytes& loaded, const Bytes& saved);

// Plays random user actions on an editor that has just loaded `path`, the way
// the windows send them: only enabled controls are used, a typed count is
// followed by the focus loss that leaving its field brings (or, in the chest,
// by Escape), and the chest window is opened, paged and closed. Saves are
// confirmed or cancelled, and the file is loaded again now and then. Every
// Save is checked with savedAsShown against the bytes of the first load.
class RandomSession {
public:
    RandomSession(Editor& editor, ScriptedDialogs& dialogs, std::string path, Bytes loaded,
                  std::function<Bytes()> readFile)
        : editor_(editor),
          dialogs_(dialogs),
          path_(std::move(path)),
          loaded_(std::move(loaded)),
          readFile_(std::move(readFile)) {}

    // Plays the actions and a final Save; a failure lists what was played.
    ::testing::AssertionResult play(std::mt19937_64& random, int actions);

private:
    ::testing::AssertionResult step(std::mt19937_64& random);
    ::testing::AssertionResult chestWindow(std::mt19937_64& random);
    ::testing::AssertionResult typeCount(std::mt19937_64& random);
    ::testing::AssertionResult save(bool confirm);
    ::testing::AssertionResult reload();

    Editor& editor_;
    ScriptedDialogs& dialogs_;
    std::string path_;
    Bytes loaded_;
    std::function<Bytes()> readFile_;
    std::vector<std::string> played_;
};
