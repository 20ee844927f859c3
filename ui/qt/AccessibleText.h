// What the program's own accessibility interfaces answer for a part of
// their text that Qt finds for them.
#pragma once

#include <QAccessible>
#include <QFontMetrics>
#include <QRect>
#include <QString>

// The word or sentence at an offset, as Qt finds it, except at the end of
// the text: there Qt 6.4 never returns for a word or a sentence, and the
// program hangs for good, so the last one is given, as at the last
// character. Offset -2 asks at the cursor, and -1 at the end.
inline QString textAtOffsetOf(const QAccessibleTextInterface& text, int offset,
                              QAccessible::TextBoundaryType boundary, int* start, int* end) {
    if (offset == -2) offset = text.cursorPosition();
    const int length = text.characterCount();
    if ((offset == length || offset == -1) && length > 0 &&
        (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary))
        offset = length - 1;
    return text.QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
}

// Where the character at an offset of a text stands, for a text drawn in one
// line from the left of the box, in the middle of its height, with these
// font metrics; cut to the box, and empty beyond the text.
inline QRect characterInBox(const QString& text, int offset, const QRect& box, const QFontMetrics& metrics) {
    if (offset < 0 || offset >= text.size()) return {};
    const int left = box.left() + metrics.horizontalAdvance(text.left(offset));
    const int right = box.left() + metrics.horizontalAdvance(text.left(offset + 1));
    const int top = box.top() + (box.height() - metrics.height()) / 2;
    return QRect(left, top, right - left, metrics.height()).intersected(box);
}
