#include "DescribedWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <map>

#include "CountFieldAccessible.h"
#include "FrameAccessible.h"
#include "ItemListAccessible.h"
#include "RowLabelAccessible.h"
#include "SliderAccessible.h"
#include "Twips.h"

using WindowDescription::ControlDescription;
using WindowDescription::ControlKind;
using WindowDescription::Description;

namespace {

// A caption stands at the top of its box, level with the text of the list
// beside it.
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignLeft | Qt::AlignTop;
// The slider takes the focus by Tab and by click; Page Up and Page Down
// move it by this much.
constexpr int kSliderPageStep = 10;

QString qString(const std::string& text) { return QString::fromStdString(text); }

// Qt's push buttons pass the focus to the next or previous control on an
// arrow key; in these windows an arrow key on a button does nothing.
class ArrowKeysStayOnButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    }
};

QWidget* createOfKind(const ControlDescription& control, QWidget& container) {
    const QString caption = qString(control.caption);
    switch (control.kind) {
        case ControlKind::Frame: {
            // Captioned only once it reads as a frame: giving the caption
            // tells screen readers of it, which makes the frame's
            // accessibility interface.
            auto* frame = new QGroupBox(&container);
            readAsFrame(*frame);
            frame->setTitle(caption);
            return frame;
        }
        case ControlKind::Label: {
            // Captioned only once a row label reads as one, as a frame.
            auto* label = new QLabel(&container);
            if (!control.labels.empty()) readAsRowLabel(*label);
            label->setText(caption);
            label->setAlignment(kCaptionAlignment);
            return label;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(caption, &container);
            // Neither window has a default button; in a dialog the buttons
            // would otherwise take Enter as their click.
            button->setAutoDefault(false);
            button->setDefault(false);
            button->installEventFilter(new ArrowKeysStayOnButton(button));
            return button;
        }
        case ControlKind::ItemList: {
            auto* list = new QComboBox(&container);
            readAsItemList(*list);
            return list;
        }
        case ControlKind::CountField: {
            auto* field = new QLineEdit(caption, &container);
            readAsCountField(*field);
            field->setMaxLength(control.maxLength);
            return field;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, &container);
            readAsNamedSlider(*slider);
            slider->setFocusPolicy(Qt::StrongFocus);
            slider->setPageStep(kSliderPageStep);
            return slider;
        }
    }
    qFatal("Control %s has no kind", control.objectName().c_str());
}

}  // namespace

Qt::WindowFlags windowFlagsOf(const Description& window) {
    // A tool window stays out of the task bar. A window of the task bar has
    // the window system's menu, a tool window only its close button. No flag
    // keeps the user from moving a window; the window manager decides that.
    Qt::WindowFlags flags = (window.inTaskBar ? Qt::Window | Qt::WindowSystemMenuHint : Qt::Tool) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (window.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (window.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QWidget* createControl(const ControlDescription& control, QWidget& container) {
    QWidget* widget = createOfKind(control, container);
    widget->setObjectName(qString(control.objectName()));
    placeInTwips(*widget, control.place);
    if (!control.tooltip.empty()) widget->setToolTip(qString(control.tooltip));
    if (!control.accessibleName.empty()) widget->setAccessibleName(qString(control.accessibleName));
    widget->setEnabled(control.enabled);
    return widget;
}

void buildWindow(QWidget& window, const Description& description) {
    window.setObjectName(qString(description.name));
    window.setWindowTitle(qString(description.caption));
    window.setFixedSize(twipsSize(window, description.clientWidth, description.clientHeight));

    std::map<std::string, QWidget*> created;
    for (const ControlDescription& control : description.controls) {
        QWidget& container = control.container.empty() ? window : *created.at(control.container);
        created[control.objectName()] = createControl(control, container);
    }
    for (const ControlDescription& control : description.controls) {
        if (control.labels.empty()) continue;
        auto* label = qobject_cast<QLabel*>(created.at(control.objectName()));
        if (!label) qFatal("%s labels a list but is no label", control.objectName().c_str());
        label->setBuddy(created.at(control.labels));
    }

    QWidget* previous = nullptr;
    for (const ControlDescription* control : description.tabOrder()) {
        QWidget* next = created.at(control->objectName());
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void focusFirstInTabOrder(QWidget& window, const Description& description) {
    for (const ControlDescription* control : description.tabOrder()) {
        QWidget* widget = findDescribedControl(window, control->objectName());
        if (widget->isEnabled()) {
            widget->setFocus();
            return;
        }
    }
}

QLabel* labelOf(const QWidget& control) {
    for (QLabel* label : control.window()->findChildren<QLabel*>())
        if (label->buddy() == &control) return label;
    return nullptr;
}

QWidget* findDescribedControl(const QWidget& window, const std::string& objectName) {
    auto* control = window.findChild<QWidget*>(qString(objectName));
    if (!control) qFatal("%s has no control %s", qPrintable(window.objectName()), objectName.c_str());
    return control;
}
