#include "RowLabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char* kRowLabelProperty = "quorvaneRowLabel";

class RowLabelAccessible : public QAccessibleWidget {
public:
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
        if (!list || own.isEmpty()) return own;
        const int top = list->mapToGlobal(QPoint(0, 0)).y();
        return QRect(own.left(), top, own.width(), list->height());
    }
};

QAccessibleInterface* rowLabelFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLabel") || !object->property(kRowLabelProperty).toBool()) return nullptr;
    return new RowLabelAccessible(static_cast<QLabel*>(object));
}

}  // namespace

void readAsRowLabel(QLabel& label) {
    static const bool installed = [] {
        QAccessible::installFactory(rowLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label.setProperty(kRowLabelProperty, true);
}
