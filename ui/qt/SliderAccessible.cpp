/*
 * Wraps a QSlider in one object that answers as widget, as value and as text. interface_cast()
 * hands out the part asked for; shownText() joins name and value, and the inherited text methods
 * count and cut that string. Everything is read from the live slider, so nothing here needs
 * updating when it moves.
 */
#include "SliderAccessible.h"

#include <QAccessibleWidget>
#include <QSlider>

#include "OwnAccessible.h"
#include "ReadOnlyTextAccessible.h"

namespace {

class SliderAccessible : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public ReadOnlyTextAccessible {
public:
    static constexpr char kProperty[] = "quorvaneNamedSlider";

    explicit SliderAccessible(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    using QAccessibleWidget::text;
    using ReadOnlyTextAccessible::text;

    QSlider* slider() const { return static_cast<QSlider*>(widget()); }

    // Each base has its own address inside the object, so the cast to the exact base must come
    // before the pointer turns into void*; a bare this would make Qt call through the wrong table.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) return QString::number(slider()->value());
        return QAccessibleWidget::text(type);
    }

    QString shownText() const override {
        const QString name = text(QAccessible::Name);
        const QString value = text(QAccessible::Value);
        return name.isEmpty() ? value : name + QLatin1Char(' ') + value;
    }

    // The slider draws no text: its characters share its width.
    QRect characterRect(int offset) const override {
        const int count = characterCount();
        if (offset < 0 || offset >= count) return {};
        const QRect box(slider()->mapToGlobal(QPoint(0, 0)), slider()->size());
        // Both edges are rounded alike, so neighbours meet without gap or overlap: with 9
        // characters on 100 pixels, offset 4 spans 44 to 55 and offset 5 starts at 55.
        const int left = box.left() + box.width() * offset / count;
        const int right = box.left() + box.width() * (offset + 1) / count;
        return QRect(left, box.top(), right - left, box.height());
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
};

}  // namespace

void readAsNamedSlider(QSlider& slider) { readThroughOwnInterface<SliderAccessible>(slider); }
