#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

// Device cards and shadows are drawn once into layers over the animated home screen. Qt 6.4's software
// renderer draws layers black or not at all at a pixel ratio other than 1; CTest runs this at twice the
// pixels, where a card must still show its face.
class LayeredPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void aDeviceCardShowsAtEveryPixelRatio();
};

void LayeredPicturesTest::aDeviceCardShowsAtEveryPixelRatio() {
    QQuickView view;
    // Qt 6.4 does not yet search the folder where the module's qmldir is embedded.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setColor(QColor(0, 4, 40));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick; import Krv512qx; Item { width: 320; height: 560; DeviceCard { label: "
                      "\"KRV512QX\"; productName: \"KRV512QX\" } }",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    root->setParentItem(view.contentItem());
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

QTEST_MAIN(LayeredPicturesTest)
#include "layeredpicturestest.moc"
