// The windows' tables against the windows as drawn, and the conversion of
// twips to pixels at the resolutions desktops use.
#include <gtest/gtest.h>

#include <set>

#include "ExpectedLayout.h"
#include "WindowDescription.h"

using namespace WindowDescription;

namespace {

// A control that stands directly in the window has an empty container here, while the drawn tables
// name the window itself ("Form1" or "Form2"), so the empty name is translated before the two are
// compared.
std::string containerName(const Description& window, const ControlDescription& control) {
    return control.container.empty() ? window.name : control.container;
}

// Looks up each drawn control by name in the program's table. As the drawn names are all
// different, equal counts together with a successful lookup for each leave no room for an extra
// control. A failed ASSERT leaves only this helper, so the calling test still runs its remaining
// checks.
void expectSameControls(const Description& window, const ExpectedLayout::Window& drawn) {
    EXPECT_EQ(window.caption, drawn.caption);
    EXPECT_EQ(window.clientWidth, drawn.clientWidth);
    EXPECT_EQ(window.clientHeight, drawn.clientHeight);
    ASSERT_EQ(window.controls.size(), drawn.controls.size());
    for (const ExpectedLayout::Control& expected : drawn.controls) {
        SCOPED_TRACE(expected.name);
        const ControlDescription* control = window.find(expected.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(containerName(window, *control), expected.container);
        // Places are compared within the container, not the window, which is why the container is
        // checked first. The outer parentheses keep the commas of the braces from splitting the
        // macro's arguments.
        EXPECT_EQ(control->place, (TwipsRect{expected.left, expected.top, expected.width, expected.height}));
        // A chest row label is drawn "Item 1" and captioned when the window opens.
        const bool chestRowLabel = control->name == "ItemL";
        // The name here is without the row, so this holds for ItemL_0 to ItemL_7: for ItemL_3 the
        // drawn table says "Item 4", but the program's table must still say "Item 1".
        if (chestRowLabel) {
            EXPECT_EQ(control->caption, "Item 1");
        } else if (control->kind != ControlKind::CountField) {
            // Count fields are passed over because the drawn tables give them "", while their
            // starting text is "1", which StatesAtStartNamesAndLimits checks.
            EXPECT_EQ(control->caption, expected.caption);
        }
    }
}

// Keeps the order of the controls and gives the names with their row, so comparing the result also
// compares the Tab order.
std::vector<std::string> names(const std::vector<const ControlDescription*>& controls) {
    std::vector<std::string> result;
    for (const ControlDescription* control : controls) result.push_back(control->objectName());
    return result;
}

}  // namespace

TEST(TwipsToPixels, RoundsToTheNearestPixelAtEveryResolution) {
    struct Case {
        int twips, dpi, pixels;
    };
    // Worked out by hand; a truncating conversion fails every row whose
    // exact value has a fraction of a half or more.
    const Case cases[] = {
        {15, 96, 1},    {255, 96, 17},    {5160, 96, 344}, {6690, 96, 446},  {4935, 96, 329},
        {255, 120, 21}, {375, 120, 31},   {285, 120, 24},  {6690, 120, 558}, {4935, 120, 411},
        {255, 144, 26}, {375, 144, 38},   {285, 144, 29},  {615, 144, 62},   {4935, 144, 494},
        {495, 144, 50}, {5265, 144, 527}, {255, 192, 34},  {375, 192, 50},   {6690, 192, 892},
        {0, 144, 0},    {7, 96, 0},       {8, 96, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi << " dpi";
}

TEST(WindowDescription, MainWindowIsAsDrawn) {
    const Description& window = form1();
    expectSameControls(window, ExpectedLayout::mainWindow());
    EXPECT_TRUE(window.minimizeButton);
    EXPECT_FALSE(window.maximizeButton);
    EXPECT_TRUE(window.inTaskBar);
    EXPECT_EQ(names(window.tabOrder()), ExpectedLayout::mainWindowTabOrder());
}

TEST(WindowDescription, ChestWindowIsAsDrawn) {
    const Description& window = form2();
    expectSameControls(window, ExpectedLayout::chestWindow());
    EXPECT_FALSE(window.minimizeButton);
    EXPECT_FALSE(window.maximizeButton);
    EXPECT_FALSE(window.inTaskBar);
    EXPECT_FALSE(window.movableByUser);
    EXPECT_EQ(names(window.tabOrder()), ExpectedLayout::chestWindowTabOrder());
}

// The rows are spread over different containers, so only places added up to the window show
// whether they align. List 0 stands in Frame1: 960 + 120 = 1080 from the left. List 1 stands in
// Frame2, inside Frame1: 840 + 120 + 120 = 1080 as well. Field 1 stands in the window itself and
// has its 4680 directly.
TEST(WindowDescription, ChestRowsFormOneGridInTheWindow) {
    const Description& window = form2();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::string row = std::to_string(k);
        const TwipsRect label = window.placeInWindow(*window.find("ItemL_" + row));
        const TwipsRect list = window.placeInWindow(*window.find("ChestItemL_" + row));
        const TwipsRect field = window.placeInWindow(*window.find("ChestValueL_" + row));
        EXPECT_EQ(label.left, 360);
        EXPECT_EQ(label.top, 720 + 480 * k);
        EXPECT_EQ(list.left, 1080);
        EXPECT_EQ(list.top, 600 + 480 * k);
        EXPECT_EQ(field.left, 4680);
        EXPECT_EQ(field.top, 600 + 480 * k);
    }
    const TwipsRect previous = window.placeInWindow(*window.find("PrevBut"));
    const TwipsRect next = window.placeInWindow(*window.find("NextBut"));
    // Both buttons stand in Frame3 within Frame1, so the top is 240 + 4320 + 120 = 4680.
    EXPECT_EQ(std::pair(previous.left, previous.top), std::pair(360, 4680));
    EXPECT_EQ(std::pair(next.left, next.top), std::pair(2760, 4680));
}

TEST(WindowDescription, StatesAtStartNamesAndLimits) {
    struct Expected {
        std::string name;
        bool enabled;
    };
    const Description& main = form1();
    // Before a file is loaded only Load and About can be used; one list and one count field stand
    // for the rows.
    for (const Expected& e : std::vector<Expected>{{"LoadBut", true},
                                                   {"AboutBut", true},
                                                   {"MaxBut", false},
                                                   {"UndoBut", false},
                                                   {"SaveBut", false},
                                                   {"ChestBut", false},
                                                   {"Health", false},
                                                   {"Slot1_0", false},
                                                   {"Value1_7", false}})
        EXPECT_EQ(main.find(e.name)->enabled, e.enabled) << e.name;
    EXPECT_EQ(main.find("Health")->tooltip, "Controls Your Health");

    const Description& chest = form2();
    // The chest starts on its first page, with nothing before it.
    EXPECT_FALSE(chest.find("PrevBut")->enabled);
    EXPECT_TRUE(chest.find("NextBut")->enabled);

    for (const Description* window : {&main, &chest}) {
        const bool isMain = window == &main;
        for (int k = 0; k < 8; ++k) {
            const std::string row = std::to_string(k);
            const std::string caption = "Item " + std::to_string(k + 1);
            const ControlDescription* list = window->find((isMain ? "Slot1_" : "ChestItemL_") + row);
            const ControlDescription* field = window->find((isMain ? "Value1_" : "ChestValueL_") + row);
            ASSERT_TRUE(list && field) << window->name << " row " << k;
            EXPECT_EQ(list->accessibleName, caption) << window->name;
            EXPECT_EQ(field->accessibleName, caption + " count") << window->name;
            EXPECT_EQ(field->maxLength, 3) << window->name;
            EXPECT_EQ(field->caption, "1") << window->name;
        }
    }
}

TEST(WindowDescription, EachRowLabelNamesItsOwnRowsList) {
    for (const Description* window : {&form1(), &form2()}) {
        std::set<std::string> named;
        for (const ControlDescription& control : window->controls) {
            // Frames, buttons and other controls that label no list have this empty.
            if (control.labels.empty()) continue;
            const ControlDescription* list = window->find(control.labels);
            ASSERT_NE(list, nullptr) << control.objectName();
            EXPECT_EQ(list->kind, ControlKind::ItemList) << control.objectName();
            // Tops are taken in the window because a label and its list may have different
            // containers. In the chest's first row the label is at 720 and the list at 600; a
            // label naming another row's list would miss by at least 480.
            EXPECT_EQ(window->placeInWindow(*list).top, window->placeInWindow(control).top - 120)
                << control.objectName() << " stands beside its list";
            named.insert(control.labels);
        }
        // The set drops repeats, so two labels naming the same list would leave fewer than eight.
        EXPECT_EQ(named.size(), 8u) << window->name;
    }
}
