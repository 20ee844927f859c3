// The two windows as they were drawn, written out here value by value and
// independent of the program's own tables: what the window tests of both
// editions compare the real windows with. Places are in twips, within the
// container named; the window itself is named by the window's name.
#pragma once

#include <string>
#include <vector>

namespace ExpectedLayout {

struct Control {
    std::string name;  // "Slot1_0" for Slot1(0)
    std::string container;
    int left, top, width, height;
    std::string caption;  // a frame's, label's or button's caption; "" for none
};

struct Window {
    std::string caption;
    int clientWidth, clientHeight;
    std::vector<Control> controls;
};

inline Window mainWindow() {
    Window window{"Quorvane V2.0 ", 5160, 6690, {}};
    auto& c = window.controls;
    c.push_back({"Frame1", "Form1", 120, 120, 4935, 975, "Health"});
    c.push_back({"Health", "Frame1", 120, 240, 4695, 375, ""});
    c.push_back({"Label1", "Frame1", 120, 600, 615, 255, "Danger"});
    c.push_back({"Label4", "Frame1", 2160, 600, 615, 255, "Caution"});
    c.push_back({"Label2", "Frame1", 4440, 600, 375, 255, "Fine"});
    c.push_back({"Frame2", "Form1", 120, 1200, 4935, 4335, "Inventory"});
    const char* labels[] = {"Label3", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11"};
    const char* captions[] = {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7", "Item 8"};
    const int labelWidths[] = {615, 615, 495, 495, 495, 495, 495, 495};
    for (int i = 0; i < 8; ++i) {
        const std::string row = std::to_string(i);
        c.push_back({labels[i], "Frame2", 120, 480 + 480 * i, labelWidths[i], 255, captions[i]});
        c.push_back({"Slot1_" + row, "Frame2", 720, 360 + 480 * i, 3495, 315, ""});
        c.push_back({"Value1_" + row, "Frame2", 4320, 360 + 480 * i, 375, 285, ""});
    }
    c.push_back({"Frame3", "Form1", 120, 5520, 4935, 975, ""});
    c.push_back({"LoadBut", "Frame3", 120, 240, 855, 255, "Load"});
    c.push_back({"MaxBut", "Frame3", 1080, 240, 855, 255, "Maximize"});
    c.push_back({"UndoBut", "Frame3", 2040, 240, 855, 255, "Undo"});
    c.push_back({"SaveBut", "Frame3", 3000, 240, 855, 255, "Save"});
    c.push_back({"AboutBut", "Frame3", 3960, 240, 855, 255, "About"});
    c.push_back({"ChestBut", "Frame3", 120, 600, 4695, 255, "Items in chest"});
    return window;
}

// Every row label is drawn with "Item 1"; opening the window gives each the
// caption of its slot before the window is first shown, so these are the
// captions of the first page, as the open window shows them.
inline Window chestWindow() {
    Window window{"Quorvane V2.0 (Chest)", 5340, 5265, {}};
    auto& c = window.controls;
    c.push_back({"Frame1", "Form2", 120, 120, 5175, 5055, "Chest"});
    c.push_back({"Frame2", "Frame1", 120, 240, 4935, 4095, "Items"});
    c.push_back({"Frame3", "Frame1", 120, 4320, 4935, 615, ""});
    c.push_back({"ChestItemL_0", "Frame1", 960, 480, 3495, 315, ""});
    c.push_back({"ChestValueL_0", "Frame2", 4440, 240, 375, 285, ""});
    for (int k = 0; k < 8; ++k) {
        const std::string row = std::to_string(k);
        c.push_back(
            {"ItemL_" + row, "Frame2", 120, 360 + 480 * k, 615, 255, "Item " + std::to_string(k + 1)});
        if (k == 0) continue;
        c.push_back({"ChestItemL_" + row, "Frame2", 840, 240 + 480 * k, 3495, 315, ""});
        c.push_back({"ChestValueL_" + row, "Form2", 4680, 600 + 480 * k, 375, 285, ""});
    }
    c.push_back({"PrevBut", "Frame3", 120, 240, 2295, 255, "Previous"});
    c.push_back({"NextBut", "Frame3", 2520, 240, 2295, 255, "Next"});
    return window;
}

// The Tab order of every control that can take the focus, disabled or not.
inline std::vector<std::string> mainWindowTabOrder() {
    std::vector<std::string> order{"LoadBut", "Health"};
    for (int i = 0; i < 8; ++i) {
        order.push_back("Slot1_" + std::to_string(i));
        order.push_back("Value1_" + std::to_string(i));
    }
    for (const char* name : {"ChestBut", "MaxBut", "UndoBut", "AboutBut", "SaveBut"}) order.push_back(name);
    return order;
}

inline std::vector<std::string> chestWindowTabOrder() {
    std::vector<std::string> order;
    for (int k = 0; k < 8; ++k) {
        order.push_back("ChestItemL_" + std::to_string(k));
        order.push_back("ChestValueL_" + std::to_string(k));
    }
    order.push_back("PrevBut");
    order.push_back("NextBut");
    return order;
}

}  // namespace ExpectedLayout
