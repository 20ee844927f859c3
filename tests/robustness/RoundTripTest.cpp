// Load then Save over many random saves, and many random sessions of user
// actions. Most files live in a file system held in memory so that the counts
// can be large; a share goes through real files in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "MemoryFileAccess.h"
#include "RandomSession.h"
#include "SystemFileAccess.h"
#include "TestScale.h"

namespace {

// Where the files of one share of a round trip live.
struct FileStore {
    // Label used in failure messages and in the totals printed after each share.
    const char* name;
    FileAccess& files;
    std::string path;
    std::function<void(const Bytes&)> put;
    std::function<Bytes()> get;
    // Already passed through scaled, so a body runs at least one round however small the scale is.
    int count;
};

// Runs the body for a share in memory and a share on disk.
void forEachStore(int inMemory, int onDisk, const std::function<void(FileStore&)>& body) {
    // The two lambdas below hold references to this object and to the path, so the store is usable
    // only while this function runs. A body must not keep it or its functions for later.
    MemoryFileAccess memory;
    const std::string memoryPath = "/saves/Savedat0.dat";
    FileStore inMemoryStore{"in memory",
                            memory,
                            memoryPath,
                            [&](const Bytes& bytes) { memory.files[memoryPath] = bytes; },
                            [&] { return memory.files.at(memoryPath); },
                            scaled(inMemory)};
    // An ASSERT that fails inside the body returns from that lambda only, so the check below and
    // the whole disk share still run after a failure in memory.
    body(inMemoryStore);
    // The editor is a local of the body and is gone by now, so a file still counted here was left
    // open for good.
    EXPECT_EQ(memory.openFiles, 0) << "every Load and Save closes its file";

    TempDir dir;
    const std::string diskPath = dir.file("SAVEDAT0.DAT");
    FileStore onDiskStore{"on disk",
                          systemFileAccess(),
                          diskPath,
                          [&](const Bytes& bytes) { writeBytes(diskPath, bytes); },
                          [&] { return readBytes(diskPath); },
                          scaled(onDisk)};
    body(onDiskStore);
}

}  // namespace

// Each round puts a random save in the store, loads it, saves it with the question confirmed and
// compares the stored bytes with the original.
TEST(RoundTrip, LoadThenSaveWithoutEditsKeepsEveryByte) {
    const std::uint64_t seed = testSeed("RoundTrip.LoadThenSaveWithoutEditsKeepsEveryByte");
    // One generator feeds both shares, so the disk files depend on how many were drawn in memory.
    // A replay needs the same scale as well as the same seed.
    std::mt19937_64 random(seed);
    forEachStore(100'000, 3'000, [&](FileStore& store) {
        ScriptedDialogs dialogs;
        // One editor serves all rounds of a share, so anything left over from an earlier file
        // would show up as a changed byte in a later one.
        Editor editor(dialogs, store.files);
        editor.Form_Load();
        for (int n = 0; n < store.count; ++n) {
            const Bytes save = randomSave(random);
            store.put(save);
            dialogs.choose(store.path);
            editor.LoadBut_Click();
            // The answer is queued before the click because the question is asked during
            // SaveBut_Click.
            dialogs.messageAnswers.push_back(kAnswerOk);
            editor.SaveBut_Click();
            // Messages are not cleared between the two clicks, so a complaint from the load would
            // raise this count to two and fail here too.
            ASSERT_EQ(dialogs.messages.size(), 1u)
                << "only the Save question, file " << n << " " << store.name;
            dialogs.messages.clear();
            ASSERT_TRUE(sameBytes(store.get(), save))
                << "file " << n << " " << store.name << ", seed " << seed;
        }
        std::cout << "round trips without edits " << store.name << ": " << store.count << " files\n";
    });
}

// Each file gets its own session of actions on an editor shared by the whole share; play checks
// each Save itself, so the test only has to confirm that the first load was silent.
TEST(RoundTrip, RandomSessionsChangeOnlyTheEditedFieldsAndWriteWhatIsShown) {
    const std::uint64_t seed =
        testSeed("RoundTrip.RandomSessionsChangeOnlyTheEditedFieldsAndWriteWhatIsShown");
    std::mt19937_64 random(seed);
    forEachStore(10'000, 1'000, [&](FileStore& store) {
        ScriptedDialogs dialogs;
        Editor editor(dialogs, store.files);
        editor.Form_Load();
        long actions = 0;
        for (int n = 0; n < store.count; ++n) {
            const Bytes save = randomSave(random);
            store.put(save);
            // The session before this one leaves its messages behind, and they would be mistaken
            // for a failed load below.
            dialogs.messages.clear();
            dialogs.choose(store.path);
            editor.LoadBut_Click();
            // The text after the assertion is evaluated only when it fails, so messages[0] is read
            // only if there is one.
            ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
            RandomSession session(editor, dialogs, store.path, save, store.get);
            // Gives 1 to 40 actions: a remainder of 0 plays one and a remainder of 39 plays forty.
            const int length = 1 + static_cast<int>(random() % 40);
            actions += length;
            ASSERT_TRUE(session.play(random, length))
                << "session " << n << " " << store.name << ", seed " << seed;
        }
        std::cout << "random sessions " << store.name << ": " << store.count << " sessions, " << actions
                  << " actions\n";
    });
}
