#pragma once

#include "protocol/failure.h"
#include "session/profilerecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

// Why a chosen file was not imported: the toast's text key and the key of its description (may be empty).
struct ImportRefusal {
    QString toastKey;
    QString descriptionKey;

    friend bool operator==(const ImportRefusal&, const ImportRefusal&) = default;
};

// The refusal as a failure: the toast's title as its headline, its description as its text, and the English
// line; a full list is refused, a file that is not a profile of this product is invalid.
Failure failureOf(const ImportRefusal& refusal);

// What a chosen file comes to: nothing to do (an empty file, no message), a refusal, or the profile to
// append to the list.
using ImportOutcome = std::variant<std::monostate, ImportRefusal, ProfileRecord>;

// Larger files are refused unread; a profile file is a few kilobytes.
constexpr qsizetype MaxImportFileSize = 1024 * 1024;

// Examines an exported profile file for the mouse of the product name, checked in this order: empty; too
// large, or not a JSON text (the JSON null included); not an object with a non-empty text deviceModel and a
// profileData of the profile record's shape; written for another product name; the list full. The imported
// profile arrives inactive, under its name or, when that is taken, the first free "name(1)", "name(2)", …
ImportOutcome importProfile(const QByteArray& file, const QString& deviceName,
                            const QList<ProfileRecord>& profiles);
