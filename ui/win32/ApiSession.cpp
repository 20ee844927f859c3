/*
 * Pairs the start of COM with its shutdown and registers the common control classes.
 */
#include "ApiSession.h"

#include "WindowsApi.h"

ApiSession::ApiSession() {
    // A thread that already has COM in this mode also reports success, and needs its own
    // CoUninitialize.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&classes);
}

ApiSession::~ApiSession() {
    if (comStarted_) CoUninitialize();
}
