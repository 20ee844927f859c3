#include "ScreenReaderNames.h"

#include <initguid.h>
#include <oleacc.h>

#include "WideText.h"

namespace {

const MSAAPROPID& idOf(bool value) { return value ? PROPID_ACC_VALUE : PROPID_ACC_NAME; }

}  // namespace

ScreenReaderNames::ScreenReaderNames() {
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(&services_));
}

ScreenReaderNames::~ScreenReaderNames() {
    clear();
    if (services_) services_->Release();
}

void ScreenReaderNames::name(HWND control, const std::string& name) { set(control, Property::Name, name); }

void ScreenReaderNames::value(HWND control, const std::string& value) {
    set(control, Property::Value, value);
}

void ScreenReaderNames::set(HWND control, Property property, const std::string& text) {
    const auto key = std::make_pair(control, property);
    const std::wstring wide = toWide(text);
    const auto found = given_.find(key);
    if (found != given_.end() ? found->second == wide : wide.empty()) return;
    const MSAAPROPID& id = idOf(property == Property::Value);
    if (wide.empty()) {
        given_.erase(key);
        if (services_)
            services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &id, 1);
        return;
    }
    given_[key] = wide;
    if (services_)
        services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, id, wide.c_str());
}

void ScreenReaderNames::clear() {
    if (services_)
        for (const auto& [key, text] : given_)
            services_->ClearHwndProps(key.first, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      &idOf(key.second == Property::Value), 1);
    given_.clear();
}
