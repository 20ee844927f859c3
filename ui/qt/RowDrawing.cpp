#include "RowDrawing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include "Messages.h"

QString unknownItemText(int code) { return QString::fromStdString(Messages::unknownItem(code)); }

void showItemList(QComboBox& list, const std::vector<std::string>& entries, int item) {
    if (list.count() != static_cast<int>(entries.size())) {
        list.clear();
        // One insertion for the whole catalogue, not one for each entry.
        QStringList names;
        names.reserve(static_cast<qsizetype>(entries.size()));
        for (const std::string& entry : entries) names.append(QString::fromStdString(entry));
        list.addItems(names);
    }
    // The placeholder shows only at index -1, and clearing it while at -1
    // would select entry 0: so select first, then clear.
    if (item >= 0 && item < list.count()) {
        list.setCurrentIndex(item);
        list.setPlaceholderText(QString());
    } else {
        list.setPlaceholderText(unknownItemText(item));
        list.setCurrentIndex(-1);
    }
}

void showCountText(QLineEdit& field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (field.text() != shown) field.setText(shown);
}

void enableRowControl(QWidget& control, bool enabled) {
    control.setEnabled(enabled);
    // Described only on a change: each setting is an event for screen readers.
    const QString description = enabled ? QString() : QString::fromUtf8(Messages::unavailableRowControl);
    if (control.accessibleDescription() != description) control.setAccessibleDescription(description);
}

void nameRowForScreenReaders(QComboBox& list, QLineEdit& field, const std::string& caption) {
    const QString name = QString::fromStdString(caption);
    list.setAccessibleName(name);
    field.setAccessibleName(QString::fromStdString(Messages::countFieldName(caption)));
}
