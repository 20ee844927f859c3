#include "FrameAccessible.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace {

constexpr const char* kFrameProperty = "quorvaneFrame";

class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QGroupBox* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QGroupBox*>(widget())->title();
        return QAccessibleWidget::text(type);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        found.removeIf([](const auto& relation) {
            return relation.second & QAccessible::Label && qobject_cast<QGroupBox*>(relation.first->object());
        });
        return found;
    }
};

QAccessibleInterface* frameFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QGroupBox") || !object->property(kFrameProperty).toBool()) return nullptr;
    return new FrameAccessible(static_cast<QGroupBox*>(object));
}

}  // namespace

void readAsFrame(QGroupBox& frame) {
    static const bool installed = [] {
        QAccessible::installFactory(frameFactory);
        return true;
    }();
    Q_UNUSED(installed);
    frame.setProperty(kFrameProperty, true);
}
