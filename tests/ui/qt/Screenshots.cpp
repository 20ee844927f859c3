// Draws the main window with a loaded save and the chest window over it into
// PNG files: screenshots OUTPUT-FOLDER [NAME-SUFFIX]. Run by
// scripts/screenshots under Xvfb, at normal size and scaled.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "EditorFont.h"
#include "Form2.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"

namespace {

Bytes exampleSave() {
    Bytes save = makeSave(1, 70);
    save[SaveFileLayout::kSaveNumberOffset] = 14;
    // Each pair is an item and its count. The loop below reads one pair for every inventory slot,
    // so the table needs at least kInventorySlots rows.
    const int inventory[][2] = {{2, 15}, {11, 45}, {65, 1}, {68, 1}, {47, 3}, {48, 1}, {55, 1}, {0, 0}};
    for (int slot = 0; slot < SaveFileLayout::kInventorySlots; ++slot)
        setInventorySlot(save, slot, static_cast<quint8>(inventory[slot][0]),
                         static_cast<quint8>(inventory[slot][1]));
    // Chest slots count from 1, unlike inventory slots, hence chest[slot - 1]: slot 1 gets {3, 7},
    // and slot 5 gets {0, 0}, a gap between filled slots.
    const int chest[][2] = {{3, 7}, {12, 20}, {67, 1}, {69, 1}, {0, 0}, {42, 1}, {47, 2}, {90, 4}};
    for (int slot = 1; slot <= 8; ++slot)
        setChestSlot(save, slot, static_cast<quint8>(chest[slot - 1][0]),
                     static_cast<quint8>(chest[slot - 1][1]));
    return save;
}

// Waits for exposure, then gives pending drawing 200 ms. The grab renders the widget itself, so
// another window over it does not appear in the picture.
bool writePicture(QWidget& window, const QString& path) {
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QTest::qWait(200);
    const bool written = window.grab().save(path);
    std::printf("%s %s\n", written ? "wrote" : "could not write", qPrintable(path));
    return written;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    useEditorFont();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fputs("usage: ui_screenshots OUTPUT-FOLDER [NAME-SUFFIX]\n", stderr);
        return 2;
    }
    const QDir output(arguments[1]);
    const QString suffix = arguments.value(2);

    const SaveOnDisk save(exampleSave());
    MainWindow main;
    main.window.show();
    main.load(save);
    bool written =
        writePicture(main.window, output.filePath(QStringLiteral("main-window%1.png").arg(suffix)));

    // Declared after main, so the chest window is destroyed before the main window that created
    // it.
    const std::unique_ptr<Form2> chest = main.window.createChestWindow();
    chest->show();
    // The call stands left of && so that the chest picture is attempted even when the main one
    // failed; either failure gives exit code 1.
    written =
        writePicture(*chest, output.filePath(QStringLiteral("chest-window%1.png").arg(suffix))) && written;
    chest->close();
    return written ? 0 : 1;
}
