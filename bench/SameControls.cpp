/*
 * Builds a Qt window from the description that form1() returns and hands it, still hidden, to the
 * caller. createSameControls goes through the described controls in order: create picks the widget
 * class, place turns twips into pixels, and frames are kept by name so that later controls can
 * become their children. Qt's parent links make the window own all the widgets, so destroying it
 * destroys them too. A QApplication must exist before the call.
 */
#include "SameControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QWidget>
#include <map>

#include "EditorFont.h"
#include "ItemCatalogue.h"
#include "SaveFileLayout.h"
#include "Twips.h"
#include "WindowDescription.h"

using WindowDescription::ControlDescription;
using WindowDescription::ControlKind;

namespace {

// The state at start, with no file loaded: every row shows the first item
// of the catalogue, "Empty", and a count of 0; the slider stands at 0 of
// the first character's health.
constexpr const char* kCountAtStart = "0";

// Positions count from the widget's parent, so a control in a frame needs no added offset. Each
// axis uses its own logical dpi: at 96 dpi, 1440 twips make 96 pixels.
void place(QWidget& widget, const WindowDescription::TwipsRect& twips) {
    widget.setGeometry(
        twipsToPixels(twips.left, widget.logicalDpiX()), twipsToPixels(twips.top, widget.logicalDpiY()),
        twipsToPixels(twips.width, widget.logicalDpiX()), twipsToPixels(twips.height, widget.logicalDpiY()));
}

// The container becomes the parent and owner of the new widget, so the caller must not delete the
// pointer.
QWidget* create(const ControlDescription& control, QWidget& container, const QStringList& items) {
    const QString caption = QString::fromStdString(control.caption);
    switch (control.kind) {
        case ControlKind::Frame:
            return new QGroupBox(caption, &container);
        case ControlKind::Label: {
            auto* label = new QLabel(caption, &container);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::PushButton:
            return new QPushButton(caption, &container);
        case ControlKind::ItemList: {
            auto* list = new QComboBox(&container);
            // Qt makes the first item added to an empty box the current one, so no call is needed
            // to select it.
            list->addItems(items);
            return list;
        }
        case ControlKind::CountField: {
            auto* field = new QLineEdit(QString::fromLatin1(kCountAtStart), &container);
            field->setMaxLength(control.maxLength);
            return field;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, &container);
            // A QSlider starts with a minimum and a value of 0, so only the top of its range is
            // set.
            slider->setMaximum(SaveFileLayout::kChrisHealthMax);
            return slider;
        }
    }
    return new QWidget(&container);
}

}  // namespace

std::unique_ptr<QWidget> createSameControls() {
    useEditorFont();
    const WindowDescription::Description& description = WindowDescription::form1();

    // CustomizeWindowHint turns off the default title bar buttons, so only those named here
    // appear.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (description.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    auto window = std::make_unique<QWidget>(nullptr, flags);
    window->setWindowTitle(QString::fromStdString(description.caption));
    window->setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.svg")));
    window->setFixedSize(twipsSize(*window, description.clientWidth, description.clientHeight));

    ItemNameTable names;
    ItemList(names);
    QStringList items;
    for (int code = 0; code < kCatalogueSize; ++code) items << QString::fromStdString(names[code]);

    std::map<std::string, QWidget*> containers;
    QWidget* firstFocus = nullptr;
    for (const ControlDescription& control : description.controls) {
        // A frame must come before its controls in the description: at() throws std::out_of_range
        // for a container not yet in the map.
        QWidget& container = control.container.empty() ? *window : *containers.at(control.container);
        QWidget* widget = create(control, container, items);
        place(*widget, control.place);
        widget->setEnabled(control.enabled);
        if (control.kind == ControlKind::Frame) containers[control.objectName()] = widget;
        if (control.tabIndex == 0) firstFocus = widget;
    }
    if (firstFocus) firstFocus->setFocus();
    // Centring needs the final size, so this comes after setFixedSize.
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            window->screen()->availableGeometry()));
    return window;
}
