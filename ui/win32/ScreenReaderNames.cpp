#include "ScreenReaderNames.h"

#include <initguid.h>
#include <oleacc.h>

#include <algorithm>

#include "WideText.h"

namespace {

// Every ScreenReaderNames alive, so that the first screen reader to show
// itself, whichever window it reaches, has them all set up.
std::vector<ScreenReaderNames*> everyInstance;
// Once a screen reader has shown itself, names go to the service at once.
bool screenReaderSeen = false;
// The procedure each watched window had before it was watched.
std::map<HWND, WNDPROC> ownProcedures;

// The annotation of each property, in the order of ScreenReaderNames::Property.
const MSAAPROPID& idOf(int property) {
    static const MSAAPROPID* const ids[] = {&PROPID_ACC_NAME, &PROPID_ACC_VALUE, &PROPID_ACC_DESCRIPTION};
    return *ids[property];
}

// The state of a drop-down list as the system's own accessible object of a
// control tells it, with whether the list is open.
class ListState : public IAccPropServer {
public:
    explicit ListState(HWND list) : list_(list) {}
    virtual ~ListState() = default;

    // The count starts at 1 for the creator; the object must live on the heap, as the last Release
    // deletes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IAccPropServer) {
            *object = static_cast<IAccPropServer*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE*, DWORD, MSAAPROPID property, VARIANT* value,
                                           BOOL* given) override {
        // An empty value with FALSE says that no answer is given here, which covers other
        // properties and a list already destroyed.
        value->vt = VT_EMPTY;
        *given = FALSE;
        if (property != PROPID_ACC_STATE || !IsWindow(list_)) return S_OK;
        LONG state = 0;
        if (!IsWindowVisible(list_)) state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(list_)) {
            state |= STATE_SYSTEM_UNAVAILABLE;
        } else {
            state |= STATE_SYSTEM_FOCUSABLE;
            const HWND focus = GetFocus();
            if (focus == list_ || IsChild(list_, focus)) state |= STATE_SYSTEM_FOCUSED;
        }
        state |=
            SendMessageW(list_, CB_GETDROPPEDSTATE, 0, 0) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
        value->vt = VT_I4;
        value->lVal = state;
        *given = TRUE;
        return S_OK;
    }

private:
    HWND list_;
    ULONG references_ = 1;
};

}  // namespace

ScreenReaderNames::ScreenReaderNames() {
    everyInstance.push_back(this);
    if (screenReaderSeen || screenReaderRuns()) connectAll();
}

ScreenReaderNames::~ScreenReaderNames() {
    clear();
    if (services_) services_->Release();
    everyInstance.erase(std::find(everyInstance.begin(), everyInstance.end(), this));
}

bool ScreenReaderNames::screenReaderRuns() {
    BOOL runs = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &runs, 0) && runs;
}

void ScreenReaderNames::connectAll() {
    screenReaderSeen = true;
    for (ScreenReaderNames* names : everyInstance)
        if (!names->connected_) names->connect();
}

void ScreenReaderNames::connect() {
    connected_ = true;
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(&services_));
    if (!services_) return;
    for (const auto& [key, text] : given_)
        services_->SetHwndPropStr(key.first, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  idOf(static_cast<int>(key.second)), text.c_str());
    for (const HWND list : expandable_) serveStateOf(list);
}

// The window's own procedure is replaced rather than subclassed through
// SetWindowSubclass, which looks up a window property for every message
// (under Wine a round trip to the server each time). Once a screen reader
// has been seen there is nothing left to watch for.
void ScreenReaderNames::watchForScreenReader(HWND window) {
    if (screenReaderSeen || !window) return;
    ownProcedures[window] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchAsks)));
}

// The names are handed over before the window answers, so that the
// accessible object the client is given already has them.
LRESULT CALLBACK ScreenReaderNames::watchAsks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = ownProcedures.find(window);
    if (found == ownProcedures.end()) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC own = found->second;
    if (message == WM_GETOBJECT || (message == WM_SETTINGCHANGE && wParam == SPI_SETSCREENREADER))
        connectAll();
    if (message == WM_NCDESTROY) ownProcedures.erase(found);
    return CallWindowProcW(own, window, message, wParam, lParam);
}

void ScreenReaderNames::description(HWND control, const std::string& description) {
    if (set(control, Property::Description, description))
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void ScreenReaderNames::name(HWND control, const std::string& name) { set(control, Property::Name, name); }

void ScreenReaderNames::value(HWND control, const std::string& value) {
    set(control, Property::Value, value);
}

void ScreenReaderNames::expandable(HWND list) {
    expandable_.push_back(list);
    if (services_) serveStateOf(list);
}

void ScreenReaderNames::serveStateOf(HWND list) {
    ListState* state = new ListState(list);
    services_->SetHwndPropServer(list, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_STATE, 1,
                                 state, ANNO_THIS);
    state->Release();
}

bool ScreenReaderNames::set(HWND control, Property property, const std::string& text) {
    const auto key = std::make_pair(control, property);
    const std::wstring wide = toWide(text);
    const auto found = given_.find(key);
    if (found != given_.end() ? found->second == wide : wide.empty()) return false;
    const MSAAPROPID& id = idOf(static_cast<int>(property));
    if (wide.empty()) {
        given_.erase(key);
        if (services_)
            services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &id, 1);
        return true;
    }
    given_[key] = wide;
    if (services_)
        services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, id, wide.c_str());
    return true;
}

void ScreenReaderNames::clear() {
    if (services_)
        for (const auto& [key, text] : given_)
            services_->ClearHwndProps(key.first, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      &idOf(static_cast<int>(key.second)), 1);
    given_.clear();
    if (services_)
        for (const HWND list : expandable_)
            services_->ClearHwndProps(list, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_STATE,
                                      1);
    expandable_.clear();
}
