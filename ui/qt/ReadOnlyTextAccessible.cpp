/*
 * Answers a screen reader's text questions from shownText() alone, fetched anew on each call, with
 * places from characterRect(); an offset therefore holds only while the shown text is unchanged.
 */
#include "ReadOnlyTextAccessible.h"

QString ReadOnlyTextAccessible::text(int start, int end) const { return shownText().mid(start, end - start); }

int ReadOnlyTextAccessible::characterCount() const { return static_cast<int>(shownText().size()); }

int ReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset)
        if (characterRect(offset).contains(point)) return offset;
    return -1;
}

QString ReadOnlyTextAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}
