#include "ItemListAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "DescribedWindow.h"
#include "OwnAccessible.h"
#include "ReadOnlyTextAccessible.h"

namespace {

class ItemListAccessible : public QAccessibleWidget, public ReadOnlyTextAccessible {
public:
    static constexpr char kProperty[] = "quorvaneItemList";

    explicit ItemListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    using QAccessibleWidget::text;
    using ReadOnlyTextAccessible::text;

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

    // What the list shows: its entry, or the text it shows for a code that
    // has no entry.
    QString shown() const {
        return list()->currentIndex() >= 0 ? list()->currentText() : list()->placeholderText();
    }

    QString shownText() const override { return shown(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the text interface is the second base class, so its address differs
        // from that of the object, and a void pointer cannot be adjusted later.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        // Only the value is answered here. The name and the other texts come from
        // QAccessibleWidget, which uses the accessible name set on the list.
        if (type == QAccessible::Value) return shown();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // The same test decides in doAction whether to open or close the popup, so the state read
        // out and the action agree.
        state.expanded = list()->view()->isVisible();
        return state;
    }

    // Qt finds a label only beside the control in the same container; the
    // first chest row's list and its label lie in different frames.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QLabel* label = labelOf(*list())) {
                QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(label);
                // Where Qt has already found the label beside the list, adding it again would have
                // it reported twice.
                const bool listed =
                    std::any_of(found.cbegin(), found.cend(), [labelInterface](const auto& relation) {
                        return relation.first == labelInterface && relation.second & QAccessible::Label;
                    });
                if (!listed) found.prepend({labelInterface, QAccessible::Label});
            }
        }
        return found;
    }

    // The entries are those of the list's popup view, as in Qt's own
    // interface; the view names the list as its parent.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    // Mirrors child(): the popup view is at 0, and a null or foreign interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Both names toggle the popup; other actions, such as setting the focus, are left to the base
    // class.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return QAccessibleWidget::doAction(action);
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    // Where the list draws the item: from the left of its field, in the
    // middle of its height, one pixel in as Qt's styles draw it.
    QRect characterRect(int offset) const override {
        QStyleOptionComboBox option;
        option.initFrom(list());
        option.editable = false;
        option.frame = list()->hasFrame();
        option.currentText = shown();
        QRect field = list()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list());
        field.adjust(1, 0, -1, 0);
        field.moveTopLeft(list()->mapToGlobal(field.topLeft()));
        return characterInBox(shownText(), offset, field, list()->fontMetrics());
    }
};

}  // namespace

void readAsItemList(QComboBox& list) {
    readThroughOwnInterface<ItemListAccessible>(list);
    // An item chosen with the arrow keys while the list is closed: Qt tells
    // the change only as a new name and a selection change of the list,
    // and a screen reader takes the first as redundant for a list and finds
    // no selected entry for the second, so the player hears nothing. The
    // chosen entry is told as taking the focus instead, and read out.
    //
    // The screen reader also looks for the chosen entry in the closed popup,
    // and waits seconds for one it cannot find: Qt puts the popup on the
    // chosen entry only as it opens, so the entry is chosen there too.
    QObject::connect(&list, &QComboBox::currentIndexChanged, &list, [&list](int index) {
        if (index < 0 || !list.hasFocus() || list.view()->isVisible()) return;
        list.view()->setCurrentIndex(list.model()->index(index, list.modelColumn()));
        QAccessibleEvent event(list.view(), QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    });
}
