// The editor's message box and file-open dialog, on QMessageBox and Qt's
// own QFileDialog. Both are modal and parented to the window that asks.
// Within one run the file-open dialog opens in the folder of the file chosen
// last; nothing of it is kept beyond the run. Its side panel also offers the
// C: drive of each Wine or Proton prefix that exists when it opens, where
// the game keeps its saves on Linux. A chosen path that may stand
// for another file as well, because Qt cannot carry a name that is not
// UTF-8, is refused with a message and answered as cancelled.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Dialogs.h"

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}

    // The window the dialogs are shown over; it is created after this
    // object, since the editor inside it needs the dialogs first.
    void setOwner(QWidget* owner) { owner_ = owner; }

    int ShowMessage(const std::string& text, MessageButtons buttons,
                    const std::optional<std::string>& title) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& filter,
                                          const std::string& initialName) override;

private:
    QPointer<QWidget> owner_;
    QString lastFolder_;
};

// The editor's "display text|pattern|..." filter as Qt name filters. Each
// pattern is also listed in capitals and in small letters, so that a dialog
// that matches names exactly still lists SAVEDAT0.DAT.
QStringList nameFiltersOf(const std::string& filter);
