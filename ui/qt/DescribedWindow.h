// Builds a Qt window from its description (WindowDescription): one Qt
// control for each control of the table, in its container, at its place in
// twips, with its caption, tooltip, accessible name and state at start, and
// the window's Tab order. The choices that only Qt asks for (how a label
// aligns its caption, how the slider steps, which window flags give the
// buttons asked for) are made here, once for both windows.
#pragma once

#include <QWidget>
#include <string>

#include "WindowDescription.h"

class QLabel;

// The window flags that give a window the title bar buttons and the place
// in the task bar that its description asks for.
Qt::WindowFlags windowFlagsOf(const WindowDescription::Description& window);

// One Qt control made from its description, placed in its container.
QWidget* createControl(const WindowDescription::ControlDescription& control, QWidget& container);

// Gives the window its name, caption and fixed client size, creates its
// controls in table order, so that a later control lies over an earlier one
// it overlaps, makes each row label the label of its list, and sets the Tab
// order.
void buildWindow(QWidget& window, const WindowDescription::Description& description);

// Puts the focus on the first control in Tab order that can take it.
void focusFirstInTabOrder(QWidget& window, const WindowDescription::Description& description);

// The row label whose list the control is, or nullptr.
QLabel* labelOf(const QWidget& control);

// A control of a built window by its object name; the program stops if the
// window has no control of that name and kind, as the window's code and its
// description then disagree.
QWidget* findDescribedControl(const QWidget& window, const std::string& objectName);

template <typename Control>
Control* describedControl(const QWidget& window, const std::string& name,
                          int index = WindowDescription::kNotInArray) {
    WindowDescription::ControlDescription described;
    described.name = name;
    described.index = index;
    const std::string objectName = described.objectName();
    auto* control = qobject_cast<Control*>(findDescribedControl(window, objectName));
    if (!control) qFatal("Control %s is not a %s", objectName.c_str(), Control::staticMetaObject.className());
    return control;
}
