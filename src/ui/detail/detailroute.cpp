/*
 * Builds the detail screen's address and reads the product name back from the query.
 */
#include "ui/detail/detailroute.h"

#include <QUrl>

QString DetailRoute::encodeComponent(const QString& text) {
    // For example, "A&B C" becomes "A%26B%20C", so the ampersand cannot end the parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

QString DetailRoute::target(const QString& productName) {
    return Path + QLatin1Char('?') + ProductNameKey + QLatin1Char('=') + encodeComponent(productName);
}

QString DetailRoute::productName(const QVariantMap& query) {
    return query.value(ProductNameKey).toString();
}
