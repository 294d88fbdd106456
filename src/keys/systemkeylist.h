#pragma once

#include "keys/systemkeyentry.h"
#include "keys/translate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The short list of mouse and multimedia functions ("keys.json"), its groups flattened in file order.
class SystemKeyList {
public:
    static inline const QString ResourcePath = QStringLiteral(":/data/keys.json");

    // The list in the file; nullopt and a message naming the file and the faulty place when the file cannot
    // be read or is not of the list's shape.
    static std::optional<SystemKeyList> load(const QString& path, QString* error = nullptr);
    static std::optional<SystemKeyList> parse(const QByteArray& json, QString* error = nullptr);

    // The entries with their names as the file gives them.
    const QList<SystemKeyEntry>& entries() const { return m_entries; }
    // The entries with every name whose text key is given replaced by that key's translation: the list
    // that the button naming searches last.
    QList<SystemKeyEntry> translated(const Translate& translate) const;

private:
    // Throws CatalogueFormatError.
    static SystemKeyList read(const QByteArray& json);

    QList<SystemKeyEntry> m_entries;
};
