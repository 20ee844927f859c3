#include "ScreenReaderNames.h"

#include <initguid.h>

#include <oleacc.h>

#include "WideText.h"

ScreenReaderNames::ScreenReaderNames() {
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(&services_));
}

ScreenReaderNames::~ScreenReaderNames() {
    clear();
    if (services_) services_->Release();
}

void ScreenReaderNames::name(HWND control, const std::string& name) {
    std::wstring wide = toWide(name);
    auto& current = names_[control];
    if (current == wide) return;
    current = std::move(wide);
    if (services_)
        services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                  current.c_str());
}

void ScreenReaderNames::clear() {
    if (services_)
        for (const auto& [control, name] : names_)
            services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_NAME, 1);
    names_.clear();
}
