/*
 * Gives a marked group box an accessibility interface that answers as Qt's widget interface does,
 * except for the name and the label relations, which it corrects on each query.
 */
#include "FrameAccessible.h"

#include <QAccessibleWidget>
#include <QGroupBox>

#include "OwnAccessible.h"

namespace {

class FrameAccessible : public QAccessibleWidget {
public:
    static constexpr char kProperty[] = "quorvaneFrame";

    explicit FrameAccessible(QGroupBox* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text type) const override {
        // A name set on the widget wins and comes from the base class; the title only fills in for
        // an empty one.
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QGroupBox*>(widget())->title();
        return QAccessibleWidget::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        // Only group boxes are dropped as labels; a QLabel tied to the frame stays.
        found.removeIf([](const auto& relation) {
            return relation.second & QAccessible::Label && qobject_cast<QGroupBox*>(relation.first->object());
        });
        return found;
    }
};

}  // namespace

void readAsFrame(QGroupBox& frame) { readThroughOwnInterface<FrameAccessible>(frame); }
