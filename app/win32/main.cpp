// Starts the editor on Windows: creates the main window and runs the message
// loop until the window closes. Like the Linux edition it reads no command
// line, no environment and no registry key of its own.
#include "ApiSession.h"
#include "Form1.h"
#include "MessageLoop.h"
#include "SystemFileAccess.h"
#include "Win32Dialogs.h"
#include "WindowsApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Whatever the system loads for the program later on comes from the
    // system's own folder, never from the folder the program was started in.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    const ApiSession session;
    Win32Dialogs dialogs;
    Form1 window(dialogs, systemFileAccess());
    dialogs.setOwner(window.handle());
    window.show();
    drawFirstFrame(window.handle());
    window.afterFirstFrame();
    return runMessageLoop(window.handle());
}
