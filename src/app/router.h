#pragma once

#include "app/resourcetable.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Moves between the interface's routes ("/" and "/detail" with its query). Each route resolves through
// the resource table to the screen that shows it; the new screen replaces the old one whole.
class Router : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap query READ query NOTIFY routeChanged)
    Q_PROPERTY(QString resourceBase READ resourceBase NOTIFY routeChanged)

public:
    explicit Router(const ResourceTable& table, QObject* parent = nullptr);

    QString route() const { return m_route; }
    QUrl pageUrl() const { return m_pageUrl; }
    QVariantMap query() const { return m_query; }
    QString resourceBase() const { return ResourceTable::resourceBase(m_route); }

    // target: a path with an optional query, e.g. "/detail/?productName=USB%20DONGLE".
    Q_INVOKABLE void navigate(const QString& target);

signals:
    void routeChanged();

private:
    const ResourceTable& m_table;
    QString m_route;
    QUrl m_pageUrl;
    QVariantMap m_query;
};
