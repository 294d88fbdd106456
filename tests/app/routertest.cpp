#include "ui/shell/router.h"

#include "app/resourcetable.h"

#include <QtTest>

class RouterTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheHomeScreen();
    void detailRouteCarriesTheDecodedProductName_data();
    void detailRouteCarriesTheDecodedProductName();
    void goingBackHomeDropsTheQuery();
};

static const QUrl HomeScreen(QStringLiteral("qrc:/qt/qml/Krv512qx/HomePage.qml"));
static const QUrl DetailScreen(QStringLiteral("qrc:/qt/qml/Krv512qx/DetailPage.qml"));

void RouterTest::startsOnTheHomeScreen() {
    const Router router(ResourceTable::embedded().pages());
    QCOMPARE(router.route(), QStringLiteral("/"));
    QCOMPARE(router.pageUrl(), HomeScreen);
    QCOMPARE(router.resourceBase(), QStringLiteral("."));
    QVERIFY(router.query().isEmpty());
}

void RouterTest::detailRouteCarriesTheDecodedProductName_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("productName");

    QTest::newRow("encoded space") << "/detail/?productName=USB%20DONGLE"
                                   << "USB DONGLE";
    QTest::newRow("encoded ampersand") << "/detail/?productName=A%26B"
                                       << "A&B";
    QTest::newRow("encoded plus") << "/detail/?productName=A%2BB"
                                  << "A+B";
    QTest::newRow("encoded UTF-8") << "/detail/?productName=%E6%97%A0%E7%BA%BF%E9%BC%A0%E6%A0%87"
                                   << QStringLiteral("无线鼠标");
    QTest::newRow("without trailing slash") << "/detail?productName=K512"
                                            << "K512";
}

void RouterTest::detailRouteCarriesTheDecodedProductName() {
    QFETCH(QString, target);
    QFETCH(QString, productName);
    Router router(ResourceTable::embedded().pages());
    QSignalSpy changed(&router, &Router::routeChanged);

    router.navigate(target);

    QCOMPARE(changed.size(), 1);
    QCOMPARE(router.route(), QStringLiteral("/detail"));
    QCOMPARE(router.pageUrl(), DetailScreen);
    QCOMPARE(router.query(), QVariantMap({{QStringLiteral("productName"), productName}}));
    QCOMPARE(router.resourceBase(), QStringLiteral(".."));
}

void RouterTest::goingBackHomeDropsTheQuery() {
    Router router(ResourceTable::embedded().pages());
    router.navigate(QStringLiteral("/detail/?productName=USB%20DONGLE"));

    router.navigate(QStringLiteral("/"));

    QCOMPARE(router.route(), QStringLiteral("/"));
    QCOMPARE(router.pageUrl(), HomeScreen);
    QVERIFY(router.query().isEmpty());
    QCOMPARE(router.resourceBase(), QStringLiteral("."));
}

QTEST_GUILESS_MAIN(RouterTest)
#include "routertest.moc"
