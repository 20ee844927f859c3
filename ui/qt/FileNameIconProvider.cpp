#include "FileNameIconProvider.h"

#include <QMimeDatabase>

QIcon FileNameIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString FileNameIconProvider::type(const QFileInfo& info) const {
    // Folders, drives and links are told apart by the file system entry,
    // which the base class reads without opening anything.
    if (!info.isFile()) return QFileIconProvider::type(info);
    // The dialog asks from a thread of its own too; each call has its own
    // database.
    const QMimeType mimeType =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}
