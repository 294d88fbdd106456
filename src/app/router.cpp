#include "app/router.h"

#include <QUrlQuery>

Router::Router(const ResourceTable& table, QObject* parent) : QObject(parent), m_table(table) {
    navigate(QStringLiteral("/"));
}

void Router::navigate(const QString& target) {
    const qsizetype queryStart = target.indexOf(QLatin1Char('?'));
    QString path = queryStart < 0 ? target : target.left(queryStart);
    // The home screen asks for "/detail/"; the route itself is "/detail".
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);

    QVariantMap query;
    if (queryStart >= 0) {
        const QUrlQuery items(target.mid(queryStart + 1));
        for (const auto& [key, value] : items.queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
    }

    const std::optional<ResolvedResource> page = m_table.resolve(path);
    m_route = path;
    m_pageUrl = page ? QUrl(page->location) : QUrl();
    m_query = query;
    emit routeChanged();
}
