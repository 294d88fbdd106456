#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// Device cards and shadows are drawn once into layers over the animated home screen. Qt 6.4's software
// renderer draws layers black or not at all at a pixel ratio other than 1; CTest runs this at twice the
// pixels, where a card must still show its face.
class LayeredPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void aDeviceCardShowsAtEveryPixelRatio();
    void aDeviceCardIsWholePixels();
};

namespace {

// A device card in a view's scene, owned by the caller.
QQuickItem* deviceCardIn(QQuickView& view) {
    // Qt 6.4 does not yet search the folder where the module's qmldir is embedded.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick; import Krv512qx; Item { width: 320; height: 560; DeviceCard { label: "
                      "\"KRV512QX\"; productName: \"KRV512QX\" } }",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root)
        qWarning() << component.errorString();
    else
        root->setParentItem(view.contentItem());
    return root;
}

} // namespace

void LayeredPicturesTest::aDeviceCardShowsAtEveryPixelRatio() {
    QQuickView view;
    view.setColor(QColor(0, 4, 40));
    QQuickItem* root = deviceCardIn(view);
    QVERIFY(root);
    view.resize(320, 560);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The product picture loads on a thread of its own; the test ends only once it is in.
    const auto pictureLoaded = [root] {
        const auto items = root->findChildren<QQuickItem*>();
        return std::any_of(items.cbegin(), items.cend(), [](const QQuickItem* item) {
            return item->inherits("QQuickImage") && item->property("status").toInt() == 1;
        });
    };
    QTRY_VERIFY(pictureLoaded());
    // The card's face: white at 16 % over the night, left of the picture and below the name.
    const auto faceShows = [&view] {
        const QImage shot = view.grabWindow();
        const qreal scale = qreal(shot.width()) / view.width();
        const QRgb face = shot.pixel(int(24 * scale), int(200 * scale));
        return qRed(face) > 25 && qGreen(face) > 25 && qBlue(face) > 60;
    };
    QTRY_VERIFY(faceShows());
    delete root;
}

// The star field behind a card changes at every frame, so the card's layer is blended afresh each time. At a
// fraction of a pixel in size it would be scaled too, which on the software renderer cost a fifth of a frame.
void LayeredPicturesTest::aDeviceCardIsWholePixels() {
    QQuickView view;
    const std::unique_ptr<QQuickItem> root(deviceCardIn(view));
    QVERIFY(root);
    const QQuickItem* card = root->childItems().value(0);
    QVERIFY(card);
    QVERIFY(card->height() > 0);
    QCOMPARE(card->width(), std::round(card->width()));
    QCOMPARE(card->height(), std::round(card->height()));
}

QTEST_MAIN(LayeredPicturesTest)
#include "layeredpicturestest.moc"
