#pragma once

#include "protocol/jsonfieldsink.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One named snapshot of what the mouse stores on board: its buttons and its configuration. The field
// names are those of the stored profile lists and of exported profile files; an exported file holds no id,
// since the profile it imports to is a new one, and no links, which name programs of this computer and
// must stay unique within the list they were made in.
struct ProfileRecord {
    QString name;
    bool active = false;
    QList<MouseKey> mouseKeys;
    MouseConfig defaultConfig;
    QString id = {}; // empty until the list it is read into gives it one
    // The programs whose window in front brings this profile into the mouse, by executable or window class
    // name (ProgramLinks); none for most profiles, and then not written at all, so that a list without links
    // reads as before. An older version reading a list with links keeps everything else.
    QStringList links = {};

    // The members in their stored order; no id while it has none.
    void writeFields(JsonFieldSink& sink) const;
    QJsonObject toJson() const;
    // Tolerant of missing or mistyped members, as the member records' readers are; entries of mouseKeys
    // that are not objects are left out.
    static ProfileRecord fromJson(const QJsonObject& object);
    // Whether the name is a text, active a boolean, and the buttons and configuration are of their record
    // shapes, so that reading the object loses nothing.
    static bool hasRecordShape(const QJsonObject& object);

    friend bool operator==(const ProfileRecord&, const ProfileRecord&) = default;
};
