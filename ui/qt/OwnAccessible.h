// The program's own accessibility interfaces for some of its widgets. The
// factory of each kind is installed with Qt once, as the first widget of that
// kind is marked, and answers only for marked widgets: any other widget of the
// same class keeps Qt's own interface.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

// The interface of a marked widget; Interface names its mark in kProperty.
template <class Interface, class Widget>
QAccessibleInterface* ownInterfaceFor(const QString& className, QObject* object) {
    if (className != QLatin1String(Widget::staticMetaObject.className()) ||
        !object->property(Interface::kProperty).toBool())
        return nullptr;
    return new Interface(static_cast<Widget*>(object));
}

// Marks the widget to be read through Interface.
template <class Interface, class Widget>
void readThroughOwnInterface(Widget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(ownInterfaceFor<Interface, Widget>);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(Interface::kProperty, true);
}
