#pragma once

#include <QString>

#include <optional>

// The XDG autostart entry that starts the program hidden in the tray when the user logs in: a desktop entry
// file in the autostart folder (`$XDG_CONFIG_HOME/autostart`), present while "Start at login" is on.
class AutostartEntry {
public:
    // folder: the autostart folder; fileName: the entry's name there, e.g. "krv512qx.desktop".
    AutostartEntry(QString folder, QString fileName);

    // The entry for the session's own autostart folder.
    static AutostartEntry forUser(const QString& fileName);

    QString path() const;
    bool isEnabled() const;
    // Writes the entry to start the program at `program` with `--hidden`; the error, or nothing.
    std::optional<QString> enable(const QString& program, const QString& name) const;
    // Removes the entry; the error, or nothing (also when there was none).
    std::optional<QString> disable() const;

    // The entry's text. The program's path is quoted and escaped as desktop entries require, so that
    // spaces, quotes, dollar signs or a percent sign in it start that program and nothing else.
    static QByteArray content(const QString& program, const QString& name);

private:
    QString m_folder;
    QString m_fileName;
};
