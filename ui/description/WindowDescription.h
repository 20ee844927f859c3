// What the editor's two windows hold, told once for every window toolkit:
// each control's name, kind, container, caption, place and size in twips,
// tab position, tooltip, accessible name and state at start. The Qt and the
// Windows front ends both create their controls from these tables and hold
// none of these values themselves.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace WindowDescription {

inline constexpr int kTwipsPerInch = 1440;

// Twips to pixels at a resolution in dots per inch, rounded to the nearest
// pixel, a half away from zero: 15 twips are one pixel at 96 dpi, 255 twips
// are 26 pixels at 144 dpi. Windows' MulDiv(twips, dpi, 1440) gives the same.
constexpr int twipsToPixels(int twips, int dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                        : -((-scaled + half) / kTwipsPerInch));
}

enum class ControlKind {
    Frame,  // a group box, with a caption or without one
    Label,  // a caption of fixed text
    PushButton,
    ItemList,    // a drop-down list the user chooses from and cannot type into
    CountField,  // a single-line text field
    Slider,      // a horizontal slider
};

// A control's place within its container, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipsRect&) const = default;
};

// A control that takes no part in the Tab order has no tab index.
inline constexpr int kNoTabIndex = -1;
// A control that is not one of an array of controls has no index.
inline constexpr int kNotInArray = -1;

struct ControlDescription {
    std::string name;         // "Frame1"; the controls of an array share one name
    int index = kNotInArray;  // the row of a control of an array: Slot1(0) .. Slot1(7)
    ControlKind kind = ControlKind::Label;
    std::string container;       // the frame the control lies in, or "" for the window itself
    std::string caption;         // a frame's, label's or button's caption, or a field's text
    TwipsRect place;             // left, top, width, height within the container
    int tabIndex = kNoTabIndex;  // position in the window's Tab order
    std::string tooltip;
    std::string accessibleName;  // what a screen reader calls the control; "" for its caption
    std::string labels;          // a row label: the object name of the list it names
    bool enabled = true;         // at start
    int maxLength = 0;           // a count field's limit on typed characters

    // The name that tells the control apart from the others of its array:
    // "Slot1_0" for Slot1(0), the plain name otherwise.
    std::string objectName() const;
    bool takesFocus() const { return kind != ControlKind::Frame && kind != ControlKind::Label; }
};

struct Description {
    std::string name;  // "Form1"
    std::string caption;
    int clientWidth = 0;  // twips
    int clientHeight = 0;
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool inTaskBar = true;
    bool movableByUser = true;
    // Each container comes before what it holds; the later a control comes,
    // the higher it lies over the controls it overlaps.
    std::vector<ControlDescription> controls;

    // The control with this object name, or nullptr.
    const ControlDescription* find(std::string_view objectName) const;
    // The controls that take the focus, in Tab order.
    std::vector<const ControlDescription*> tabOrder() const;
    // A control's place in the window's client area: its own place moved by
    // those of the frames that hold it. Given scale, each place is scaled
    // before they are added, so that a control keeps its offset from its
    // frame however the frame's place rounds; without it, in twips. (A
    // scaled place is in the units scale gives.)
    TwipsRect placeInWindow(const ControlDescription& control,
                            const std::function<int(int)>& scale = {}) const;
};

// The main window and the chest window.
const Description& form1();
const Description& form2();

}  // namespace WindowDescription
