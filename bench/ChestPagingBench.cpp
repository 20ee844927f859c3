// Opening the chest window over a loaded save, and turning its pages, each
// drawn to the screen, under Qt Test's benchmark macros.
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <fstream>

#include "Form1.h"
#include "Form2.h"
#include "SaveFileLayout.h"
#include "SystemFileAccess.h"

namespace {

// Answers at once with OK and a preset path, so no dialog waits for a user while the benchmark
// runs.
class AnsweringDialogs : public Dialogs {
public:
    std::string path;
    int ShowMessage(const std::string&, MessageButtons, const std::optional<std::string>&) override {
        return kAnswerOk;
    }
    std::optional<std::string> ChooseFile(const std::string&, const std::string&,
                                          const std::string&) override {
        return path;
    }
};

// A Jill save whose chest is full of countable items.
void writeSave(const std::string& path) {
    std::array<char, SaveFileLayout::kFileSize> bytes{};
    std::copy(SaveFileLayout::kSignatureBytes.begin(), SaveFileLayout::kSignatureBytes.end(), bytes.begin());
    bytes[SaveFileLayout::kCharacterOffset] = 1;
    for (int slot = 1; slot <= SaveFileLayout::kChestSlots; ++slot) {
        // Cycles through item values 2 to 18, never 0: slot 1 gets 3, slot 16 gets 18 and slot 17
        // gets 2.
        bytes[SaveFileLayout::chestItemOffset(slot)] = static_cast<char>(2 + slot % 17);
        bytes[SaveFileLayout::chestValueOffset(slot)] = static_cast<char>(slot);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

}  // namespace

// BenchmarkRunner finds the results by this class's name and the names of its benchmark slots, so
// renaming any of them must be matched there.
class ChestPagingBench : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        dialogs.path = dir.filePath(QStringLiteral("SAVEDAT0.DAT")).toStdString();
        writeSave(dialogs.path);
        window = std::make_unique<Form1>(dialogs, systemFileAccess());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->LoadBut_Click();
        // Confirms that the load took effect; a failure here stops Qt Test from running the
        // benchmarks.
        QVERIFY(window->editor().form().chestButEnabled);
    }

    // Each iteration covers the window's whole life, from creation to destruction at the end of
    // the block; repaint draws immediately instead of queuing a paint event.
    void openChestWindow() {
        QBENCHMARK {
            const auto chest = window->createChestWindow();
            chest->show();
            chest->repaint();
            chest->reject();
        }
    }

    // The window is created and exposed before timing starts, so only the turns count. One
    // iteration is ten turns, hence the runner's division by 10.
    void turnPage() {
        const auto chest = window->createChestWindow();
        chest->show();
        QVERIFY(QTest::qWaitForWindowExposed(chest.get()));
        // Forward through all six pages and back again: ten page turns.
        QBENCHMARK {
            for (int turn = 0; turn < 5; ++turn) {
                chest->NextBut_Click();
                chest->repaint();
            }
            for (int turn = 0; turn < 5; ++turn) {
                chest->PrevBut_Click();
                chest->repaint();
            }
        }
        QCOMPARE(chest->page().PageBase, 1);
        chest->reject();
    }

private:
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    // Declared after dialogs, which it is built on, so that it is destroyed first.
    std::unique_ptr<Form1> window;
};

QTEST_MAIN(ChestPagingBench)
#include "ChestPagingBench.moc"
