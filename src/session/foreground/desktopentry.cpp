/*
 * Turns the text of a desktop entry into a DesktopEntry and picks the name to show for a language.
 * parse walks the bytes line by line and decodes values with unescaped as their keys turn up. Exec
 * is held back until the loop ends, when readExec splits it with execWords into the program's file
 * name and a Steam game id. nameFor later looks up the collected translations with the keys
 * localeKeys derives from a language code.
 */
#include "session/foreground/desktopentry.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

constexpr QByteArrayView EntryGroup("Desktop Entry");
constexpr QByteArrayView LocalizedNamePrefix("Name[");
constexpr QLatin1StringView SteamLaunchPrefix("steam://rungameid/");

// The escapes a string value may hold. Any other backslash is kept with what follows it: Exec's quoting
// has escapes of its own that are read after these.
QString unescaped(QByteArrayView value) {
    if (!value.contains('\\'))
        return QString::fromUtf8(value);
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // A backslash that ends the value has nothing to escape and is kept, which also keeps the
        // read of the next byte in range.
        if (c != '\\' || i + 1 == value.size()) {
            bytes.append(c);
            continue;
        }
        switch (const char next = value.at(++i)) {
        case 's':
            bytes.append(' ');
            break;
        case 'n':
            bytes.append('\n');
            break;
        case 't':
            bytes.append('\t');
            break;
        case 'r':
            bytes.append('\r');
            break;
        case '\\':
            bytes.append('\\');
            break;
        default:
            bytes.append('\\').append(next);
        }
    }
    return QString::fromUtf8(bytes);
}

// Exec's words as the program is started with them: double quotes with backslash escapes inside, and, as
// the shell-like parsers of the desktops also take them, single quotes and escapes outside quotes.
QStringList execWords(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    // Null while outside quotes, otherwise the character that closes the open quote, so the other
    // kind of quote is plain text inside it.
    QChar quote;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quote.isNull() && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
            continue;
        }
        // Set before quotes are looked at, so that "" yields an empty word instead of none.
        inWord = true;
        if (c == quote)
            quote = QChar();
        else if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\'')))
            quote = c;
        else if (c == QLatin1Char('\\') && quote != QLatin1Char('\'') && i + 1 < exec.size())
            word.append(exec.at(++i));
        else
            word.append(c);
    }
    // The last word has no blank after it, and one whose quote was never closed is kept as well.
    if (inWord)
        words.append(word);
    return words;
}

QString fileName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

bool isEnvironmentAssignment(const QString& word) {
    return word.indexOf(QLatin1Char('=')) > 0;
}

bool isAsciiNumber(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

std::optional<quint64> steamGameId(const QString& word) {
    if (!word.startsWith(SteamLaunchPrefix))
        return std::nullopt;
    const QStringView digits = QStringView(word).sliced(SteamLaunchPrefix.size());
    bool ok = false;
    const quint64 id = digits.toULongLong(&ok);
    // toULongLong alone would also take a plus sign or surrounding blanks, so the digits are
    // checked too; an empty or overflowing number already fails in ok.
    return ok && isAsciiNumber(digits) ? std::optional(id) : std::nullopt;
}

void readExec(const QString& exec, DesktopEntry& entry) {
    const QStringList words = execWords(exec);
    qsizetype program = 0;
    // For "env A=1 /usr/bin/foo %U" the index moves past env and A=1 to 2, which gives "foo". When
    // nothing follows the assignments, the entry's fields stay unset.
    if (!words.isEmpty() && fileName(words.first()) == QLatin1String("env")) {
        program = 1;
        while (program < words.size() && isEnvironmentAssignment(words.at(program)))
            ++program;
    }
    if (program >= words.size())
        return;
    entry.execProgram = fileName(words.at(program));
    // Only the arguments after the program are searched, and the first game id found wins.
    for (qsizetype i = program + 1; i < words.size() && !entry.steamGameId; ++i)
        entry.steamGameId = steamGameId(words.at(i));
}

bool isTrue(QByteArrayView value) {
    return value == QByteArrayView("true") || value == QByteArrayView("1");
}

// The locale's keys from the most to the least particular, as the format orders lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER and lang; an encoding is never part of a key.
QStringList localeKeys(const QString& languageCode) {
    // For "sr_RS.UTF-8@latin" the modifier is "@latin", the locale "sr_RS" and the language "sr",
    // giving sr_RS@latin, sr_RS, sr@latin, sr.
    const qsizetype at = languageCode.indexOf(QLatin1Char('@'));
    const QString modifier = at < 0 ? QString() : languageCode.mid(at);
    // Without a modifier, at is -1 and left returns the whole code.
    const QString locale = languageCode.left(at).section(QLatin1Char('.'), 0, 0);
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    QStringList keys;
    if (!modifier.isEmpty())
        keys.append(locale + modifier);
    keys.append(locale);
    if (!modifier.isEmpty())
        keys.append(language + modifier);
    keys.append(language);
    // A code without a country, such as "de", gives the same locale and language, and an empty
    // code must leave no key.
    keys.removeDuplicates();
    keys.removeAll(QString());
    return keys;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(QByteArrayView text) {
    DesktopEntry entry;
    bool inEntryGroup = false;
    bool isApplication = false;
    bool hidden = false;
    QString exec;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // Trimming also drops the carriage return of a CRLF line ending.
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Any header after the entry group ends the reading, so the Name and Exec of a later
        // action group cannot replace the application's own.
        if (line.startsWith('[') && line.endsWith(']')) {
            // Only the first group counts: a later group of the same name is a damaged file's.
            if (inEntryGroup)
                break;
            inEntryGroup = line.sliced(1, line.size() - 2) == EntryGroup;
            continue;
        }
        // The first equals sign splits the line, so a value such as "env A=1 foo" keeps its own.
        const qsizetype equals = line.indexOf('=');
        if (!inEntryGroup || equals <= 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        // A repeated key overwrites the earlier value. "Name[de]" is stored under "de", while
        // "Name[]" fails the length check and is skipped.
        if (key == QByteArrayView("Type"))
            isApplication = value == QByteArrayView("Application");
        else if (key == QByteArrayView("Hidden"))
            hidden = isTrue(value);
        else if (key == QByteArrayView("Name"))
            entry.name = unescaped(value);
        else if (key.startsWith(LocalizedNamePrefix) && key.endsWith(']') &&
                 key.size() > LocalizedNamePrefix.size() + 1)
            entry.localizedNames.insert(QString::fromUtf8(key.sliced(LocalizedNamePrefix.size()).chopped(1)),
                                        unescaped(value));
        else if (key == QByteArrayView("Icon"))
            entry.icon = unescaped(value);
        else if (key == QByteArrayView("Exec"))
            exec = unescaped(value);
        else if (key == QByteArrayView("StartupWMClass"))
            entry.startupWmClass = unescaped(value);
    }
    // Decided only after the loop, since Type and Hidden may stand anywhere in the group; an entry
    // without Type is turned down too.
    if (!isApplication || hidden)
        return std::nullopt;
    readExec(exec, entry);
    return entry;
}

QString DesktopEntry::nameFor(const QString& languageCode) const {
    for (const QString& key : localeKeys(languageCode)) {
        const QString translated = localizedNames.value(key);
        // An empty translation counts as missing, so the next, less particular key is tried.
        if (!translated.isEmpty())
            return translated;
    }
    return name;
}
