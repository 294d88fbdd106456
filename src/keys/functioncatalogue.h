#pragma once

#include "keys/cataloguegroup.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The functions a user can give a mouse button, in the three sections of the key assignment screen:
// systemKey (System tab), Keyboard (Keyboard tab) and Other (Instruction tab), each a list of groups.
class FunctionCatalogue {
public:
    enum class Section { SystemKey, Keyboard, Other };

    struct Match {
        Section section;
        CatalogueEntry entry;
    };

    static inline const QString ResourcePath = QStringLiteral(":/data/newKeyInfos.json");

    // The catalogue in the file; nullopt and a message naming the file and the faulty place when the file
    // cannot be read or is not of the catalogue's shape.
    static std::optional<FunctionCatalogue> load(const QString& path, QString* error = nullptr);
    static std::optional<FunctionCatalogue> parse(const QByteArray& json, QString* error = nullptr);

    const QList<CatalogueGroup>& groups(Section section) const;

    // The first entry with the same four bytes, searching systemKey, then Other, then Keyboard, each in
    // file order: bytes that stand in two sections are named by the earlier one.
    std::optional<Match> find(const ButtonFunction& function) const;
    // The Keyboard entry that assigns the key with this usage alone (no modifiers).
    std::optional<CatalogueEntry> findKeyboardKey(quint8 usage) const;

private:
    // Throws CatalogueFormatError.
    static FunctionCatalogue read(const QByteArray& json);

    std::array<QList<CatalogueGroup>, 3> m_sections;
};
