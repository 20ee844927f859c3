// Results that screen readers are told as they happen, with nothing new on
// screen: a Load, a Save written, Maximize, Undo, a count held to its
// limits.
//
// A pressed button keeps the focus, and a screen reader says nothing of
// what changed elsewhere. Each result is told as an alert (EVENT_SYSTEM_ALERT)
// on an accessible object of the window's own, with the role of an alert
// and the result as its name: NVDA and JAWS speak such an alert, and UI
// Automation's proxy of the window raises it as a system alert, which
// Narrator speaks. The object is reached with a positive object id of the
// window's own, one child for each result, so that a screen reader that
// reads a result later than it happened still reads that result, not the
// one after it.
//
// Telling costs one NotifyWinEvent, which the system drops when no one
// listens; oleacc.dll, which hands the object to a client, is loaded from
// the system folder the first time a client asks for the object.
#pragma once

#include <string>

#include "WindowsApi.h"

class AnnouncementObject;

class Announcement {
public:
    // The object id under which a window of the program serves its results.
    static constexpr LONG kObjectId = 0x5156;

    Announcement() = default;
    // The object lives on while a client holds it, but no longer answers
    // for the window.
    ~Announcement();
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

    // Tells screen readers the text, from the window given.
    void tell(HWND window, const std::string& text);
    // Answers WM_GETOBJECT for the results' object id: true, with the
    // answer, where the question is for it.
    bool answer(WPARAM flags, LPARAM objectId, LRESULT& result);

private:
    AnnouncementObject* object_ = nullptr;
};
