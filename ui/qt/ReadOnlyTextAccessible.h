// The text interface of a control that a screen reader reads as text but
// the player cannot type into: the text shown, where each of its characters
// stands on the screen, and no cursor, selection or attributes.
//
// A screen reader's review of the screen builds each line from the texts it
// finds and their places; a control whose characters have no place is read
// by its name alone, whatever it shows.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include "AccessibleText.h"

class ReadOnlyTextAccessible : public QAccessibleTextInterface {
public:
    // The text as read.
    virtual QString shownText() const = 0;

    QString text(int start, int end) const override;
    int characterCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return textAtOffsetOf(*this, offset, boundary, start, end);
    }

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override;
};
