// Not a test by itself: shows the main window with a Jill save loaded, for
// screen_reader_test.py to read through the accessibility bus. The chest
// window is opened from there, with the Items in chest button. The program
// ends when its standard input is closed.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "EditorFont.h"
#include "SaveFileLayout.h"
#include "UiTestSupport.h"

namespace {

// What screen_reader_test.py expects the rows to show; every other row
// shows Empty.
Bytes readerSave() {
    Bytes save = makeSave(1, 70);
    save[SaveFileLayout::kSaveNumberOffset] = 14;
    setInventorySlot(save, 0, 1, 1);    // Knife
    setInventorySlot(save, 1, 2, 15);   // Baretta
    setInventorySlot(save, 2, 11, 45);  // Clips for Baretta
    setChestSlot(save, 1, 48, 1);       // Lighter
    setChestSlot(save, 2, 3, 7);        // Pumpgun
    setChestSlot(save, 10, 47, 2);      // Ink Ribbons
    setChestSlot(save, 48, 68, 1);      // Green Herb
    return save;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    useEditorFont();

    const SaveOnDisk save(readerSave());
    MainWindow main;
    main.window.show();
    main.load(save);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QApplication::closeAllWindows();
            QApplication::quit();
        }
    });
    std::puts("shown");
    std::fflush(stdout);
    return application.exec();
}
