#include "cli/functionparser.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

using Section = FunctionCatalogue::Section;

// Where the screens look first when two sections hold the same bytes.
constexpr std::array SearchOrder{Section::SystemKey, Section::Other, Section::Keyboard};

constexpr std::array KnownTypes{ButtonFunctionType::Keyboard,      ButtonFunctionType::MouseButton,
                                ButtonFunctionType::MouseFunction, ButtonFunctionType::Consumer,
                                ButtonFunctionType::Macro,         ButtonFunctionType::Dpi};

constexpr std::array ByteNames{"TYPE", "CODE1", "CODE2", "CODE3"};

// The part's byte, or why it is none.
std::variant<quint8, QString> byteOf(const QString& text, const char* name) {
    static const QRegularExpression number(QStringLiteral("^([+-]?[0-9]+|0[xX][0-9a-fA-F]+)$"));
    if (!number.match(text).hasMatch())
        return QStringLiteral("%1 %2 is not a number; give TYPE/CODE1/CODE2/CODE3 in decimal or 0x hex")
            .arg(QLatin1String(name), text);
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const uint value = hex ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    if (!ok || value > 255)
        return QStringLiteral("%1 %2 is out of range: each of TYPE/CODE1/CODE2/CODE3 is a byte, 0 to 255")
            .arg(QLatin1String(name), text);
    return quint8(value);
}

// Four parts separated by slashes are the raw form: no catalogue name has three slashes.
std::optional<std::variant<std::array<quint8, 4>, QString>> rawBytes(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != int(ByteNames.size()))
        return std::nullopt;
    std::array<quint8, 4> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = byteOf(parts.at(qsizetype(i)).trimmed(), ByteNames.at(i));
        if (const auto* error = std::get_if<QString>(&byte))
            return *error;
        bytes.at(i) = std::get<quint8>(byte);
    }
    return bytes;
}

// Every entry of the catalogue, in the order the screens search them.
QList<FunctionCatalogue::Match> searched(const FunctionCatalogue& catalogue) {
    QList<FunctionCatalogue::Match> entries;
    for (const Section section : SearchOrder) {
        for (const CatalogueGroup& group : catalogue.groups(section)) {
            for (const CatalogueEntry& entry : group.entries)
                entries.append({section, entry});
        }
    }
    return entries;
}

QString noSuchMacro(const QString& index) {
    return QStringLiteral("there is no macro %1; 'macro list' lists them").arg(index);
}

} // namespace

FunctionParser::FunctionParser(FunctionCatalogue catalogue, QList<SystemKeyEntry> systemKeyList,
                               Translate translate, Translate english)
    : m_catalogue(std::move(catalogue)), m_systemKeyList(std::move(systemKeyList)),
      m_translate(std::move(translate)), m_english(std::move(english)) {}

std::variant<ButtonAssignment, QString> FunctionParser::parse(const QString& text,
                                                              const QList<MacroRecord>& macros) const {
    if (text.startsWith(MacroPrefix, Qt::CaseInsensitive)) {
        static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
        const QString number = text.mid(MacroPrefix.size());
        if (!digits.match(number).hasMatch())
            return QStringLiteral("macro:N needs a whole number N from 0, got '%1'").arg(text);
        bool ok = false;
        const int index = number.toInt(&ok, 10);
        if (!ok || index >= macros.size())
            return noSuchMacro(ok ? QString::number(index) : number);
        return ButtonAssignment::fromMacro(index, macros.at(index));
    }

    if (const auto raw = rawBytes(text)) {
        if (const auto* error = std::get_if<QString>(&*raw))
            return *error;
        const auto& bytes = std::get<std::array<quint8, 4>>(*raw);
        const ButtonFunction function{bytes[0], bytes[1], bytes[2], bytes[3]};
        const bool known =
            std::any_of(KnownTypes.begin(), KnownTypes.end(),
                        [&function](ButtonFunctionType type) { return function.hasType(type); });
        if (!known)
            return QStringLiteral("TYPE %1 is not a function type; use 16, 32, 33, 48, 112 or 240")
                .arg(function.type);
        if (function.hasType(ButtonFunctionType::Macro) && function.code1 >= macros.size())
            return noSuchMacro(QString::number(function.code1));
        return ButtonAssignment::fromFunction(m_catalogue, m_systemKeyList, macros, function, m_translate);
    }

    if (const auto match = findByName(text))
        return ButtonAssignment::fromCatalogue(match->section, match->entry, m_translate);
    return QStringLiteral("unknown function '%1'; give a catalogue name, macro:N or TYPE/CODE1/CODE2/CODE3")
        .arg(text);
}

QStringList FunctionParser::catalogueNames(const FunctionCatalogue& catalogue) {
    QStringList names;
    for (const FunctionCatalogue::Match& match : searched(catalogue)) {
        if (!names.contains(match.entry.name))
            names.append(match.entry.name);
    }
    return names;
}

std::optional<FunctionCatalogue::Match> FunctionParser::findByName(const QString& text) const {
    const QList<FunctionCatalogue::Match> entries = searched(m_catalogue);
    // The catalogue's own spelling wins over a name that only matches in another case or in English.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const FunctionCatalogue::Match& match : entries) {
            const bool named = match.entry.name.compare(text, sensitivity) == 0;
            const bool english = sensitivity == Qt::CaseInsensitive &&
                                 m_english(match.entry.name).compare(text, Qt::CaseInsensitive) == 0;
            if (named || english)
                return match;
        }
    }
    return std::nullopt;
}
