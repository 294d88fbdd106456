#include "app/autostartentry.h"

#include "cli/configuratorusage.h"
#include "session/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An argument of the Exec key: inside double quotes, `"`, `` ` ``, `$` and `\` take a backslash; the value
// is then a string value, whose own escape doubles every backslash; `%` introduces field codes, so a literal
// one is doubled.
QString execArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

// A string value on one line: line breaks and tabs would end or bend the entry.
QString stringValue(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', QStringLiteral("\\n"));
    value.replace(u'\r', QStringLiteral("\\r"));
    value.replace(u'\t', QStringLiteral("\\t"));
    return value;
}

} // namespace

AutostartEntry::AutostartEntry(QString folder, QString fileName)
    : m_folder(std::move(folder)), m_fileName(std::move(fileName)) {}

AutostartEntry AutostartEntry::forUser(const QString& fileName) {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/autostart"),
            fileName};
}

QString AutostartEntry::path() const {
    return m_folder + u'/' + m_fileName;
}

bool AutostartEntry::isEnabled() const {
    return QFileInfo(path()).isFile();
}

std::optional<QString> AutostartEntry::enable(const QString& program, const QString& name) const {
    // An Exec line has no way to carry a line break.
    if (program.contains(u'\n') || program.contains(u'\r'))
        return QStringLiteral("the program's path holds a line break");
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder %1 cannot be made").arg(m_folder);
    return RegularFile::write(path(), content(program, name));
}

std::optional<QString> AutostartEntry::disable() const {
    const QFileInfo entry(path());
    if (!entry.exists() && !entry.isSymLink())
        return std::nullopt;
    if (const auto problem = RegularFile::kindProblem(path()))
        return problem;
    if (!QFile::remove(path()))
        return QStringLiteral("%1 cannot be removed").arg(path());
    return std::nullopt;
}

QByteArray AutostartEntry::content(const QString& program, const QString& name) {
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2 %3\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(stringValue(name), execArgument(program), ConfiguratorUsage::HiddenOption);
    return text.toUtf8();
}
