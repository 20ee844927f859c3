/*
 * Describes the main window and the chest window as data: captions, places in twips, containers,
 * tab positions and starting states. The small builders all start from frame, which fills the
 * fields common to every kind, and then change what differs. Controls refer to each other by
 * object name, both for the container they lie in and for the control a label belongs to, so a
 * renamed control must be renamed in those strings too. Each window is built once, on first use,
 * and then handed out as a constant reference, from which callers look up controls, their tab
 * order and their place in the window.
 */
#include "WindowDescription.h"

#include <algorithm>
#include <array>

#include "EditorState.h"
#include "Messages.h"

namespace WindowDescription {

namespace {

constexpr int kRows = 8;
// In twips: 480 are 32 pixels at 96 dpi.
constexpr int kRowPitch = 480;

ControlDescription frame(std::string name, std::string container, std::string caption, TwipsRect place,
                         int tabIndex = kNoTabIndex) {
    ControlDescription control;
    control.name = std::move(name);
    control.kind = ControlKind::Frame;
    control.container = std::move(container);
    control.caption = std::move(caption);
    control.place = place;
    control.tabIndex = tabIndex;
    return control;
}

// An index of kNotInArray leaves the object name without a suffix; any other index is appended to
// it.
ControlDescription label(std::string name, int index, std::string container, std::string caption,
                         TwipsRect place, int tabIndex = kNoTabIndex) {
    ControlDescription control =
        frame(std::move(name), std::move(container), std::move(caption), place, tabIndex);
    control.index = index;
    control.kind = ControlKind::Label;
    return control;
}

// Both windows keep their buttons in a frame named Frame3, so the place given is relative to that
// frame.
ControlDescription button(std::string name, std::string caption, TwipsRect place, int tabIndex,
                          bool enabled) {
    ControlDescription control = frame(std::move(name), "Frame3", std::move(caption), place, tabIndex);
    control.kind = ControlKind::PushButton;
    control.enabled = enabled;
    return control;
}

// Rows count from 0 and their captions from 1, so row 0 is given rowCaption(1) as its accessible
// name. The list has no caption that could serve instead.
ControlDescription itemList(std::string name, int row, std::string container, TwipsRect place, int tabIndex,
                            bool enabled) {
    ControlDescription control = frame(std::move(name), std::move(container), "", place, tabIndex);
    control.index = row;
    control.kind = ControlKind::ItemList;
    control.accessibleName = rowCaption(row + 1);
    control.enabled = enabled;
    return control;
}

// The field starts with the text "1" and takes three characters, so a count typed in digits can
// reach 999.
ControlDescription countField(std::string name, int row, std::string container, TwipsRect place, int tabIndex,
                              bool enabled) {
    ControlDescription control = frame(std::move(name), std::move(container), "1", place, tabIndex);
    control.index = row;
    control.kind = ControlKind::CountField;
    control.accessibleName = Messages::countFieldName(rowCaption(row + 1));
    control.enabled = enabled;
    control.maxLength = 3;
    return control;
}

Description makeForm1() {
    Description window;
    window.name = "Form1";
    window.caption = "Quorvane V2.0 ";
    window.clientWidth = 5160;
    window.clientHeight = 6690;
    window.minimizeButton = true;

    auto& controls = window.controls;
    controls.push_back(frame("Frame1", "", "Health", {120, 120, 4935, 975}));
    // Tab position 1 follows the Load button's 0, although the slider comes earlier in the vector.
    ControlDescription health = frame("Health", "Frame1", "", {120, 240, 4695, 375}, 1);
    health.kind = ControlKind::Slider;
    health.tooltip = "Controls Your Health";
    health.accessibleName = "Health";
    health.enabled = false;
    controls.push_back(health);
    controls.push_back(label("Label1", kNotInArray, "Frame1", "Danger", {120, 600, 615, 255}));
    controls.push_back(label("Label4", kNotInArray, "Frame1", "Caution", {2160, 600, 615, 255}));
    controls.push_back(label("Label2", kNotInArray, "Frame1", "Fine", {4440, 600, 375, 255}));

    // The row labels were drawn one by one, so each has a name of its own;
    // the first two are wider than the rest.
    constexpr std::array<const char*, kRows> kRowLabels{"Label3", "Label5", "Label6",  "Label7",
                                                        "Label8", "Label9", "Label10", "Label11"};
    controls.push_back(frame("Frame2", "", "Inventory", {120, 1200, 4935, 4335}));
    for (int i = 0; i < kRows; ++i) {
        // Row 2 has top 960, which puts its label at 1440 and its list and count field at 1320
        // within Frame2.
        const int top = kRowPitch * i;
        ControlDescription rowLabel = label(kRowLabels[i], kNotInArray, "Frame2", rowCaption(i + 1),
                                            {120, 480 + top, i < 2 ? 615 : 495, 255});
        // Must equal what objectName gives for the row's list, such as "Slot1_2".
        rowLabel.labels = "Slot1_" + std::to_string(i);
        controls.push_back(rowLabel);
        // List and count field alternate in the tab order: row 0 takes 2 and 3, row 7 takes 16 and
        // 17, and the "Items in chest" button follows with 18.
        controls.push_back(itemList("Slot1", i, "Frame2", {720, 360 + top, 3495, 315}, 2 + 2 * i, false));
        controls.push_back(countField("Value1", i, "Frame2", {4320, 360 + top, 375, 285}, 3 + 2 * i, false));
    }

    controls.push_back(frame("Frame3", "", "", {120, 5520, 4935, 975}));
    // Load and About are the only controls here created as enabled; the slider, the rows and the
    // other buttons start disabled. The tab positions do not follow the order of these lines:
    // About has 21 and Save 22.
    controls.push_back(button("LoadBut", "Load", {120, 240, 855, 255}, 0, true));
    controls.push_back(button("MaxBut", "Maximize", {1080, 240, 855, 255}, 19, false));
    controls.push_back(button("UndoBut", "Undo", {2040, 240, 855, 255}, 20, false));
    controls.push_back(button("SaveBut", "Save", {3000, 240, 855, 255}, 22, false));
    controls.push_back(button("AboutBut", "About", {3960, 240, 855, 255}, 21, true));
    controls.push_back(button("ChestBut", "Items in chest", {120, 600, 4695, 255}, 18, false));
    return window;
}

Description makeForm2() {
    Description window;
    window.name = "Form2";
    window.caption = "Quorvane V2.0 (Chest)";
    window.clientWidth = 5340;
    window.clientHeight = 5265;
    window.inTaskBar = false;
    window.movableByUser = false;

    auto& controls = window.controls;
    controls.push_back(frame("Frame1", "", "Chest", {120, 120, 5175, 5055}, 0));
    controls.push_back(frame("Frame2", "Frame1", "Items", {120, 240, 4935, 4095}, 19));
    controls.push_back(frame("Frame3", "Frame1", "", {120, 4320, 4935, 615}, 20));
    // The first row's list lies in Frame1 and its count field in Frame2, the
    // other rows' count fields in the window itself, above the frames: in
    // the window they all form one grid.
    for (int k = 0; k < kRows; ++k) {
        const int top = kRowPitch * k;
        ControlDescription rowLabel =
            label("ItemL", k, "Frame2", "Item 1", {120, 360 + top, 615, 255}, 21 + k);
        rowLabel.labels = "ChestItemL_" + std::to_string(k);
        controls.push_back(rowLabel);
        // The different numbers make up for the different containers. The first list stands at 120
        // + 960 = 1080 across and 120 + 480 = 600 down; the second, through both frames, at 120 +
        // 120 + 840 = 1080 and 120 + 240 + 720 = 1080, one row pitch lower. The count fields all
        // come to 4680 across in the same way.
        if (k == 0) {
            controls.push_back(itemList("ChestItemL", k, "Frame1", {960, 480, 3495, 315}, 1, true));
            controls.push_back(countField("ChestValueL", k, "Frame2", {4440, 240, 375, 285}, 2, true));
        } else {
            controls.push_back(
                itemList("ChestItemL", k, "Frame2", {840, 240 + top, 3495, 315}, 2 * k + 1, true));
            controls.push_back(
                countField("ChestValueL", k, "", {4680, 600 + top, 375, 285}, 2 * k + 2, true));
        }
    }
    // The rows use tab positions 1 to 16, so these two continue with 17 and 18.
    controls.push_back(button("PrevBut", "Previous", {120, 240, 2295, 255}, 17, false));
    controls.push_back(button("NextBut", "Next", {2520, 240, 2295, 255}, 18, true));
    return window;
}

}  // namespace

// Index 0 gets a suffix too: the first list is "Slot1_0", not "Slot1".
std::string ControlDescription::objectName() const {
    return index == kNotInArray ? name : name + "_" + std::to_string(index);
}

// Array controls are found only with their suffix. The pointer leads into controls and holds as
// long as that vector is not changed; an unknown name gives null.
const ControlDescription* Description::find(std::string_view objectName) const {
    for (const ControlDescription& control : controls)
        if (control.objectName() == objectName) return &control;
    return nullptr;
}

std::vector<const ControlDescription*> Description::tabOrder() const {
    std::vector<const ControlDescription*> order;
    for (const ControlDescription& control : controls)
        if (control.takesFocus()) order.push_back(&control);
    // The stable sort keeps controls with equal tab positions in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

TwipsRect Description::placeInWindow(const ControlDescription& control,
                                     const std::function<int(int)>& scale) const {
    // An empty function leaves the numbers in twips.
    const auto scaled = [&scale](int twips) { return scale ? scale(twips) : twips; };
    TwipsRect place{scaled(control.place.left), scaled(control.place.top), scaled(control.place.width),
                    scaled(control.place.height)};
    // Each offset is scaled before it is added, so rounding happens per container and not on the
    // sum. The Health slider, unscaled, comes to 120 + 120 = 240 across and 240 + 120 = 360 down.
    // The walk ends when find knows no such container, as with the empty name of a control lying
    // in the window itself.
    for (const ControlDescription* holder = find(control.container); holder;
         holder = find(holder->container)) {
        place.left += scaled(holder->place.left);
        place.top += scaled(holder->place.top);
    }
    return place;
}

// The static is built on the first call and lasts until the program ends, so references to it and
// pointers to its controls may be kept.
const Description& form1() {
    static const Description window = makeForm1();
    return window;
}

const Description& form2() {
    static const Description window = makeForm2();
    return window;
}

}  // namespace WindowDescription
