// The results told to screen readers, heard as a screen reader hears them:
// a hook on the alert event (SetWinEventHook, out of context), and for each
// event the accessible object it names (AccessibleObjectFromEvent), read for
// its name and role.
#include <gtest/gtest.h>

// Before oleacc.h, which would declare windows.h's OpenFile.
#include "WindowsApi.h"
// clang-format off
#include <oleacc.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "WideText.h"
#include "WindowSaves.h"
#include "WindowTestSupport.h"

using namespace WindowSaves;

namespace {

// Runs a table of user actions, each on a freshly loaded Chris save, and compares the alerts
// raised with the texts expected, in order. A listener installs the hook; its callback turns each
// event into a record of window, name and role and appends it to the listener's own list, which it
// reaches through a file-wide pointer. Events arrive only while the thread pumps messages, so the
// test drains the listener once before the action and once after it.
struct Alert {
    HWND window = nullptr;
    std::wstring name;
    LONG role = 0;
};

// The hook's callback has no parameter for user data, so it finds the living listener's list here.
// Null while no listener lives; as there is one pointer, only one listener can hear at a time.
std::vector<Alert>* heardAlerts = nullptr;

// AccessibleObjectFromEvent, from oleacc.dll in the system folder: a test
// program, like the program, imports only the DLLs every Windows knows.
using ObjectFromEventCall = HRESULT(WINAPI*)(HWND, DWORD, DWORD, IAccessible**, VARIANT*);
ObjectFromEventCall objectFromEvent() {
    // Looked up on the first call and kept; the library is not freed, so the pointer stays valid.
    // Null if the lookup failed, which the test asserts against before any event is read.
    static const auto call = reinterpret_cast<ObjectFromEventCall>(reinterpret_cast<void*>(GetProcAddress(
        LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "AccessibleObjectFromEvent")));
    return call;
}

void CALLBACK onAlert(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (!heardAlerts) return;
    // Starts with a placeholder name and role 0, so an event whose object can't be fetched is
    // still counted and fails the comparison visibly.
    Alert alert{window, L"(no object)", 0};
    IAccessible* accessible = nullptr;
    VARIANT self;
    VariantInit(&self);
    // The call also fills self with the child id, which the name and role queries below need to
    // address the right element.
    if (SUCCEEDED(objectFromEvent()(window, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                    &accessible, &self)) &&
        accessible) {
        BSTR name = nullptr;
        // S_FALSE or a null string means the object has no name; both become a visible
        // placeholder. The string belongs to the caller, hence the SysFreeString after the copy.
        alert.name = accessible->get_accName(self, &name) == S_OK && name ? std::wstring(name) : L"(no name)";
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        // A role may also come back as a string; only the numeric form can be compared, so
        // anything else leaves 0.
        if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4) alert.role = role.lVal;
        accessible->Release();
    }
    heardAlerts->push_back(alert);
}

// Hears the alerts of this process while it lives.
class AlertListener {
public:
    AlertListener() {
        heardAlerts = &alerts_;
        // Out of context, the events are queued to the thread that set the hook and delivered by
        // its message loop. That needs no module handle; thread 0 covers every thread of this
        // process.
        hook_ = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, onAlert,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~AlertListener() {
        // Unhooked first, so that the callback is cut off before the list it writes to goes away.
        UnhookWinEvent(hook_);
        heardAlerts = nullptr;
    }
    AlertListener(const AlertListener&) = delete;
    AlertListener& operator=(const AlertListener&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    // What was heard since the last time.
    std::vector<Alert> take() {
        // Delivers the events still queued; without this the list would miss them.
        pumpMessages();
        return std::exchange(alerts_, {});
    }

private:
    std::vector<Alert> alerts_;
    HWINEVENTHOOK hook_ = nullptr;
};

// A Chris save loaded (inventorySave: saving number 12, Clips with 200 in
// row 4), the chest window not yet open.
struct AnnouncementCase {
    const char* name;
    // Acts, and gives the window that should tell the results.
    std::function<HWND(ChestWindow&)> act;
    // A function rather than a fixed list, because the Save text holds a path known only once the
    // scene exists.
    std::function<std::vector<std::wstring>(const ChestWindow&)> told;
};

std::vector<std::wstring> texts(std::initializer_list<const wchar_t*> list) {
    return {list.begin(), list.end()};
}

}  // namespace

TEST(Announcement, EachResultIsHeardAsAnAlertNamedByItsText) {
    const AnnouncementCase cases[] = {
        {"a Load of Chris's save",
         [](ChestWindow& scene) {
             scene.main.load(scene.file);
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Loaded Game of : Chris - Saving No. 12"}); }},
        {"a Load of Jill's save",
         [](ChestWindow& scene) {
             const SaveOnDisk jill(inventorySave(kJill), "Savedat1.dat");
             scene.main.load(jill);
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Loaded Game of : Jill - Saving No. 12"}); }},
        {"a Save that was written",
         [](ChestWindow& scene) {
             scene.main.save();
             return scene.main.window.handle();
         },
         [](const ChestWindow& scene) {
             return std::vector<std::wstring>{L"Saved " + toWide(scene.file.path())};
         }},
        {"a Save turned down at its question",
         [](ChestWindow& scene) {
             // Queued before the click, since the question is asked while the click is being
             // handled.
             scene.main.dialogs.messageAnswers.push_back(kAnswerCancel);
             click(scene.main.get("SaveBut"));
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({}); }},
        {"Maximize",
         [](ChestWindow& scene) {
             click(scene.main.get("MaxBut"));
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Maximize: health and counts at their top"}); }},
        {"Undo",
         [](ChestWindow& scene) {
             click(scene.main.get("UndoBut"));
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Undo: health, inventory and chest as loaded"}); }},
        {"a count held to its top as its field is left",
         [](ChestWindow& scene) {
             typeInto(scene.main.count(0), L"250");
             pressKey(VK_TAB);
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Item 1 count held to 127"}); }},
        {"a count held to its bottom as its field is left",
         [](ChestWindow& scene) {
             typeInto(scene.main.count(0), L"0");
             pressKey(VK_TAB);
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({L"Item 1 count held to 1"}); }},
        {"a count within its limits",
         [](ChestWindow& scene) {
             typeInto(scene.main.count(0), L"99");
             pressKey(VK_TAB);
             return scene.main.window.handle();
         },
         [](const ChestWindow&) { return texts({}); }},
        {"a count held, then Maximize, pressed while its field has the focus",
         [](ChestWindow& scene) {
             typeInto(scene.main.count(0), L"250");
             const HWND button = scene.main.get("MaxBut");
             // Sent straight to the window, the command leaves the focus in the field. The count
             // must therefore be held by the press itself, and told before Maximize: 250 becomes
             // 127, then Maximize runs.
             SendMessageW(scene.main.window.handle(), WM_COMMAND,
                          MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
             return scene.main.window.handle();
         },
         [](const ChestWindow&) {
             return texts({L"Item 1 count held to 127", L"Maximize: health and counts at their top"});
         }},
        {"a chest count held to its top as its field is left",
         [](ChestWindow& scene) {
             scene.open();
             typeInto(scene.count(0), L"300");
             pressKey(VK_TAB);
             return scene.chest->handle();
         },
         [](const ChestWindow&) { return texts({L"Item 1 count held to 127"}); }},
        {"a chest count held, then the page turned with a click",
         [](ChestWindow& scene) {
             scene.open();
             typeInto(scene.count(0), L"300");
             // The click takes the focus from the field, so 300 is held to 127 under the caption
             // Item 1, before the rows turn to items 9 to 16. The page turn raises no alert of its
             // own.
             click(scene.get("NextBut"));
             return scene.chest->handle();
         },
         [](const ChestWindow&) { return texts({L"Item 1 count held to 127"}); }},
    };
    for (const AnnouncementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestWindow scene(inventorySave(kChris));
        AlertListener listener;
        // Without a hook nothing is heard, and the cases that expect no alert would pass for the
        // wrong reason.
        ASSERT_TRUE(listener.hooked());
        ASSERT_TRUE(objectFromEvent());
        // Discards whatever came before the action, so that only its own results are counted.
        listener.take();

        const HWND teller = c.act(scene);
        const std::vector<Alert> heard = listener.take();
        const std::vector<std::wstring> expected = c.told(scene);
        std::string heardNames;
        for (const Alert& alert : heard) heardNames += " \"" + toUtf8(alert.name) + "\"";
        // Equal sizes make the indexing below valid. A mismatch ends the whole test, leaving later
        // cases unrun, so the message lists every name heard.
        ASSERT_EQ(heard.size(), expected.size()) << "alerts heard:" << heardNames;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            EXPECT_EQ(toUtf8(heard[k].name), toUtf8(expected[k]));
            EXPECT_EQ(heard[k].role, ROLE_SYSTEM_ALERT) << "role of \"" << toUtf8(heard[k].name) << "\"";
            // A chest result must come from the chest window and a main window result from the
            // main one; the text alone can't tell them apart, as both say Item 1.
            EXPECT_EQ(heard[k].window, teller)
                << "told from another window: \"" << toUtf8(heard[k].name) << "\"";
        }
    }
}
