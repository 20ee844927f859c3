// How the Windows edition makes the controls of the windows' description:
// the window class and styles of each kind, and the order of creation.
// Shared by the windows and by the benchmark's plain reference of the main
// window, so that both make the same controls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ItemList.h"
#include "WindowDescription.h"
#include "WindowsApi.h"

inline const wchar_t* classOf(WindowDescription::ControlKind kind) {
    switch (kind) {
        case WindowDescription::ControlKind::Frame:
        case WindowDescription::ControlKind::PushButton:
            return WC_BUTTONW;
        case WindowDescription::ControlKind::Label:
            return WC_STATICW;
        case WindowDescription::ControlKind::ItemList:
            return WC_COMBOBOXW;
        case WindowDescription::ControlKind::CountField:
            return WC_EDITW;
        case WindowDescription::ControlKind::Slider:
            return TRACKBAR_CLASSW;
    }
    return WC_STATICW;
}

// Each control that takes the focus is a group of its own, so that the
// arrow keys never move the focus as they do between a dialog's radio
// buttons; captions have no mnemonics.
inline DWORD styleOf(WindowDescription::ControlKind kind) {
    constexpr DWORD focusable = WS_TABSTOP | WS_GROUP;
    switch (kind) {
        case WindowDescription::ControlKind::Frame:
            return BS_GROUPBOX;
        case WindowDescription::ControlKind::Label:
            return SS_LEFT | SS_NOPREFIX;
        case WindowDescription::ControlKind::PushButton:
            return BS_PUSHBUTTON | focusable;
        case WindowDescription::ControlKind::ItemList:
            return kItemListStyle | focusable;
        case WindowDescription::ControlKind::CountField:
            return ES_AUTOHSCROLL | focusable;
        case WindowDescription::ControlKind::Slider:
            return TBS_HORZ | TBS_NOTICKS | focusable;
    }
    return 0;
}

// The Tab key follows the order in which the controls were created, so the
// controls that take the focus come first, in Tab order. Each later control
// lies below the ones before it. Labels follow in the table's order
// reversed, so that a label listed later lies above those listed before it,
// and the frames come last: a frame inside another lies above it, and of
// two frames side by side the one listed first lies above, so that its
// bottom edge shows where the next one overlaps it. Gives the controls'
// places in the table.
inline std::vector<std::size_t> creationOrder(const WindowDescription::Description& description) {
    std::vector<std::size_t> order;
    for (const WindowDescription::ControlDescription* control : description.tabOrder())
        order.push_back(static_cast<std::size_t>(control - description.controls.data()));
    std::vector<std::size_t> frames;
    for (std::size_t k = description.controls.size(); k-- > 0;) {
        const WindowDescription::ControlDescription& control = description.controls[k];
        if (control.takesFocus()) continue;
        if (control.kind == WindowDescription::ControlKind::Frame)
            frames.push_back(k);
        else
            order.push_back(k);
    }
    const auto depth = [&description](std::size_t k) {
        int levels = 0;
        for (const WindowDescription::ControlDescription* frame =
                 description.find(description.controls[k].container);
             frame; frame = description.find(frame->container))
            ++levels;
        return levels;
    };
    std::stable_sort(frames.begin(), frames.end(), [&](std::size_t a, std::size_t b) {
        return depth(a) != depth(b) ? depth(a) > depth(b) : a < b;
    });
    order.insert(order.end(), frames.begin(), frames.end());
    return order;
}
