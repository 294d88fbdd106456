#pragma once

#include "keys/functioncatalogue.h"
#include "keys/systemkeylist.h"

#include <QString>

#include <optional>

// The key data the program ships, read once for the whole process: the function catalogue that the key
// assignment screen lists and that names buttons, and the short system key list the naming searches last.
// Every screen, session and command reaches it here, so none can name a button differently.
class ShippedKeyData {
public:
    static const ShippedKeyData& get();

    // Null when the shipped file cannot be read; error() says why.
    const FunctionCatalogue* catalogue() const { return m_catalogue ? &*m_catalogue : nullptr; }
    const SystemKeyList* systemKeys() const { return m_systemKeys ? &*m_systemKeys : nullptr; }
    // The catalogue, or an empty one when the file cannot be read: the screens then list nothing.
    const FunctionCatalogue& catalogueOrEmpty() const;
    QList<SystemKeyEntry> translatedSystemKeys(const Translate& translate) const;
    QString error() const { return m_error; }

private:
    ShippedKeyData();

    std::optional<FunctionCatalogue> m_catalogue;
    std::optional<SystemKeyList> m_systemKeys;
    QString m_error;
};
