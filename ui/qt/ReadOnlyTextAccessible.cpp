#include "ReadOnlyTextAccessible.h"

#include <QFontMetrics>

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

QRect ReadOnlyTextAccessible::characterInBox(int offset, const QRect& box,
                                             const QFontMetrics& metrics) const {
    const QString shown = shownText();
    if (offset < 0 || offset >= shown.size()) return {};
    const int left = box.left() + metrics.horizontalAdvance(shown.left(offset));
    const int right = box.left() + metrics.horizontalAdvance(shown.left(offset + 1));
    const int top = box.top() + (box.height() - metrics.height()) / 2;
    return QRect(left, top, right - left, metrics.height()).intersected(box);
}
