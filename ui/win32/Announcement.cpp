/*
 * Tells screen readers of a result by raising an alert event, then serves the text when they come
 * back for it. tell() stores the text in an AnnouncementObject under a new id and sends that id
 * with the event; a client then asks the window for kObjectId, answer() hands it the object, and
 * get_accName() looks the id up. The object is made on the first tell(), counts its references,
 * and outlives the Announcement if a client still holds it.
 */
#include "Announcement.h"

#include <oleacc.h>

#include <deque>
#include <utility>

#include "WideText.h"

namespace {

// The results a client may still ask for; older ones are dropped.
constexpr std::size_t kResultsKept = 16;

using LresultFromObjectCall = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using ObjectFromWindowCall = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// oleacc.dll, from the system folder, loaded on the first question.
HMODULE oleacc() {
    // The static runs the load once and keeps its outcome, a failure included: without the
    // library, later calls get null and the load is not tried again.
    static const HMODULE library = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library;
}

// Call must match the exported function's real signature, since nothing checks the cast. Null
// means that the library or the name was not found, and callers test for it.
template <typename Call>
Call oleaccCall(const char* name) {
    const HMODULE library = oleacc();
    return library ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

HRESULT notThere(VARIANT* out) {
    out->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT noSuchChild(VARIANT* out) {
    out->vt = VT_EMPTY;
    return E_INVALIDARG;
}

}  // namespace

// The window's results as an accessible object: the latest result as its
// own name, every result kept as a child of its own (ids from 1 on).
class AnnouncementObject : public IAccessible {
public:
    explicit AnnouncementObject(HWND window) : window_(window) {}
    virtual ~AnnouncementObject() = default;

    // Ids start at 1, which leaves 0 to CHILDID_SELF, and a dropped result's id is not given to
    // the next one: after 18 results the ids 3 to 18 remain, and a question for id 2 finds
    // nothing.
    LONG add(std::wstring text) {
        results_.emplace_back(++lastId_, std::move(text));
        if (results_.size() > kResultsKept) results_.pop_front();
        return lastId_;
    }
    void leaveWindow() { window_ = nullptr; }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because the members are gone after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    // IAccessible derives from IDispatch, so these four methods must exist. They offer no type
    // information and no calls by name; clients have to use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        *parent = nullptr;
        const auto fromWindow = oleaccCall<ObjectFromWindowCall>("AccessibleObjectFromWindow");
        // window_ is null once the Announcement is destroyed, so a client still holding the object
        // gets no parent rather than a question to a window that may be gone.
        if (!window_ || !fromWindow) return S_FALSE;
        return fromWindow(window_, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                          reinterpret_cast<void**>(parent));
    }
    // Counts no children although textOf() knows their ids: a client reaches a result through the
    // id sent with the alert event, not by walking the object.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        *count = 0;
        return S_OK;
    }
    // A result is a simple element of this object, with no object of its own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        *object = nullptr;
        return textOf(child) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        *name = nullptr;
        const std::wstring* text = textOf(child);
        if (!text) return E_INVALIDARG;
        *name = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
        *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* description) override {
        *description = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!textOf(child)) return noSuchChild(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_ALERT;
        return S_OK;
    }
    // A result of the user's own action: worth telling, not urgent.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!textOf(child)) return noSuchChild(state);
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_READONLY | STATE_SYSTEM_ALERT_MEDIUM;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        *help = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        *file = nullptr;
        *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        *shortcut = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return notThere(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return notThere(selection); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
        *action = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    // Nothing of it is on screen.
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT) override {
        *left = *top = *width = *height = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override { return notThere(end); }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override { return notThere(child); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The text of a child: the latest result for the object itself.
    const std::wstring* textOf(const VARIANT& child) const {
        // Null answers a child that is not a VT_I4 id, an unknown or dropped id, and an object
        // without results. The pointer is good only until add() drops that entry, so callers must
        // copy the text and not keep it.
        if (child.vt != VT_I4 || results_.empty()) return nullptr;
        if (child.lVal == CHILDID_SELF) return &results_.back().second;
        for (const auto& [id, text] : results_)
            if (id == child.lVal) return &text;
        return nullptr;
    }

    HWND window_;
    // The first reference belongs to the Announcement, which gives it back in its destructor.
    ULONG references_ = 1;
    LONG lastId_ = 0;
    std::deque<std::pair<LONG, std::wstring>> results_;
};

Announcement::~Announcement() {
    if (!object_) return;
    // Must come before Release(), which may delete the object.
    object_->leaveWindow();
    object_->Release();
}

void Announcement::tell(HWND window, const std::string& text) {
    if (!window || text.empty()) return;
    if (!object_) object_ = new AnnouncementObject(window);
    // The text is stored before the event goes out, because a client may ask for the child while
    // NotifyWinEvent() is still running.
    const LONG child = object_->add(toWide(text));
    NotifyWinEvent(EVENT_SYSTEM_ALERT, window, kObjectId, child);
}

bool Announcement::answer(WPARAM flags, LPARAM objectId, LRESULT& result) {
    // The object id is a 32-bit signed value, so the LPARAM is narrowed before comparing; its
    // upper half on 64-bit Windows must not decide the match. Before the first tell() there is no
    // object, and false leaves result untouched.
    if (static_cast<LONG>(objectId) != kObjectId || !object_) return false;
    const auto fromObject = oleaccCall<LresultFromObjectCall>("LresultFromObject");
    if (!fromObject) return false;
    // LresultFromObject() takes the reference the client needs, so the one held in object_ stays
    // with the Announcement.
    result = fromObject(IID_IAccessible, flags, static_cast<IAccessible*>(object_));
    return true;
}
