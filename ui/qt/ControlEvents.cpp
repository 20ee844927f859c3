#include "ControlEvents.h"

#include <QFocusEvent>
#include <QWidget>

bool losesInputFocus(const QObject& control, const QEvent& event) {
    if (event.type() != QEvent::FocusOut) return false;
    // Qt disables a widget before it moves the focus away from it.
    if (const auto* widget = qobject_cast<const QWidget*>(&control); widget && !widget->isEnabled())
        return false;
    // The cast relies on the FocusOut check above.
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
