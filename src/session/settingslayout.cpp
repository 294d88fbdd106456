#include "session/settingslayout.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

constexpr qsizetype LongestProductPart = 120;

struct ListFile {
    const QString& keyPrefix;
    QString filePrefix;
};

// The key a set-aside text was kept under names the key it was kept for.
QString keptFor(const QString& key) {
    const qsizetype mark = key.lastIndexOf(QStringLiteral(".unreadable-"));
    return mark > 0 ? key.left(mark) : key;
}

// Only letters, digits, '-' and '_' stand as they are; every other byte is written as %XX. Names too long
// for a file system keep their start and a digest of the whole.
QString fileSafe(const QString& name) {
    QString safe = QString::fromLatin1(QUrl::toPercentEncoding(name, {}, ".~"));
    if (safe.size() > LongestProductPart)
        safe = safe.left(LongestProductPart) + QLatin1Char('~') +
               QString::fromLatin1(
                   QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return safe;
}

} // namespace

QString SettingsLayout::fileNameOf(const QString& key) {
    const QString owner = keptFor(key);
    const ListFile lists[] = {{MacroListPrefix, QStringLiteral("macros-")},
                              {ProfileListPrefix, QStringLiteral("profiles-")},
                              {LoadUnderWayPrefix, QStringLiteral("loading-")}};
    for (const ListFile& list : lists) {
        if (owner.startsWith(list.keyPrefix))
            return list.filePrefix + fileSafe(owner.mid(list.keyPrefix.size())) + QStringLiteral(".json");
    }
    return MainFileName;
}

bool SettingsLayout::isSettingsFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".json")) && !name.startsWith(QLatin1Char('.'));
}

QString SettingsLayout::folderOf(const QString& location) {
    return location.endsWith(QStringLiteral(".json")) ? location.chopped(5) : location;
}

QString SettingsLayout::formerFileOf(const QString& folder) {
    return folder + QStringLiteral(".json");
}

QString SettingsLayout::formerFileBackupOf(const QString& folder) {
    return formerFileOf(folder) + QStringLiteral(".moved-into-folder");
}
