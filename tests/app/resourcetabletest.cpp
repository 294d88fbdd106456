#include "app/resourcetable.h"

#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QSvgRenderer>
#include <QtTest>

// Locations in this table are never opened, so every media type comes from the name alone.
static QHash<QString, QString> pagesAndAssets() {
    return {
        {QStringLiteral("index.html"), QStringLiteral("home")},
        {QStringLiteral("detail.html"), QStringLiteral("detail")},
        {QStringLiteral("404.html"), QStringLiteral("not found")},
        {QStringLiteral("svgs/mode_usb.svg"), QStringLiteral("usb")},
        {QStringLiteral("USB DONGLE.txt"), QStringLiteral("spaced")},
        {QStringLiteral("bad\uFFFD.txt"), QStringLiteral("replaced")},
    };
}

class ResourceTableTest : public QObject {
    Q_OBJECT

private slots:
    void resolvesRequestPaths_data();
    void resolvesRequestPaths();
    void tableWithoutHomePageFindsNothing();
    void mediaTypes_data();
    void mediaTypes();
    void resourceBase_data();
    void resourceBase();
    void embeddedPathsResolveWithTheirMediaType_data();
    void embeddedPathsResolveWithTheirMediaType();
    void productPictureIsServedWhole();
    void rasterPicturesHaveTheSizesTheScreensExpect();
    void applicationIconHoldsSixSizes();
    void trayImageIsAPalettePng();
    void svgsRenderAtTheirStatedSize_data();
    void svgsRenderAtTheirStatedSize();
    void dataFilesAndCataloguesParse_data();
    void dataFilesAndCataloguesParse();
};

void ResourceTableTest::resolvesRequestPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("root") << "/"
                          << "index.html";
    QTest::newRow("empty") << ""
                           << "index.html";
    QTest::newRow("page by full name") << "/index.html"
                                       << "index.html";
    QTest::newRow("detail route") << "/detail"
                                  << "detail.html";
    QTest::newRow("detail route with slash") << "/detail/"
                                             << "detail.html";
    QTest::newRow("only one trailing slash is dropped") << "/detail//"
                                                        << "index.html";
    QTest::newRow("404 only by its own path") << "/404"
                                              << "404.html";
    QTest::newRow("made-up page") << "/settings"
                                  << "index.html";
    QTest::newRow("made-up page with slash") << "/settings/"
                                             << "index.html";
    QTest::newRow("made-up nested path") << "/svgs/missing.svg"
                                         << "index.html";
    QTest::newRow("asset") << "/svgs/mode_usb.svg"
                           << "svgs/mode_usb.svg";
    QTest::newRow("asset with slash") << "/svgs/mode_usb.svg/"
                                      << "svgs/mode_usb.svg";
    QTest::newRow("encoded space") << "/USB%20DONGLE.txt"
                                   << "USB DONGLE.txt";
    QTest::newRow("literal space") << "/USB DONGLE.txt"
                                   << "USB DONGLE.txt";
    QTest::newRow("invalid UTF-8") << "/bad%FF.txt"
                                   << "bad\uFFFD.txt";
    QTest::newRow("encoded slash decoded after the trailing one is dropped") << "/detail%2F"
                                                                             << "index.html";
}

void ResourceTableTest::resolvesRequestPaths() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    const auto resource = ResourceTable(pagesAndAssets()).resolve(path);
    QVERIFY(resource);
    QCOMPARE(resource->name, name);
    QCOMPARE(resource->location, pagesAndAssets().value(name));
}

void ResourceTableTest::tableWithoutHomePageFindsNothing() {
    QHash<QString, QString> entries = pagesAndAssets();
    entries.remove(QStringLiteral("index.html"));
    const ResourceTable table(entries);

    QVERIFY(!table.resolve(QStringLiteral("/")));
    QVERIFY(!table.resolve(QStringLiteral("/settings")));
    QCOMPARE(table.resolve(QStringLiteral("/detail/"))->name, QStringLiteral("detail.html"));
}

void ResourceTableTest::mediaTypes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("mediaType");

    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QByteArray ico("\x00\x00\x01\x00\x06\x00", 6);
    QTest::newRow("svg") << "svgs/mode_usb.svg" << QByteArray("<svg xml") << "image/svg+xml";
    QTest::newRow("png") << "logo.png" << png << "image/png";
    QTest::newRow("png by content alone") << "products/picture" << png << "image/png";
    QTest::newRow("png content wins over the name") << "picture.txt" << png << "image/png";
    QTest::newRow("ico") << "favicon.ico" << ico << "image/x-icon";
    QTest::newRow("ico by content alone") << "favicon" << ico << "image/x-icon";
    QTest::newRow("json") << "data/keys.json" << QByteArray("{\"a\":1}") << "application/json";
    QTest::newRow("txt") << "index.txt" << QByteArray("1:HL[") << "text/plain";
    QTest::newRow("html") << "detail.html" << QByteArray("<!DOCTYP") << "text/html";
    QTest::newRow("script") << "static/app.js" << QByteArray("(()=>{") << "text/javascript";
    QTest::newRow("style sheet") << "static/app.css" << QByteArray("body{") << "text/css";
    QTest::newRow("extension in capitals") << "LOGO.SVG" << QByteArray("<svg") << "image/svg+xml";
    QTest::newRow("unknown") << "blob.bin" << QByteArray("\x01\x02") << "application/octet-stream";
}

void ResourceTableTest::mediaTypes() {
    QFETCH(QString, name);
    QFETCH(QByteArray, head);
    QFETCH(QString, mediaType);
    QCOMPARE(ResourceTable::mediaType(name, head), mediaType);
}

void ResourceTableTest::resourceBase_data() {
    QTest::addColumn<QString>("pagePath");
    QTest::addColumn<QString>("base");

    QTest::newRow("detail") << "/detail"
                            << "..";
    QTest::newRow("detail with slash") << "/detail/"
                                       << "..";
    QTest::newRow("below detail") << "/detail/x"
                                  << "..";
    QTest::newRow("ends with detail") << "/x/detail"
                                      << "..";
    QTest::newRow("root") << "/"
                          << ".";
    QTest::newRow("details is another word") << "/details"
                                             << ".";
    QTest::newRow("empty") << ""
                           << ".";
}

void ResourceTableTest::resourceBase() {
    QFETCH(QString, pagePath);
    QFETCH(QString, base);
    QCOMPARE(ResourceTable::resourceBase(pagePath), base);
}

void ResourceTableTest::embeddedPathsResolveWithTheirMediaType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mediaType");

    QTest::newRow("home") << "/"
                          << "index.html"
                          << "text/html";
    QTest::newRow("detail") << "/detail/"
                            << "detail.html"
                            << "text/html";
    QTest::newRow("404") << "/404"
                         << "404.html"
                         << "text/html";
    QTest::newRow("svg") << "/svgs/mode_usb.svg"
                         << "svgs/mode_usb.svg"
                         << "image/svg+xml";
    QTest::newRow("png") << "/logo.png"
                         << "logo.png"
                         << "image/png";
    QTest::newRow("ico") << "/favicon.ico"
                         << "favicon.ico"
                         << "image/x-icon";
    QTest::newRow("json") << "/data/keys.json"
                          << "data/keys.json"
                          << "application/json";
    QTest::newRow("Qt's own resources are not served") << "/qt/qml/Krv512qx/Main.qml"
                                                       << "index.html"
                                                       << "text/html";
}

void ResourceTableTest::embeddedPathsResolveWithTheirMediaType() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, mediaType);
    const ResourceTable& table = ResourceTable::embedded();
    const auto resource = table.resolve(path);
    QVERIFY(resource);
    QCOMPARE(resource->name, name);
    QCOMPARE(resource->mediaType, mediaType);
    QVERIFY(!table.read(*resource).isEmpty());
}

void ResourceTableTest::productPictureIsServedWhole() {
    const ResourceTable& table = ResourceTable::embedded();
    const auto resource = table.resolve(QStringLiteral("/products/mouse_k512.png"));
    QVERIFY(resource);
    QCOMPARE(resource->mediaType, QStringLiteral("image/png"));

    QFile original(QStringLiteral(KRV_RESOURCES_DIR "/products/mouse_k512.png"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray served = table.read(*resource);
    QCOMPARE(served.size(), original.size());
    QVERIFY(served == original.readAll());
}

void ResourceTableTest::rasterPicturesHaveTheSizesTheScreensExpect() {
    const QImage logo(QStringLiteral(":/logo.png"));
    QCOMPARE(logo.size(), QSize(1140, 282));
    QVERIFY(logo.hasAlphaChannel());

    const QImage product(QStringLiteral(":/products/mouse_k512.png"));
    QCOMPARE(product.size(), QSize(812, 1552));
    QVERIFY(product.hasAlphaChannel());
}

void ResourceTableTest::applicationIconHoldsSixSizes() {
    QImageReader reader(QStringLiteral(":/favicon.ico"));
    QCOMPARE(reader.imageCount(), 6);
    const int sides[] = {128, 96, 64, 48, 32, 16};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(sides[i], sides[i]));
        QCOMPARE(image.depth(), 32);
        QVERIFY(image.hasAlphaChannel());
    }
}

void ResourceTableTest::trayImageIsAPalettePng() {
    const QImage image(QStringLiteral(":/icons/favicon.png"));
    QCOMPARE(image.size(), QSize(128, 128));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
}

void ResourceTableTest::svgsRenderAtTheirStatedSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // invalid where no screen depends on one

    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"arrow-left", {20, 20}},
        {"mode_usb", {20, 20}},
        {"mode_dongle", {24, 24}},
        {"arrow_down", {16, 10}},
        {"arrow_down_fill", {16, 10}},
        {"arrow_up", {16, 10}},
        {"arrow_up_fill", {16, 10}},
        {"icon_error", {40, 40}},
        {"tab_mouse", {}},
        {"tab_dpi", {}},
        {"tab_config", {}},
        {"tab_light", {}},
        {"battery_5", {}},
        {"battery_25", {}},
        {"battery_50", {}},
        {"battery_75", {}},
        {"battery_100", {}},
        {"battery_charge", {}},
        {"new", {}},
        {"import", {}},
        {"logo", {}},
        {"logo_grey", {}},
    };
    for (const auto& picture : pictures)
        QTest::newRow(picture.name) << QString::fromLatin1(picture.name) << picture.size;
}

void ResourceTableTest::svgsRenderAtTheirStatedSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = QStringLiteral("/svgs/%1.svg").arg(name);
    const auto resource = ResourceTable::embedded().resolve(path);
    QVERIFY(resource);
    QCOMPARE(resource->name, path.mid(1));

    QSvgRenderer renderer(ResourceTable::embedded().read(*resource));
    QVERIFY(renderer.isValid());
    if (size.isValid())
        QCOMPARE(renderer.defaultSize(), size);
}

void ResourceTableTest::dataFilesAndCataloguesParse_data() {
    QTest::addColumn<QString>("name");

    for (const char* data : {"newKeyInfos", "keys", "keyinfos", "mouse_info_k512", "mouse_info_r215"})
        QTest::newRow(data) << QStringLiteral("data/%1.json").arg(QLatin1String(data));
    for (const char* language :
         {"zh_CN", "en_US", "de_DE", "es_ES", "fr_FR", "ja_JP", "ko_KR", "pl_PL", "ru_RU"})
        QTest::newRow(language) << QStringLiteral("i18n/%1.json").arg(QLatin1String(language));
}

void ResourceTableTest::dataFilesAndCataloguesParse() {
    QFETCH(QString, name);
    const auto resource = ResourceTable::embedded().resolve(QLatin1Char('/') + name);
    QVERIFY(resource);
    QCOMPARE(resource->name, name);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(ResourceTable::embedded().read(*resource), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(document.isObject() || document.isArray());
}

QTEST_GUILESS_MAIN(ResourceTableTest)
#include "resourcetabletest.moc"
