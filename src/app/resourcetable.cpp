#include "app/resourcetable.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString HomePage = QStringLiteral("index.html");

QHash<QString, QString> embeddedEntries() {
    QHash<QString, QString> entries;
    // Qt keeps resources of its own under these folders of the same tree; they are not ours to serve.
    const QStringList foreign = {QStringLiteral("qt-project.org"), QStringLiteral("qt")};
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(2);
        if (!foreign.contains(name.section(QLatin1Char('/'), 0, 0)))
            entries.insert(name, path);
    }
    const QString screens = QStringLiteral("qrc:/qt/qml/Krv512qx/");
    entries.insert(HomePage, screens + QStringLiteral("HomePage.qml"));
    entries.insert(QStringLiteral("detail.html"), screens + QStringLiteral("DetailPage.qml"));
    entries.insert(QStringLiteral("404.html"), screens + QStringLiteral("NotFoundPage.qml"));
    return entries;
}

QString decodePath(const QString& path) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
}

} // namespace

ResourceTable::ResourceTable(QHash<QString, QString> entries) : m_entries(std::move(entries)) {}

const ResourceTable& ResourceTable::embedded() {
    static const ResourceTable table(embeddedEntries());
    return table;
}

std::optional<ResolvedResource> ResourceTable::resolve(const QString& requestPath) const {
    QString path = requestPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path = decodePath(path);
    const QString name = path.isEmpty() ? HomePage : path.mid(1);

    for (const QString& candidate : {name, name + QStringLiteral(".html"), HomePage}) {
        const auto it = m_entries.constFind(candidate);
        if (it == m_entries.constEnd())
            continue;
        ResolvedResource resource{candidate, *it, {}};
        resource.mediaType = mediaType(candidate, read(resource).left(8));
        return resource;
    }
    return std::nullopt;
}

QByteArray ResourceTable::read(const ResolvedResource& resource) const {
    const QString location = resource.location.startsWith(QLatin1String("qrc:"))
                                 ? QLatin1Char(':') + QUrl(resource.location).path()
                                 : resource.location;
    QFile file(location);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ResourceTable::resourceBase(const QString& pagePath) {
    const bool detail = pagePath.endsWith(QLatin1String("/detail")) ||
                        pagePath.endsWith(QLatin1String("/detail/")) ||
                        pagePath.contains(QLatin1String("/detail/"));
    return detail ? QStringLiteral("..") : QStringLiteral(".");
}

Router::PageLookup ResourceTable::pages() const {
    return [this](const QString& path) {
        const std::optional<ResolvedResource> page = resolve(path);
        return Router::Page{page ? QUrl(page->location) : QUrl(), resourceBase(path)};
    };
}

QString ResourceTable::mediaType(const QString& name, const QByteArray& head) {
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (head.startsWith(QByteArray("\x00\x00\x01\x00", 4)))
        return QStringLiteral("image/x-icon");

    static const QHash<QString, QString> byExtension = {
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("js"), QStringLiteral("text/javascript")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
    };
    return byExtension.value(QFileInfo(name).suffix().toLower(), QStringLiteral("application/octet-stream"));
}
