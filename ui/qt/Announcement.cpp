#include "Announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
constexpr const char* kNotificationName = "quorvaneAnnouncement";

class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* notificationFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || object->objectName() != QLatin1String(kNotificationName))
        return nullptr;
    return new NotificationAccessible(static_cast<QWidget*>(object));
}

QWidget& notificationOf(QWidget& window) {
    if (auto* found =
            window.findChild<QWidget*>(QLatin1String(kNotificationName), Qt::FindDirectChildrenOnly))
        return *found;
    static const bool installed = [] {
        QAccessible::installFactory(notificationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* notification = new QWidget(&window);
    notification->setObjectName(QLatin1String(kNotificationName));
    // Hidden for good: shown with the window otherwise.
    notification->hide();
    return *notification;
}
#endif

void tell(QWidget& window, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&window, text);
    QAccessible::updateAccessibility(&event);
#else
    QWidget& notification = notificationOf(window);
    notification.setAccessibleName(text);
    QAccessibleEvent event(&notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

constexpr const char* kPendingName = "quorvanePendingAnnouncement";
// The screen reader first tells what the key brought (after a dialog, the
// window and the control that has the focus again), and drops what comes
// while it is still busy with a flood of events, such as those of a path
// typed into the file dialog: the result is told once the window is active
// and a moment has passed, or at the latest after a while.
constexpr int kSettleMs = 300;
constexpr int kLatestMs = 2000;

// Whether a dialog is open over the window, which is then not the one in use.
bool dialogOver(const QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window;
}

// A result that waits for its window to become active again.
class PendingAnnouncement : public QObject {
public:
    PendingAnnouncement(QWidget& window, const QString& text)
        : QObject(&window), window_(window), text_(text) {
        setObjectName(QLatin1String(kPendingName));
        window.installEventFilter(this);
        if (window.isActiveWindow() && !dialogOver(window))
            QTimer::singleShot(kSettleMs, this, [this] { tellOnce(); });
        QTimer::singleShot(kLatestMs, this, [this] { tellOnce(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate)
            QTimer::singleShot(kSettleMs, this, [this] { tellOnce(); });
        return false;
    }

private:
    void tellOnce() {
        if (told_) return;
        told_ = true;
        window_.removeEventFilter(this);
        tell(window_, text_);
        deleteLater();
    }

    QWidget& window_;
    QString text_;
    bool told_ = false;
};

}  // namespace

void announce(QWidget& control, const QString& text) {
    QWidget& window = *control.window();
    // A newer result takes the place of one still waiting.
    for (QObject* pending :
         window.findChildren<QObject*>(QLatin1String(kPendingName), Qt::FindDirectChildrenOnly))
        delete pending;
    new PendingAnnouncement(window, text);
}
