#include "ControlEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ChestPage.h"

bool losesInputFocus(const QObject& control, const QEvent& event) {
    if (event.type() != QEvent::FocusOut) return false;
    // Qt disables a widget before it moves the focus away from it.
    if (const auto* widget = qobject_cast<const QWidget*>(&control); widget && !widget->isEnabled())
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

int keyAsciiOf(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) return kEscapeKeyAscii;
    const QString text = event.text();
    return text.size() == 1 ? text.front().unicode() : 0;
}
