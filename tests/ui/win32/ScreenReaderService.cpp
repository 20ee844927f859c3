/*
 * Takes the place of COM's accessibility annotation service and records in file-level maps what a
 * program annotates on its windows. The constructor registers a class factory under the real
 * service's class id, so that a creation in this process reaches the one static services object,
 * whose calls fill or empty the maps. The query methods then read those maps back. Since the maps
 * and the late-clear count belong to the file and each construction resets them, only one instance
 * should live at a time.
 */
#include "ScreenReaderService.h"

#include <initguid.h>
#include <oleacc.h>

namespace {

// Names, values and descriptions by control; other properties are not
// given.
enum class Kind { Name, Value, Description, Other };
// Every property beyond the three texts shares Kind::Other, so two such texts on one control would
// use the same map entry.
Kind kindOf(const GUID& property) {
    if (property == PROPID_ACC_NAME) return Kind::Name;
    if (property == PROPID_ACC_VALUE) return Kind::Value;
    if (property == PROPID_ACC_DESCRIPTION) return Kind::Description;
    return Kind::Other;
}
// Keyed by control and kind together: a second name for a control replaces its first, while its
// value and description stay.
std::map<std::pair<HWND, Kind>, std::wstring> annotations;
// The servers that tell a control's state.
std::map<HWND, IAccPropServer*> stateServers;
// Annotations cleared only once their window was gone; by then the handle
// may already name another window.
int lateClears = 0;

// A static object that no reference count governs: AddRef and Release return fixed numbers and
// nothing is ever deleted, so pointers to it stay good until the process ends.
class FakeServices : public IAccPropServices {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IAccPropServices) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND control, DWORD object, DWORD child, MSAAPROPID property,
                                             LPCWSTR text) override {
        // OBJID_CLIENT is a negative LONG, hence the cast before it is compared with the unsigned
        // parameter. Only the control itself is taken, not its child elements.
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF) return E_INVALIDARG;
        // The text is copied into the map, so the caller's buffer need not outlive the call.
        annotations[{control, kindOf(property)}] = text;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND control, DWORD, DWORD, const MSAAPROPID* properties,
                                             int count) override {
        // Counted per call, not per property: clearing three properties of a destroyed window adds
        // 1, even if nothing was held for it.
        if (!IsWindow(control)) ++lateClears;
        for (int k = 0; k < count; ++k) {
            annotations.erase({control, kindOf(properties[k])});
            if (properties[k] == PROPID_ACC_STATE) {
                if (const auto found = stateServers.find(control); found != stateServers.end()) {
                    // Gives back the reference that SetHwndPropServer took.
                    found->second->Release();
                    stateServers.erase(found);
                }
            }
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                            AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND control, DWORD object, DWORD child,
                                                const MSAAPROPID* properties, int count,
                                                IAccPropServer* server, AnnoScope) override {
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF) return E_INVALIDARG;
        if (count != 1 || properties[0] != PROPID_ACC_STATE) return E_NOTIMPL;
        // The new reference comes before the old one is released, because both may be the same
        // server. If the map held its last reference, the count goes 1, 2, 1; the other order
        // would reach 0 and destroy the server about to be stored.
        server->AddRef();
        if (const auto found = stateServers.find(control); found != stateServers.end())
            found->second->Release();
        stateServers[control] = server;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*,
                                                          DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                 AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return E_NOTIMPL;
    }
} services;

// Static like the services object, with the same fixed counts.
class Factory : public IClassFactory {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        // Each creation yields the same object, so annotations made through separately created
        // pointers land in the same maps.
        return services.QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
} factory;

// Tells a control never annotated (nullopt) from one given an empty text (an empty string).
std::optional<std::wstring> find(HWND control, Kind kind) {
    const auto found = annotations.find({control, kind});
    if (found == annotations.end()) return std::nullopt;
    return found->second;
}

}  // namespace

ScreenReaderService::ScreenReaderService(Flag screenReaderFlag) {
    // Set for this session of the prefix only, never in its registry.
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &flagBefore_, 0);
    // With 0 as the last argument no WM_SETTINGCHANGE is broadcast either. The old flag has to be
    // read before this call, as the destructor puts it back.
    SystemParametersInfoW(SPI_SETSCREENREADER, screenReaderFlag == Flag::Set, nullptr, 0);
    annotations.clear();
    stateServers.clear();
    lateClears = 0;
    // COM must already be initialized on this thread. REGCLS_MULTIPLEUSE lets the one registration
    // serve any number of creations, and the cookie is what the destructor revokes it by.
    CoRegisterClassObject(CLSID_AccPropServices, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie_);
}

ScreenReaderService::~ScreenReaderService() {
    CoRevokeClassObject(cookie_);
    SystemParametersInfoW(SPI_SETSCREENREADER, flagBefore_, nullptr, 0);
}

std::optional<std::wstring> ScreenReaderService::nameOf(HWND control) const {
    return find(control, Kind::Name);
}

std::optional<std::wstring> ScreenReaderService::valueOf(HWND control) const {
    return find(control, Kind::Value);
}

std::optional<std::wstring> ScreenReaderService::descriptionOf(HWND control) const {
    return find(control, Kind::Description);
}

// The state is asked of the server at each call, not stored, so the answer follows the control's
// present state. The server gets no identity string (null, length 0) and has to answer without
// one.
std::optional<LONG> ScreenReaderService::stateOf(HWND control) const {
    const auto found = stateServers.find(control);
    if (found == stateServers.end()) return std::nullopt;
    VARIANT value{};
    BOOL given = FALSE;
    // The answer counts only if the call succeeded, the server set the given flag and the value is
    // a VT_I4; otherwise lVal would not be the member to read.
    if (FAILED(found->second->GetPropValue(nullptr, 0, PROPID_ACC_STATE, &value, &given)) || !given ||
        value.vt != VT_I4)
        return std::nullopt;
    return value.lVal;
}

// A control with a name, a value and a state server counts as 3.
std::size_t ScreenReaderService::size() const { return annotations.size() + stateServers.size(); }

int ScreenReaderService::clearedTooLate() const { return lateClears; }
