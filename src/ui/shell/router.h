#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// Moves between the interface's routes ("/" and "/detail" with its query). Each route resolves to the
// screen that shows it; the new screen replaces the old one whole.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap query READ query NOTIFY routeChanged)
    Q_PROPERTY(QString resourceBase READ resourceBase NOTIFY routeChanged)

public:
    // What a route's path shows: the screen, and the prefix its pictures' absolute paths take.
    struct Page {
        QUrl screen;
        QString resourceBase;
    };
    using PageLookup = std::function<Page(const QString& path)>;

    explicit Router(PageLookup lookup, QObject* parent = nullptr);
    static Router* create(QQmlEngine* engine, QJSEngine*);

    QString route() const { return m_route; }
    QUrl pageUrl() const { return m_page.screen; }
    QVariantMap query() const { return m_query; }
    QString resourceBase() const { return m_page.resourceBase; }

    // target: a path with an optional query, e.g. "/detail/?productName=USB%20DONGLE".
    Q_INVOKABLE void navigate(const QString& target);

signals:
    void routeChanged();

private:
    PageLookup m_lookup;
    QString m_route;
    Page m_page;
    QVariantMap m_query;
};
