#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

// What a program's freedesktop desktop entry tells about it: the name and icon a menu shows, and the names
// its process and windows are likely to carry, so that a window can be told which entry it belongs to.
struct DesktopEntry {
    // The file's id (e.g. "org.gnome.Foo", no ".desktop"), which only its place in a folder gives; empty for
    // an entry read from text alone.
    QString id;
    QString name;
    // Name[xx] and Name[xx_YY] by their locale, as written between the brackets.
    QHash<QString, QString> localizedNames;
    // A theme's icon name or an absolute path, as written.
    QString icon;
    // The file name of the program Exec runs, after any env VAR=value prefix.
    QString execProgram;
    QString startupWmClass;
    // The game of a steam://rungameid/N launcher, which Steam writes for every game it installs.
    std::optional<quint64> steamGameId;

    // The [Desktop Entry] group of an application's entry; none when the text holds no such group, the
    // entry is of another type, or it is hidden (the user removed it). Lines that do not read are left out,
    // so a damaged file gives what could be read.
    static std::optional<DesktopEntry> parse(QByteArrayView text);

    // The name in the language ("zh_CN", "en_US"), falling back from the country's to the language's
    // translation to the untranslated name.
    QString nameFor(const QString& languageCode) const;

    bool operator==(const DesktopEntry&) const = default;
};
