// A window made from its description: it creates every control of the
// window's table, places it in pixels at the window's own resolution, gives
// it the dialog font made for that resolution, and does both again when the
// resolution changes. It also behaves as Windows' dialogs do: Enter presses
// the focused button, the focus comes back to the control that had it when
// the window is activated again, and the controls without a caption of
// their own are named for screen readers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Announcement.h"
#include "DialogFont.h"
#include "ScreenReaderNames.h"
#include "Window.h"
#include "WindowDescription.h"
#include "WindowsApi.h"

class DescribedWindow : public Window {
public:
    const WindowDescription::Description& description() const { return description_; }
    // A control by its object name ("Slot1_0" for Slot1(0)); null if none.
    HWND control(std::string_view objectName) const;
    HWND control(const char* name, int index) const;
    // The table entry of one of the window's controls, or null.
    const WindowDescription::ControlDescription* describe(HWND control) const;

    int dpi() const { return dpi_; }
    HFONT font() const { return font_->handle(); }
    // A place in twips as pixels at the window's resolution.
    int pixels(int twips) const { return MulDiv(twips, dpi_, WindowDescription::kTwipsPerInch); }
    // A control's place in the client area, in pixels at the window's
    // resolution: its place in its frame, moved by the frames that hold it.
    RECT placeOf(const WindowDescription::ControlDescription& control) const;

    // The control that gets the focus when the window is next activated.
    void rememberFocus(HWND control) { savedFocus_ = control; }

protected:
    explicit DescribedWindow(const WindowDescription::Description& description);
    ~DescribedWindow() override;

    // Creates the window, hidden, at its size and centred on an area of the
    // screen, within the work area of the monitor the area lies on, then its
    // controls with the font for its resolution, not yet placed. Its
    // caption buttons, its place in the task bar and whether the user can
    // move it follow the table: a window out of the task bar is owned by
    // the owner given.
    void createCentredOn(const RECT& area, HWND owner, DWORD exStyle = 0);
    // The text a control is created with: its caption in the table, unless
    // the window's start state gives it another.
    virtual std::string startText(const WindowDescription::ControlDescription& control) const;
    // Places the controls created by createCentredOn. The window's load
    // handler draws its state into the controls first: a control without a
    // size yet takes its text, entries and state without working out what
    // to redraw (its drawing context, its scroll bar, the invalid parts of
    // its parent), each a round trip to the window server under Wine.
    void placeControls();
    // Gives the controls their tooltips, once the window has been drawn: a
    // tooltip looks up a window property for every message its control
    // gets from then on, and the user needs it only when pointing there.
    void addTooltips();
    // Shows the window and draws it with its controls.
    void showFirstTime(int how);
    // Moves the window to the centre of an area of the screen, within the
    // work area of the monitor the area lies on.
    void centreOn(const RECT& area);

    // While one lives, the window is drawing the core's state: the
    // notifications its own changes cause are not the user's.
    class Drawing {
    public:
        explicit Drawing(DescribedWindow& window) : window_(window), before_(window.drawing_) {
            window.drawing_ = true;
        }
        ~Drawing() { window_.drawing_ = before_; }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        DescribedWindow& window_;
        bool before_;
    };
    bool drawing() const { return drawing_; }

    // Sets a control's text only when it differs, so that the caret of a
    // field the user types in stays where it is.
    static void setText(HWND control, const std::string& text);
    static std::string textOf(HWND control);
    // Enables or disables a window only when that changes it: disabling a
    // window, even one that is disabled already, sends it WM_CANCELMODE,
    // which under Wine asks the window server who holds the mouse.
    static void setEnabled(HWND window, bool enabled);
    void nameForScreenReaders(HWND control, const std::string& name) { names_.name(control, name); }
    void valueForScreenReaders(HWND control, const std::string& value) { names_.value(control, value); }
    void describeForScreenReaders(HWND control, const std::string& description) {
        names_.description(control, description);
    }
    // Tells screen readers a result, from this window; an empty text tells
    // nothing.
    void announce(const std::string& text) { announcement_.tell(handle(), text); }

    // Whether the focus that a count field is losing goes to another control
    // of this window. Focus that leaves with the whole window (the user
    // switches to another program) is no loss: the user goes on in the same
    // field when coming back.
    bool focusStaysInWindow() const;

    // The control of the Tab order that takes the focus first.
    HWND firstFocusable() const;

    bool onActivate(bool active, bool minimized) override;
    bool onSysCommand(WPARAM command) override;
    void onDestroy() override;
    void onMeasureItem(MEASUREITEMSTRUCT& item) override;
    HBRUSH controlBackground(HDC context, HWND control) override;
    int defaultButton() override;
    void onGetMinMaxInfo(MINMAXINFO& limits) override;
    SIZE sizeAtDpi(int dpi) override;
    void onDpiChanged(int dpi, const RECT& suggested) override;
    bool onGetObject(WPARAM flags, LPARAM objectId, LRESULT& answer) override {
        return announcement_.answer(flags, objectId, answer);
    }

private:
    void createControls();
    HWND createControl(const WindowDescription::ControlDescription& control, int id);
    void addTooltip(HWND control, const std::string& text);
    // Gives the controls the window's font, fits the window to the table's
    // client area and places the controls, for the window's resolution.
    void layOut();
    // Gives each control the window's font, and fits the lists' fields and
    // entries to it.
    void fitToFont();
    // Places every control at the window's resolution.
    void moveControls();
    void sizeClientArea();
    DWORD windowStyle() const;
    RECT windowRectFor(int dpi) const;
    RECT windowRectFor(int dpi, DWORD style, DWORD exStyle) const;
    static RECT workAreaAround(const RECT& area);
    // Notes where the focus goes when a count field loses it.
    void watchFocusLossOf(HWND field);
    static LRESULT CALLBACK watchFocusLoss(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    void eraseFaceOf(HWND frame);
    static LRESULT CALLBACK eraseFace(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);

    const WindowDescription::Description& description_;
    std::vector<HWND> controls_;  // by position in the description
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::unique_ptr<DialogFont> font_;
    ScreenReaderNames names_;
    Announcement announcement_;
    HWND tooltip_ = nullptr;
    HWND savedFocus_ = nullptr;
    HWND focusGoesTo_ = nullptr;
    WNDPROC fieldProcedure_ = nullptr;  // a count field's own procedure
    WNDPROC frameProcedure_ = nullptr;  // a frame's own procedure
    SIZE outerSize_{};                  // the window's size, frame included, once laid out
    bool drawing_ = false;
};
