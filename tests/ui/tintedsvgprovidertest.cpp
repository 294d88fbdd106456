/*
 * Requests pictures by ids made of a colour and an SVG path, such as FF5019/svgs/tab_dpi.svg, and
 * checks the colour, size and refusal of bad ids.
 */
#include "ui/shell/tintedsvgprovider.h"

#include <QTest>

class TintedSvgProviderTest : public QObject {
    Q_OBJECT

private slots:
    void paintedPixelsTakeTheColour();
    void badIdsGiveNoPicture_data();
    void badIdsGiveNoPicture();
};

void TintedSvgProviderTest::paintedPixelsTakeTheColour() {
    TintedSvgProvider provider;
    QSize size;
    const QImage image =
        provider.requestImage(QStringLiteral("FF5019/svgs/tab_dpi.svg"), &size, QSize(40, 40));
    QCOMPARE(size, QSize(40, 40));
    QCOMPARE(image.size(), QSize(40, 40));
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Partly transparent edge pixels are skipped, as rounding can shift their colour a
            // little.
            if (pixel.alpha() == 255) {
                ++painted;
                QCOMPARE(pixel.rgb(), QColor(0xFF, 0x50, 0x19).rgb());
            }
        }
    }
    // The loop would also pass on a blank image, so enough opaque pixels must have been compared.
    QVERIFY(painted > 20);
    // Without a requested size, the drawing's own.
    QVERIFY(!provider.requestImage(QStringLiteral("ffffff/svgs/tab_config.svg"), &size, QSize()).isNull());
    // The variable still held 40x40 from the first request, so 24x24 shows that this call wrote
    // it.
    QCOMPARE(size, QSize(24, 24));
}

void TintedSvgProviderTest::badIdsGiveNoPicture_data() {
    QTest::addColumn<QString>("id");
    // Each row spoils one part of the id; in the second, G is no hex digit.
    QTest::newRow("no colour") << QStringLiteral("svgs/tab_dpi.svg");
    QTest::newRow("bad colour") << QStringLiteral("GG0000/svgs/tab_dpi.svg");
    QTest::newRow("missing file") << QStringLiteral("ffffff/svgs/none.svg");
}

void TintedSvgProviderTest::badIdsGiveNoPicture() {
    QFETCH(QString, id);
    TintedSvgProvider provider;
    QSize size;
    QVERIFY(provider.requestImage(id, &size, QSize(20, 20)).isNull());
}

QTEST_MAIN(TintedSvgProviderTest)
#include "tintedsvgprovidertest.moc"
