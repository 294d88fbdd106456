/*
 * Splits the id at its first slash into a colour and a resource path, renders the picture onto a
 * transparent image and recolours it there.
 */
#include "ui/shell/tintedsvgprovider.h"

#include <QPainter>
#include <QSvgRenderer>

TintedSvgProvider::TintedSvgProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedSvgProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor colour(QLatin1Char('#') + id.left(slash));
    QSvgRenderer renderer(QLatin1Char(':') + id.mid(slash));
    // Without a slash, left() and mid() both return the whole id for -1, hence the separate check.
    if (slash < 0 || !colour.isValid() || !renderer.isValid())
        return {};
    const QSize target =
        requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : renderer.defaultSize();
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Set only after rendering: the fill is then scaled by the alpha already drawn.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    if (size)
        *size = target;
    return image;
}
