#include "protocol/datafiletable.h"

#include <QFile>

namespace {

const QString RelativePrefix = QStringLiteral("./");
const QString ResourceFolder = QStringLiteral(":/data/");

} // namespace

const QStringList& DataFileTable::dataFileTable() {
    static const QStringList names{
        QStringLiteral("./keyinfos.json"),        QStringLiteral("./keys.json"),
        QStringLiteral("./mouse_info_k512.json"), QStringLiteral("./mouse_info_r215.json"),
        QStringLiteral("./newKeyInfos.json"),
    };
    return names;
}

std::optional<QByteArray> DataFileTable::read(const QString& relativeName) {
    if (!dataFileTable().contains(relativeName))
        return std::nullopt;
    QFile file(ResourceFolder + relativeName.mid(RelativePrefix.size()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
