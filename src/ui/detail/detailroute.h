#pragma once

#include <QString>
#include <QVariantMap>

// The detail screen's route and its one query parameter. The product name travels percent-encoded once,
// as a browser's encodeURIComponent would, so every name (spaces, "&", Chinese) arrives unchanged after
// the router's one decoding.
class DetailRoute {
public:
    static inline const QString Path = QStringLiteral("/detail/");
    static inline const QString ProductNameKey = QStringLiteral("productName");

    // Every character outside letters, digits and - _ . ! ~ * ' ( ) as UTF-8 bytes in %XX form.
    static QString encodeComponent(const QString& text);
    static QString target(const QString& productName);
    // The decoded parameter as the router hands it over; empty when absent.
    static QString productName(const QVariantMap& query);
};
