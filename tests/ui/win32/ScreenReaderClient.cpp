// Reads the real program's windows as a Windows screen reader does, from a
// process of its own: every control of the main window (before and after a
// save is loaded) and of the chest window through AccessibleObjectFromWindow
// and IAccessible (name, role, value, state), and through UI Automation
// (IUIAutomation::ElementFromHandle: name and control type). Prints what it
// read, control by control, and checks it against what the controls are
// called on Linux too: each button by its caption, the Health slider with
// the health as its value, each row's item list as "Item N" with the item it
// shows, each count field as "Item N count" with its count.
//
// It also listens as a screen reader does for the results the program tells
// (SetWinEventHook on EVENT_SYSTEM_ALERT, out of context, and
// AccessibleObjectFromEvent for the object each alert names): a Load, Maximize,
// Undo, a Save that was written and a count held to its limits in both
// windows must each be heard as an alert named by its text; and the Save
// question's box must be a dialog whose text a reader reads from its static
// text.
//
// Where the system cannot serve a call, the client says so by the call's
// name and goes on: the names that the program gives through
// IAccPropServices are required only where the system keeps them, which the
// client finds out on a window of its own first. It fails if it read
// nothing, and whenever a control that the system can tell is told wrong.
//   screen_reader_client PROGRAM
#include <windows.h>
// Before the interfaces, so that their identifiers are defined here.
#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The start of UI Automation's client interfaces, as far as used here, in
// the order of their methods (the MinGW headers of Debian 12 have none).
struct IUIAutomationElement : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst(int, IUnknown*, IUIAutomationElement**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(int, IUnknown*, IUnknown**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(int, IUnknown*, IUnknown*,
                                                          IUIAutomationElement**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(int, IUnknown*, IUnknown*, IUnknown**) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(IUnknown*, IUIAutomationElement**) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
};
struct IUIAutomation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements(IUIAutomationElement*, IUIAutomationElement*,
                                                      BOOL*) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY*, SAFEARRAY*, BOOL*) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement**) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND, IUIAutomationElement**) = 0;
};
// CLSID_CUIAutomation and IID_IUIAutomation.
constexpr GUID kAutomationClass = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr GUID kAutomationInterface = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
// UIA_ControlTypePropertyId and UIA_NamePropertyId.
constexpr int kControlTypeProperty = 30003;
constexpr int kNameProperty = 30005;
using CONTROLTYPEID = int;

namespace {

int failures = 0;
std::vector<std::wstring> notServed;

void failWith(const std::wstring& message) {
    std::wprintf(L"FAIL: %ls\n", message.c_str());
    ++failures;
}

void notServedBy(const std::wstring& call) {
    for (const auto& known : notServed)
        if (known == call) return;
    notServed.push_back(call);
    std::wprintf(L"NOT SERVED: %ls\n", call.c_str());
}

std::wstring hex(HRESULT result) {
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// The save the program loads: Chris, health 70, saving number 3, Baretta (15) and Knife in
// the first two rows, Pumpgun (7) in the chest's second slot.
constexpr int kHealth = 70;
constexpr int kSaveNumber = 3;
std::wstring writeSave() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"SAVEDAT0.DAT";
    std::string save(2690, '\0');
    for (std::size_t offset = 0; offset < save.size(); ++offset)
        save[offset] = static_cast<char>((offset ^ (offset >> 8)) & 0xFF);
    const unsigned char signature[] = {0x53, 0x43, 0x13, 0x01};
    for (int k = 0; k < 4; ++k) save[k] = static_cast<char>(signature[k]);
    save[542] = kHealth;
    save[552] = kSaveNumber;
    save[555] = 0;
    for (int slot = 1; slot <= 48; ++slot) save[706 + 2 * slot] = save[707 + 2 * slot] = 0;
    for (int row = 0; row < 8; ++row) save[804 + 2 * row] = save[805 + 2 * row] = 0;
    save[804] = 2, save[805] = 15;         // Baretta
    save[806] = 1, save[807] = 1;          // Knife
    save[706 + 4] = 3, save[707 + 4] = 7;  // Pumpgun in slot 2
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(save.data(), 1, save.size(), file);
        std::fclose(file);
    }
    return path;
}

// Waits as a screen reader's thread does, handling its messages meanwhile:
// the events of an out-of-context hook come as messages.
void pumpFor(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(until - now) <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    }
}

HWND waitForWindow(const wchar_t* title, HANDLE process) {
    for (int tries = 0; tries < 300; ++tries) {
        if (HWND window = FindWindowW(nullptr, title); window && IsWindowVisible(window)) return window;
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return nullptr;
        pumpFor(100);
    }
    return nullptr;
}

bool waitUntilGone(HWND window) {
    for (int tries = 0; tries < 300 && IsWindow(window) && IsWindowVisible(window); ++tries) pumpFor(100);
    return !IsWindow(window) || !IsWindowVisible(window);
}

std::wstring textOf(HWND window) {
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[128] = L"";
    GetClassNameW(window, name, 128);
    return name;
}

HWND childWithText(HWND parent, const std::wstring& text) {
    struct Search {
        std::wstring text;
        HWND found = nullptr;
    } search{text};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (textOf(child) == s->text && classOf(child) == L"Button") {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring roleText(LONG role) {
    wchar_t text[64] = L"";
    GetRoleTextW(static_cast<DWORD>(role), text, 64);
    return text;
}

// UI Automation's control type of a button (UIA_ButtonControlTypeId).
constexpr CONTROLTYPEID kButtonControlType = 50000;

// What one control tells.
struct Heard {
    HWND window;
    std::wstring className;
    std::optional<std::wstring> name, value;
    HRESULT nameResult = E_FAIL;
    LONG role = 0;
    LONG state = 0;
    std::optional<std::wstring> automationName;
    CONTROLTYPEID controlType = 0;
};

std::optional<std::wstring> fromBstr(HRESULT result, BSTR text) {
    if (result != S_OK || !text) {
        if (text) SysFreeString(text);
        return std::nullopt;
    }
    std::wstring copy(text, SysStringLen(text));
    SysFreeString(text);
    return copy;
}

Heard hear(HWND control, IUIAutomation* automation) {
    Heard heard;
    heard.window = control;
    heard.className = classOf(control);
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                                     IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || !accessible) {
        notServedBy(L"AccessibleObjectFromWindow (" + hex(found) + L")");
    } else {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        heard.nameResult = accessible->get_accName(self, &text);
        heard.name = fromBstr(heard.nameResult, text);
        text = nullptr;
        heard.value = fromBstr(accessible->get_accValue(self, &text), text);
        VARIANT result;
        VariantInit(&result);
        if (accessible->get_accRole(self, &result) == S_OK && result.vt == VT_I4) heard.role = result.lVal;
        VariantClear(&result);
        if (accessible->get_accState(self, &result) == S_OK && result.vt == VT_I4) heard.state = result.lVal;
        VariantClear(&result);
        accessible->Release();
    }
    if (automation) {
        IUIAutomationElement* element = nullptr;
        const HRESULT made = automation->ElementFromHandle(control, &element);
        if (FAILED(made) || !element) {
            notServedBy(L"IUIAutomation::ElementFromHandle (" + hex(made) + L")");
        } else {
            VARIANT value;
            VariantInit(&value);
            const HRESULT named = element->GetCurrentPropertyValue(kNameProperty, &value);
            if (FAILED(named))
                notServedBy(L"IUIAutomationElement::GetCurrentPropertyValue(UIA_NamePropertyId) (" +
                            hex(named) + L")");
            else if (value.vt == VT_BSTR && value.bstrVal)
                heard.automationName = std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
            VariantClear(&value);
            const HRESULT typed = element->GetCurrentPropertyValue(kControlTypeProperty, &value);
            if (FAILED(typed))
                notServedBy(L"IUIAutomationElement::GetCurrentPropertyValue(UIA_ControlTypePropertyId) (" +
                            hex(typed) + L")");
            else if (value.vt == VT_I4)
                heard.controlType = value.lVal;
            VariantClear(&value);
            element->Release();
        }
    }
    return heard;
}

std::wstring show(const std::optional<std::wstring>& text) { return text ? L"\"" + *text + L"\"" : L"-"; }

std::vector<Heard> walk(const wchar_t* what, HWND window, IUIAutomation* automation) {
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    std::wprintf(L"== %ls: \"%ls\", %zu controls\n", what, textOf(window).c_str(), controls.size());
    std::vector<Heard> all;
    for (HWND control : controls) {
        const Heard heard = hear(control, automation);
        std::wprintf(
            L"  %-18ls name %-22ls role %-14ls value %-20ls state 0x%05lx | UIA name %-22ls type %ld\n",
            heard.className.c_str(), show(heard.name).c_str(), roleText(heard.role).c_str(),
            show(heard.value).c_str(), static_cast<unsigned long>(heard.state),
            show(heard.automationName).c_str(), static_cast<long>(heard.controlType));
        all.push_back(heard);
    }
    return all;
}

// Whether the system keeps a name given through IAccPropServices, tried on
// a window of the client's own.
bool systemKeepsAnnotations() {
    IAccPropServices* services = nullptr;
    HRESULT made = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&services));
    if (FAILED(made) || !services) {
        notServedBy(L"CoCreateInstance(CLSID_AccPropServices) (" + hex(made) + L")");
        return false;
    }
    HWND probe = CreateWindowExW(0, L"Edit", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const HRESULT given = services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                   PROPID_ACC_NAME, L"probe");
    bool kept = false;
    if (FAILED(given)) {
        notServedBy(L"IAccPropServices::SetHwndPropStr (" + hex(given) +
                    L"): names the program gives its "
                    L"lists, count fields and slider are not kept");
    } else {
        IAccessible* accessible = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(probe, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                 reinterpret_cast<void**>(&accessible)))) {
            VARIANT self;
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR text = nullptr;
            kept = fromBstr(accessible->get_accName(self, &text), text) == std::wstring(L"probe");
            accessible->Release();
        }
        if (!kept)
            notServedBy(L"a name given with IAccPropServices::SetHwndPropStr, read back with get_accName");
        services->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_NAME, 1);
    }
    DestroyWindow(probe);
    services->Release();
    return kept;
}

// What the system's own accessible object tells of a control of the given
// class that the client makes itself, set up as the program's are: the
// role, and the value once the control shows "12". Where it tells less, the
// system cannot serve that reading for the program's controls either.
struct Served {
    bool role = false, value = false;
};
std::map<std::wstring, Served> served;

void probe(const std::wstring& className, DWORD style, LONG role) {
    HWND owner =
        CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND control = CreateWindowExW(0, className.c_str(), L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 150, 100,
                                   owner, nullptr, nullptr, nullptr);
    if (className == L"ComboBox") {
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"12"));
        SendMessageW(control, CB_SETCURSEL, 0, 0);
    } else if (className == L"msctls_trackbar32") {
        SendMessageW(control, TBM_SETRANGEMAX, TRUE, 100);
        SendMessageW(control, TBM_SETPOS, TRUE, 12);
    } else {
        SetWindowTextW(control, L"12");
    }
    const Heard heard = hear(control, nullptr);
    Served& result = served[className];
    result.role = heard.role == role;
    result.value = heard.value == std::wstring(L"12");
    if (!result.role)
        notServedBy(L"the role of a " + className + L" (IAccessible::get_accRole gives " +
                    roleText(heard.role) + L")");
    if (!result.value && className != L"Button")
        notServedBy(L"the value of a " + className + L" (IAccessible::get_accValue gives " +
                    show(heard.value) + L")");
    DestroyWindow(owner);
}

const Heard* byText(const std::vector<Heard>& heard, const std::wstring& className,
                    const std::wstring& text) {
    for (const Heard& h : heard)
        if (h.className == className && textOf(h.window) == text) return &h;
    return nullptr;
}

// A control read as unavailable exactly where the window cannot use it.
void checkAvailability(const Heard& control, const std::wstring& what, bool unavailable) {
    if (((control.state & STATE_SYSTEM_UNAVAILABLE) != 0) != unavailable)
        failWith(what + (unavailable ? L" is not read as unavailable" : L" is read as unavailable") +
                 L" (state " + hex(control.state) + L")");
}

// Each button read by its caption, as a push button, and as unavailable
// where it is one of those given.
int checkButtons(const std::vector<Heard>& heard, const std::vector<std::wstring>& captions,
                 const std::set<std::wstring>& unavailable = {}) {
    int told = 0;
    for (const std::wstring& caption : captions) {
        const Heard* button = byText(heard, L"Button", caption);
        if (!button) {
            failWith(L"no button captioned \"" + caption + L"\"");
            continue;
        }
        if (button->name != caption)
            failWith(L"button \"" + caption + L"\" read as " + show(button->name) + L" (get_accName " +
                     hex(button->nameResult) + L")");
        else if (served[L"Button"].role && button->role != ROLE_SYSTEM_PUSHBUTTON)
            failWith(L"button \"" + caption + L"\" read with the role " + roleText(button->role));
        else
            ++told;
        checkAvailability(*button, L"button \"" + caption + L"\"", unavailable.count(caption) > 0);
        if (button->automationName && *button->automationName != caption)
            failWith(L"button \"" + caption + L"\" named " + show(button->automationName) +
                     L" by UI Automation");
        if (button->automationName && button->controlType != kButtonControlType)
            failWith(L"button \"" + caption + L"\" of control type " + std::to_wstring(button->controlType));
    }
    return told;
}

// The rows' lists and count fields, in their order in the window, and the
// slider: named as on Linux where the system keeps the program's names. The
// lists of the rows given are unavailable, and every count field but those
// of the rows given.
void checkRows(const std::vector<Heard>& heard, int firstSlot, const std::map<int, std::wstring>& items,
               const std::set<int>& unavailableLists, const std::set<int>& countsInUse, bool namesKept) {
    std::vector<const Heard*> lists, fields;
    for (const Heard& h : heard) {
        if (h.className == L"ComboBox") lists.push_back(&h);
        if (h.className == L"Edit" && GetParent(h.window) != nullptr &&
            classOf(GetParent(h.window)) != L"ComboBox")
            fields.push_back(&h);
    }
    if (lists.size() != 8 || fields.size() != 8) {
        failWith(L"not eight item lists and eight count fields: " + std::to_wstring(lists.size()) + L" and " +
                 std::to_wstring(fields.size()));
        return;
    }
    for (int k = 0; k < 8; ++k) {
        const std::wstring caption = L"Item " + std::to_wstring(firstSlot + k);
        const auto item = items.find(firstSlot + k);
        const std::wstring shown = item == items.end() ? L"Empty" : item->second;
        if (served[L"ComboBox"].role && lists[k]->role != ROLE_SYSTEM_COMBOBOX)
            failWith(caption + L"'s list read with the role " + roleText(lists[k]->role));
        // The item shown: the list's value, or its name where the system
        // names a list by what it shows.
        if (served[L"ComboBox"].value ? lists[k]->value != shown : lists[k]->name != shown && !namesKept)
            failWith(caption + L"'s list reads " + show(lists[k]->value) + L", named " +
                     show(lists[k]->name) + L", not \"" + shown + L"\"");
        checkAvailability(*lists[k], caption + L"'s list", unavailableLists.count(firstSlot + k) > 0);
        checkAvailability(*fields[k], caption + L"'s count field", countsInUse.count(firstSlot + k) == 0);
        if (served[L"Edit"].role && fields[k]->role != ROLE_SYSTEM_TEXT)
            failWith(caption + L"'s count field read with the role " + roleText(fields[k]->role));
        if (!namesKept) continue;
        if (lists[k]->name != caption) failWith(caption + L"'s list is named " + show(lists[k]->name));
        if (fields[k]->name != caption + L" count")
            failWith(caption + L"'s count field is named " + show(fields[k]->name));
    }
}

void checkSlider(const std::vector<Heard>& heard, bool namesKept) {
    for (const Heard& h : heard) {
        if (h.className != L"msctls_trackbar32") continue;
        if (served[L"msctls_trackbar32"].role && h.role != ROLE_SYSTEM_SLIDER)
            failWith(L"the slider is read with the role " + roleText(h.role));
        if (served[L"msctls_trackbar32"].value && h.value != std::to_wstring(kHealth))
            failWith(L"the slider reads " + show(h.value) + L", not the health " + std::to_wstring(kHealth));
        if (namesKept && h.name != std::wstring(L"Health")) failWith(L"the slider is named " + show(h.name));
        return;
    }
    failWith(L"no slider in the main window");
}

// The alerts heard, each with the name and role of the object it names.
struct HeardAlert {
    HWND window;
    std::wstring name;
    LONG role;
};
std::vector<HeardAlert> alerts;

void CALLBACK onAlert(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    HeardAlert alert{window, L"(no object)", 0};
    IAccessible* accessible = nullptr;
    VARIANT self;
    VariantInit(&self);
    const HRESULT found = AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                                    static_cast<DWORD>(child), &accessible, &self);
    if (FAILED(found) || !accessible) {
        notServedBy(L"AccessibleObjectFromEvent for an alert (" + hex(found) + L")");
    } else {
        BSTR text = nullptr;
        const HRESULT named = accessible->get_accName(self, &text);
        alert.name = fromBstr(named, text).value_or(L"(no name: " + hex(named) + L")");
        VARIANT role;
        VariantInit(&role);
        if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4) alert.role = role.lVal;
        accessible->Release();
    }
    alerts.push_back(alert);
}

// Whether the alerts are heard at all; where the hook cannot be set, the
// results cannot be checked.
bool listening = false;

// Waits for the alerts a result is told by, and checks that those heard
// are the texts given, in order, each from the window given, as alerts.
void expectAlerts(const std::wstring& result, HWND window, const std::vector<std::wstring>& texts) {
    if (!listening) return;
    for (int waited = 0; waited < 3000 && alerts.size() < texts.size(); waited += 50) pumpFor(50);
    pumpFor(200);
    const std::vector<HeardAlert> heard = std::exchange(alerts, {});
    std::wprintf(L"== alerts after %ls: %zu\n", result.c_str(), heard.size());
    for (const HeardAlert& alert : heard)
        std::wprintf(L"  \"%ls\" role %ls\n", alert.name.c_str(), roleText(alert.role).c_str());
    if (heard.size() != texts.size()) {
        failWith(result + L" is told by " + std::to_wstring(heard.size()) + L" alerts, not " +
                 std::to_wstring(texts.size()));
        return;
    }
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (heard[k].name != texts[k])
            failWith(result + L" is heard as \"" + heard[k].name + L"\", not \"" + texts[k] + L"\"");
        if (heard[k].role != ROLE_SYSTEM_ALERT)
            failWith(result + L" is heard with the role " + roleText(heard[k].role));
        if (heard[k].window != window) failWith(result + L" is told from another window");
    }
}

// The count fields of a window, in their order.
std::vector<HWND> countFields(HWND window) {
    std::vector<HWND> fields;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (classOf(child) == L"Edit" && classOf(GetParent(child)) != L"ComboBox")
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&fields));
    return fields;
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

void pressTab() {
    INPUT keys[2]{};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_TAB;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    pumpFor(100);
}

// Types a count over a field's text and leaves the field with Tab, as a
// user does: Tab goes round to the field first.
void leaveFieldWith(HWND window, HWND field, const wchar_t* count) {
    SetForegroundWindow(window);
    for (int presses = 0; presses < 40 && focusOf(window) != field; ++presses) pressTab();
    if (focusOf(window) != field) {
        failWith(L"Tab does not reach the count field");
        return;
    }
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(count));
    pressTab();
}

// The Save question: a dialog whose text is a static text, which screen
// readers read as the box opens. Answered OK.
void readAndAnswerSaveQuestion(HANDLE program, const std::wstring& path) {
    HWND box = waitForWindow(L"Save...", program);
    if (!box) {
        failWith(L"no Save question");
        return;
    }
    pumpFor(300);
    if (classOf(box) != L"#32770") failWith(L"the Save question is a window of the class " + classOf(box));
    const Heard dialog = hear(box, nullptr);
    std::wprintf(L"== the Save question: role %ls\n", roleText(dialog.role).c_str());
    if (served[L"Button"].role && dialog.role != ROLE_SYSTEM_DIALOG)
        failWith(L"the Save question is read with the role " + roleText(dialog.role));
    const HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) {
        failWith(L"the Save question has no static text");
    } else {
        const Heard heard = hear(text, nullptr);
        std::wprintf(L"  text %ls, role %ls\n", show(heard.name).c_str(), roleText(heard.role).c_str());
        if (heard.name != path) failWith(L"the Save question's text reads " + show(heard.name));
        if (served[L"Button"].role && heard.role != ROLE_SYSTEM_STATICTEXT)
            failWith(L"the Save question's text is read with the role " + roleText(heard.role));
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!waitUntilGone(box)) failWith(L"the Save question stays open");
}

std::wstring windowsPath(const char* path) {
    std::wstring wide;
    for (const char* c = path; *c; ++c) wide += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path[0] == '/' ? L"Z:" + wide : wide;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: screen_reader_client PROGRAM\n", stderr);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    using WineVersion = const char*(__cdecl*)();
    if (auto version = reinterpret_cast<WineVersion>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))))
        std::printf("under Wine %s\n", version());

    IUIAutomation* automation = nullptr;
    const HRESULT made = CoCreateInstance(kAutomationClass, nullptr, CLSCTX_INPROC_SERVER,
                                          kAutomationInterface, reinterpret_cast<void**>(&automation));
    if (FAILED(made) || !automation) {
        notServedBy(L"CoCreateInstance(CLSID_CUIAutomation) (" + hex(made) + L")");
        automation = nullptr;
    }
    // The program is read as a client that has not told the system of a
    // screen reader: its first questions must find every name in place.
    SystemParametersInfoW(SPI_SETSCREENREADER, FALSE, nullptr, 0);
    const bool namesKept = systemKeepsAnnotations();
    probe(L"Button", BS_PUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON);
    probe(L"ComboBox", CBS_DROPDOWNLIST, ROLE_SYSTEM_COMBOBOX);
    probe(L"Edit", 0, ROLE_SYSTEM_TEXT);
    probe(L"msctls_trackbar32", 0, ROLE_SYSTEM_SLIDER);
    const std::wstring save = writeSave();
    const HWINEVENTHOOK alertHook = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, onAlert,
                                                    0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    listening = alertHook != nullptr;
    if (!listening) notServedBy(L"SetWinEventHook(EVENT_SYSTEM_ALERT): the results told cannot be heard");

    std::wstring command = L"\"" + windowsPath(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program)) {
        std::wprintf(L"FAIL: cannot start %ls\n", command.c_str());
        return 1;
    }
    int read = 0;
    const std::vector<std::wstring> mainButtons{L"Load", L"Maximize", L"Undo",
                                                L"Save", L"About",    L"Items in chest"};
    HWND main = waitForWindow(L"Quorvane V2.0 ", program.hProcess);
    if (!main) {
        failWith(L"no main window");
    } else {
        // Until the window has gone through its first messages.
        pumpFor(500);
        read += checkButtons(walk(L"main window", main, automation), mainButtons,
                             {L"Maximize", L"Undo", L"Save", L"Items in chest"});

        // Load the save through the file dialog, as a user does.
        PostMessageW(childWithText(main, L"Load"), BM_CLICK, 0, 0);
        HWND dialog = waitForWindow(L"Open Resident Evil Savegame", program.hProcess);
        if (!dialog) {
            failWith(L"no Load dialog");
        } else {
            pumpFor(500);
            HWND field = GetDlgItem(dialog, edt1);
            if (!field)
                if (HWND box = GetDlgItem(dialog, cmb13))
                    field = FindWindowExW(box, nullptr, L"Edit", nullptr);
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(save.c_str()));
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            if (!waitUntilGone(dialog)) failWith(L"the Load dialog stays open");
            pumpFor(300);
            const auto loaded = walk(L"main window, a save loaded", main, automation);
            read += checkButtons(loaded, mainButtons);
            // Chris: rows 7 and 8 are not his; only the Baretta takes a count.
            checkRows(loaded, 1, {{1, L"Baretta"}, {2, L"Knife"}}, {7, 8}, {1}, namesKept);
            checkSlider(loaded, namesKept);
            expectAlerts(L"a Load", main, {L"Loaded Game of : Chris - Saving No. 3"});
            PostMessageW(childWithText(main, L"Maximize"), BM_CLICK, 0, 0);
            expectAlerts(L"Maximize", main, {L"Maximize: health and counts at their top"});
            PostMessageW(childWithText(main, L"Undo"), BM_CLICK, 0, 0);
            expectAlerts(L"Undo", main, {L"Undo: health, inventory and chest as loaded"});
            leaveFieldWith(main, countFields(main).at(0), L"250");
            expectAlerts(L"a count held", main, {L"Item 1 count held to 127"});
            PostMessageW(childWithText(main, L"Save"), BM_CLICK, 0, 0);
            readAndAnswerSaveQuestion(program.hProcess, save);
            expectAlerts(L"a Save written", main, {L"Saved " + save});

            PostMessageW(childWithText(main, L"Items in chest"), BM_CLICK, 0, 0);
            HWND chest = waitForWindow(L"Quorvane V2.0 (Chest)", program.hProcess);
            if (!chest) {
                failWith(L"no chest window");
            } else {
                pumpFor(300);
                const auto rows = walk(L"chest window", chest, automation);
                read += checkButtons(rows, {L"Previous", L"Next"}, {L"Previous"});
                checkRows(rows, 1, {{2, L"Pumpgun"}}, {}, {2}, namesKept);
                leaveFieldWith(chest, countFields(chest).at(1), L"300");
                expectAlerts(L"a chest count held", chest, {L"Item 2 count held to 127"});
                PostMessageW(chest, WM_CLOSE, 0, 0);
                waitUntilGone(chest);
            }
        }
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(program.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(program.hProcess, 1);
        failWith(L"the program did not end when its main window was closed");
    }
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    DeleteFileW(save.c_str());
    if (alertHook) UnhookWinEvent(alertHook);
    if (automation) automation->Release();
    CoUninitialize();

    if (read == 0) failWith(L"nothing was read through IAccessible");
    std::wprintf(L"%ls: %d controls told right; %zu calls not served%ls\n", failures ? L"FAIL" : L"PASS",
                 read, notServed.size(),
                 namesKept ? L"" : L" (the program's own names could not be checked)");
    return failures ? 1 : 0;
}
