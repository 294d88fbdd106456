#include "app/resourcetable.h"

#include <QtTest>

class ResourceTableTest : public QObject {
    Q_OBJECT

private slots:
    void resolvesRequestPaths_data();
    void resolvesRequestPaths();
};

void ResourceTableTest::resolvesRequestPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mediaType");

    QTest::newRow("root") << "/" << "index.html" << "text/html";
    QTest::newRow("empty") << "" << "index.html" << "text/html";
    QTest::newRow("detail") << "/detail" << "detail.html" << "text/html";
    QTest::newRow("svg") << "/svgs/mode_usb.svg" << "svgs/mode_usb.svg" << "image/svg+xml";
}

void ResourceTableTest::resolvesRequestPaths() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, mediaType);
    const auto resource = ResourceTable::embedded().resolve(path);
    QVERIFY(resource);
    QCOMPARE(resource->name, name);
    QCOMPARE(resource->mediaType, mediaType);
}

QTEST_GUILESS_MAIN(ResourceTableTest)
#include "resourcetabletest.moc"
