// Icons and types for the file-open dialog, taken from the file names and
// the kind of entry alone. Qt's own provider reads the start of each file to
// tell its type, and a read can wait for ever: run as root, the dialog
// opened /proc/kmsg, which blocks until the next kernel message.
#pragma once

#include <QFileIconProvider>

class FileNameIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
