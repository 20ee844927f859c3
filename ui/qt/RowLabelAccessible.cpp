/*
 * Reports a QLabel to screen readers with its caption and its buddy, but at the buddy's height on
 * the screen; the buddy is looked up on each question, so it may be set after readAsRowLabel().
 */
#include "RowLabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "OwnAccessible.h"

namespace {

class RowLabelAccessible : public QAccessibleWidget {
public:
    static constexpr char kProperty[] = "quorvaneRowLabel";

    explicit RowLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->text();
        return QAccessibleWidget::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled && label()->buddy())
            found.append({QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return found;
    }

    // The label's own width, at the height of its list.
    QRect rect() const override {
        const QRect own = QAccessibleWidget::rect();
        const QWidget* list = label()->buddy();
        // Without a buddy, or with an empty rectangle of its own, the label keeps its own place.
        // Otherwise a label at y 104, 13 high, beside a list at y 100, 21 high, answers y 100 and
        // height 21.
        if (!list || own.isEmpty()) return own;
        const int top = list->mapToGlobal(QPoint(0, 0)).y();
        return QRect(own.left(), top, own.width(), list->height());
    }
};

}  // namespace

void readAsRowLabel(QLabel& label) { readThroughOwnInterface<RowLabelAccessible>(label); }
