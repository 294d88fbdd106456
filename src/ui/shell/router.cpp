#include "ui/shell/router.h"

#include "ui/shell/shellobjects.h"

#include <QUrlQuery>

Router::Router(PageLookup lookup, QObject* parent) : QObject(parent), m_lookup(std::move(lookup)) {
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

    m_route = path;
    m_page = m_lookup(path);
    m_query = query;
    emit routeChanged();
}

Router* Router::create(QQmlEngine* engine, QJSEngine*) {
    return ShellObjects::lend(ShellObjects::of(engine).router);
}
