#pragma once

#include <QQuickImageProvider>

// Pictures drawn in one colour, as the tab bar's icons follow their tab's text colour. The id is
// "RRGGBB/path" with path under the embedded resources, e.g. "image://tinted/FF5019/svgs/tab_dpi.svg".
// Every painted pixel takes the colour and keeps its own coverage.
class TintedSvgProvider : public QQuickImageProvider {
public:
    static inline const QString Name = QStringLiteral("tinted");

    TintedSvgProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
