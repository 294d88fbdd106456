#include "session/settingsfile.h"

#include "protocol/jsontextwriter.h"
#include "session/regularfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

Q_LOGGING_CATEGORY(lcSettings, "krv.session.settings")

namespace {

// The text members of a settings file, and what kept the file from being read whole.
struct ParsedSettings {
    SettingsFile::Values texts;
    QString problem;
};

ParsedSettings parseSettings(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {{}, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset)};
    if (!doc.isObject())
        return {{}, QStringLiteral("not a JSON object")};

    ParsedSettings parsed;
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it->isString())
            parsed.texts.insert(it.key(), it->toString());
        else
            parsed.problem = QStringLiteral("the value of \"%1\" is not a text").arg(it.key());
    }
    return parsed;
}

std::optional<QString> textAt(const SettingsFile::Values& values, const QString& key) {
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

QStringList differingKeys(const SettingsFile::Values& before, const SettingsFile::Values& after) {
    QStringList keys;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (textAt(before, it.key()) != *it)
            keys << it.key();
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            keys << it.key();
    }
    return keys;
}

// A name that no earlier set-aside file holds, so that a second unreadable file never replaces the first.
QString unusedAsidePath(const QString& filePath) {
    const QString base = filePath + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    return RegularFile::unusedPath(base);
}

SettingsFile::Values changed(SettingsFile::Values values, const QString& key,
                             const std::optional<QString>& next) {
    if (next)
        values.insert(key, *next);
    else
        values.remove(key);
    return values;
}

} // namespace

SettingsFile::SettingsFile(QString path, Tell tell) : m_path(std::move(path)), m_tell(std::move(tell)) {}

QByteArray SettingsFile::text(const Values& values) {
    if (values.isEmpty())
        return QByteArrayLiteral("{\n}\n");
    QByteArray out = QByteArrayLiteral("{\n");
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        out += "    ";
        JsonTextWriter::appendText(out, it.key());
        out += ": ";
        JsonTextWriter::appendText(out, *it);
        out += std::next(it) == values.constEnd() ? "\n" : ",\n";
    }
    out += "}\n";
    return out;
}

std::optional<QString> SettingsFile::get(const QString& key) const {
    return textAt(m_values, key);
}

QStringList SettingsFile::read() {
    const Values fresh = withUnsaved(readFile());
    const QStringList keys = differingKeys(m_values, fresh);
    m_values = fresh;
    return keys;
}

SettingsFile::Update SettingsFile::update(const QString& key, const Updater& fn) {
    const Values onDisk = readFile();
    const Values stored = withUnsaved(onDisk);
    Update result = apply(key, fn, stored);
    // The key itself now holds this change's result; only the others were changed elsewhere.
    result.external.removeAll(key);
    if (m_values != onDisk)
        save(m_values, onDisk);
    return result;
}

SettingsFile::Update SettingsFile::updateWaiting(const QString& key, const Updater& fn) {
    Update result = apply(key, fn, m_values);
    m_unsaved.insert(key, result.next);
    m_waiting = true;
    return result;
}

SettingsFile::Update SettingsFile::apply(const QString& key, const Updater& fn, const Values& stored) {
    Update result;
    result.external = differingKeys(m_values, stored);
    const std::optional<QString> current = textAt(stored, key);
    result.next = fn(current);
    result.changed = result.next != current;
    m_values = changed(stored, key, result.next);
    return result;
}

QStringList SettingsFile::writeWaiting() {
    m_waiting = false;
    const Values onDisk = readFile();
    const Values values = withUnsaved(onDisk);
    const QStringList external = differingKeys(m_values, values);
    if (values != onDisk)
        save(values, onDisk);
    else
        m_unsaved.clear();
    m_values = values;
    return external;
}

SettingsFile::Values SettingsFile::readFile() {
    if (!QFileInfo::exists(m_path)) {
        m_seen = false;
        m_onDisk = {};
        m_readProblem.reset();
        m_unreplaceable.reset();
        return {};
    }
    const auto content = RegularFile::read(m_path, std::nullopt);
    if (const auto* reason = std::get_if<QString>(&content)) {
        m_seen = false;
        noteUnreadable(*reason);
        return m_values;
    }
    const QByteArray& bytes = std::get<QByteArray>(content);
    // Nothing changed since this file last read or wrote it: what it parsed then still holds.
    if (m_seen && bytes == m_lastSeen)
        return m_onDisk;
    m_lastSeen = bytes;
    m_seen = false;
    const ParsedSettings parsed = parseSettings(bytes);
    // No program of ours writes an empty file: it is new, or being written in place by another tool. It
    // holds nothing that setting it aside could save, and no reason to forget what is known here.
    if (bytes.trimmed().isEmpty() || parsed.problem.isEmpty()) {
        m_readProblem.reset();
        m_unreplaceable.reset();
        if (bytes.trimmed().isEmpty())
            return m_values;
        m_onDisk = parsed.texts;
        m_seen = true;
        return m_onDisk;
    }
    return setFileAside(parsed.problem, parsed.texts);
}

void SettingsFile::noteUnreadable(const QString& reason) {
    if (m_readProblem == reason)
        return;
    m_readProblem = reason;
    qCWarning(lcSettings).noquote() << "cannot read" << m_path << reason;
    m_tell({.kind = SettingsNotice::Kind::FileUnreadable, .reason = reason, .file = m_path});
}

SettingsFile::Values SettingsFile::setFileAside(const QString& problem, const Values& texts) {
    // Values already read keep what was read whole, so they do not vanish from the screens that show them;
    // the file's own text members are newer and win.
    Values recovered = m_values;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        recovered.insert(it.key(), *it);

    // A linked settings file stays a link: its target is what is moved, and the next write goes through
    // the link to a new file in the target's place.
    const QString target = RegularFile::resolved(m_path);
    const QString asidePath = unusedAsidePath(target);
    QFile unreadable(target);
    if (!unreadable.rename(asidePath)) {
        // Replacing the file now would lose it: every write fails until it is readable or gone.
        m_unreplaceable =
            QStringLiteral("%1, and it could not be moved aside (%2)").arg(problem, unreadable.errorString());
        noteUnreadable(*m_unreplaceable);
        return recovered;
    }
    m_readProblem.reset();
    m_unreplaceable.reset();
    m_setAsidePath = asidePath;
    qCWarning(lcSettings).noquote()
        << QStringLiteral("The settings file %1 cannot be read (%2). It was kept as %3, and the settings go "
                          "on with the text values that could be kept.")
               .arg(m_path, problem, asidePath);
    m_tell({.kind = SettingsNotice::Kind::FileSetAside,
            .reason = problem,
            .keptAs = asidePath,
            .valuesKept = !recovered.isEmpty(),
            .file = m_path});
    m_seen = false;
    m_onDisk = {};
    if (!recovered.isEmpty())
        save(recovered, {});
    return recovered;
}

SettingsFile::Values SettingsFile::withUnsaved(Values values) const {
    for (auto it = m_unsaved.constBegin(); it != m_unsaved.constEnd(); ++it)
        values = changed(values, it.key(), it.value());
    return values;
}

void SettingsFile::save(const Values& values, const Values& onDisk) {
    const std::optional<QString> failure = m_unreplaceable ? m_unreplaceable : replace(values);
    if (!failure) {
        m_unsaved.clear();
        m_waiting = false;
        if (m_unsavedReason) {
            m_unsavedReason.reset();
            m_tell({.kind = SettingsNotice::Kind::WriteRecovered, .file = m_path});
        }
        return;
    }
    for (const QString& key : differingKeys(onDisk, values))
        m_unsaved.insert(key, textAt(values, key));
    noteWriteFailed(*failure);
}

std::optional<QString> SettingsFile::replace(const Values& values) {
    if (const std::optional<QString> problem = RegularFile::kindProblem(m_path))
        return problem;
    // Removing a file is one step the system makes whole, and needs no flush: a file that comes back after
    // a crash holds a value that was stored before.
    if (values.isEmpty() && !QFileInfo(m_path).isSymLink()) {
        QFile file(m_path);
        if (file.exists() && !file.remove())
            return file.errorString();
        m_seen = false;
        m_onDisk = {};
        return std::nullopt;
    }
    const QByteArray bytes = text(values);
    if (const std::optional<QString> failure = RegularFile::write(m_path, bytes))
        return failure;
    m_lastSeen = bytes;
    m_onDisk = values;
    m_seen = true;
    return std::nullopt;
}

void SettingsFile::noteWriteFailed(const QString& reason) {
    // A failure lasts until a write succeeds; telling it once is enough unless its reason changes.
    if (m_unsavedReason != reason) {
        qCWarning(lcSettings).noquote() << "cannot write" << m_path << reason;
        m_tell({.kind = SettingsNotice::Kind::WriteFailed, .reason = reason, .file = m_path});
    }
    m_unsavedReason = reason;
}
