// krv512qx-docgen MAN1_FOLDER COMPLETIONS_FOLDER: writes the manual pages of krv512qx and krv512qx-ctl
// and the bash completion of krv512qx-ctl, from the tables and texts the programs print their help from.
// The build runs it; it is not installed.

#include "cli/completionscript.h"
#include "cli/configuratorusage.h"
#include "cli/helptext.h"
#include "cli/manpage.h"
#include "keys/shippedkeydata.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

void complain(const QString& message) {
    std::fprintf(stderr, "krv512qx-docgen: %s\n", message.toLocal8Bit().constData());
}

// The error, or nothing once the file holds the text.
std::optional<QString> write(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QStringLiteral("%1: the folder cannot be made").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        complain(QStringLiteral("usage: krv512qx-docgen MAN1_FOLDER COMPLETIONS_FOLDER"));
        return 1;
    }
    const QString man1 = QString::fromLocal8Bit(argv[1]);
    const QString completions = QString::fromLocal8Bit(argv[2]);
    const ShippedKeyData& shipped = ShippedKeyData::get();
    if (!shipped.catalogue()) {
        complain(shipped.error());
        return 1;
    }
    const QString version = QStringLiteral(KRV_APP_VERSION);
    const QList<std::pair<QString, QString>> files{
        {man1 + QLatin1Char('/') + ConfiguratorUsage::Program + QStringLiteral(".1"),
         ManPage::configurator(version)},
        {man1 + QLatin1Char('/') + HelpText::Program + QStringLiteral(".1"), ManPage::controller(version)},
        {completions + QLatin1Char('/') + HelpText::Program, CompletionScript::bash(*shipped.catalogue())},
    };
    for (const auto& [path, text] : files) {
        if (const std::optional<QString> error = write(path, text)) {
            complain(*error);
            return 1;
        }
    }
    return 0;
}
