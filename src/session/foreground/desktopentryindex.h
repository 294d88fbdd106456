#pragma once

#include "session/foreground/desktopentry.h"
#include "session/foreground/foregroundprogram.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The applications' desktop entries of the folders a desktop's menu is made from, to tell which entry a
// window's program is. Made anew whenever it is needed: entries come and go as programs are installed.
class DesktopEntryIndex {
public:
    // At most this much of each file is read: no desktop entry comes near it, and a huge file named like
    // one must not hold the dialog up.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS with /applications, with the freedesktop
    // defaults where a variable is unset; the folder of higher precedence first.
    static QStringList defaultFolders();

    // The entries of the folders and their subfolders. A file read in an earlier folder hides the same id
    // later, also when it is hidden or no application's entry: that is how a user takes an entry off their
    // menu.
    static DesktopEntryIndex load(const QStringList& folders = defaultFolders());

    // The entry the program most likely belongs to, trying the surest names first: the window class the
    // entry declares, then the entry's id, then the program Exec runs, then a Steam game's window class.
    std::optional<DesktopEntry> find(const ForegroundProgram& program) const;

private:
    QList<DesktopEntry> m_entries; // the folders' order, then by id within a folder
};
