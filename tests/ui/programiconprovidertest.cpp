/*
 * Checks that the image provider for program icons draws picture files and theme icons at the
 * requested size and returns a null image for everything else. initTestCase() runs first and fills
 * one temporary folder with good pictures, a small icon theme and a set of entries to refuse; the
 * other tests build their paths on it. Most tests call requestImage() directly with a
 * percent-encoded id, and the last one goes through a QML Image to check that encoding from end to
 * end.
 */
#include "ui/shell/programiconprovider.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class ProgramIconProviderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsPictureFiles_data();
    void readsPictureFiles();
    void refusesWhatIsNoSmallPicture_data();
    void refusesWhatIsNoSmallPicture();
    void looksNamesUpInTheTheme_data();
    void looksNamesUpInTheTheme();
    void takesTheIdAsQmlEncodesIt();

private:
    // Shared by all the tests and deleted, with everything in it, together with the test object.
    QTemporaryDir m_folder;
};

namespace {

const QColor Red(255, 0, 0);

QImage redSquare(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Red);
    return image;
}

// Encodes the slashes too, so "/a b" becomes "%2Fa%20b" and a whole path stays a single part of an
// image address.
QString encoded(const QString& icon) {
    return QString::fromLatin1(QUrl::toPercentEncoding(icon));
}

// True only if the file opened and took every byte, so a setup that failed halfway stops the run.
bool write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void ProgramIconProviderTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY(redSquare(64).save(m_folder.filePath(u"icon.png"_s)));
    // JPEG loses detail even at the highest quality, so the red read back may be slightly off.
    QVERIFY(redSquare(64).save(m_folder.filePath(u"icon.jpg"_s), "JPG", 100));
    // Smaller than the 48 pixels asked for later, so this picture has to be enlarged.
    QVERIFY(redSquare(16).save(m_folder.filePath(u"icon.xpm"_s)));
    QVERIFY(write(m_folder.filePath(u"icon.svg"_s),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                  "<rect width='8' height='8' fill='#ff0000'/></svg>"));
    QVERIFY(write(m_folder.filePath(u"wide.svg"_s),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='16' "
                  "height='8'><rect width='16' height='8' fill='red'/></svg>"));
    // A theme of our own, so that what the machine has installed does not matter.
    const QString theme = m_folder.filePath(u"icons/krvtest"_s);
    QVERIFY(QDir().mkpath(theme + u"/48x48/apps"_s));
    QVERIFY(write(theme + u"/index.theme"_s, "[Icon Theme]\nName=krvtest\nDirectories=48x48/apps\n\n"
                                             "[48x48/apps]\nSize=48\nType=Fixed\n"));
    QVERIFY(redSquare(48).save(theme + u"/48x48/apps/krv-test-game.png"_s));
    // The search path is the folder that contains the theme's folder. The theme's files are
    // written before Qt is pointed at them, so a lookup finds them complete.
    QIcon::setThemeSearchPaths({m_folder.filePath(u"icons"_s)});
    QIcon::setThemeName(u"krvtest"_s);

    const QString refused = m_folder.filePath(u"refused"_s);
    QVERIFY(QDir().mkpath(refused));
    // A PNG decoder reads up to the picture's end and leaves what follows: only the size refuses it.
    QVERIFY(write(refused + u"/big.png"_s,
                  png(redSquare(8)) + QByteArray(ProgramIconProvider::MaxFileSize, '\0')));
    // A valid PNG under another suffix, so the name alone is the reason to refuse it.
    QVERIFY(write(refused + u"/picture.txt"_s, png(redSquare(8))));
    QVERIFY(write(refused + u"/garbage.png"_s, "not a picture"));
    // Opening a FIFO for reading would wait for a writer, and the list with it.
    QCOMPARE(::mkfifo(QFile::encodeName(refused + u"/fifo.png"_s).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(refused + u"/folder.png"_s));
}

void ProgramIconProviderTest::readsPictureFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("png") << u"icon.png"_s << QSize(24, 24) << QSize(24, 24);
    // Without a requested size the icon comes out at 32 by 32. In the next row a side of 0 counts
    // as not given, and the other side, 20, is used for both.
    QTest::newRow("png, no size asked") << u"icon.png"_s << QSize() << QSize(32, 32);
    QTest::newRow("png, one side asked") << u"icon.png"_s << QSize(20, 0) << QSize(20, 20);
    QTest::newRow("jpg") << u"icon.jpg"_s << QSize(16, 16) << QSize(16, 16);
    QTest::newRow("xpm, larger than drawn") << u"icon.xpm"_s << QSize(48, 48) << QSize(48, 48);
    QTest::newRow("svg, drawn at the size") << u"icon.svg"_s << QSize(40, 40) << QSize(40, 40);
    // The drawing is 16 by 8 and the box 32 by 32. Doubling fills the width and gives 32 by 16;
    // filling the height as well would distort it.
    QTest::newRow("wide svg keeps its shape") << u"wide.svg"_s << QSize(32, 32) << QSize(32, 16);
}

void ProgramIconProviderTest::readsPictureFiles() {
    QFETCH(QString, file);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    ProgramIconProvider provider;
    QSize size;
    const QImage image = provider.requestImage(encoded(m_folder.filePath(file)), &size, requested);
    QCOMPARE(image.size(), expected);
    QCOMPARE(size, expected);
    // The centre lies away from the edges, where scaling may blend colours, and the margins leave
    // room for JPEG's losses.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16, qPrintable(centre.name()));
}

void ProgramIconProviderTest::refusesWhatIsNoSmallPicture_data() {
    QTest::addColumn<QString>("icon");
    const QString folder = m_folder.filePath(u"refused"_s);
    QTest::newRow("larger than the limit") << folder + u"/big.png"_s;
    QTest::newRow("not named as a picture") << folder + u"/picture.txt"_s;
    QTest::newRow("FIFO") << folder + u"/fifo.png"_s;
    QTest::newRow("folder") << folder + u"/folder.png"_s;
    QTest::newRow("missing file") << folder + u"/missing.png"_s;
    QTest::newRow("not a picture inside") << folder + u"/garbage.png"_s;
    QTest::newRow("unknown name") << u"krv-no-such-icon"_s;
    // A file does exist at this path inside the temporary folder, yet an id that is neither an
    // absolute path nor a plain name must not lead to it.
    QTest::newRow("relative path") << u"icons/krvtest/48x48/apps/krv-test-game.png"_s;
    QTest::newRow("empty") << QString();
}

void ProgramIconProviderTest::refusesWhatIsNoSmallPicture() {
    QFETCH(QString, icon);
    ProgramIconProvider provider;
    // A refusal has to leave the caller's size as it was, so it must not turn into the requested
    // 24 by 24 or into zero.
    QSize size(-1, -1);
    QVERIFY(provider.requestImage(encoded(icon), &size, QSize(24, 24)).isNull());
    QCOMPARE(size, QSize(-1, -1));
}

void ProgramIconProviderTest::looksNamesUpInTheTheme_data() {
    QTest::addColumn<QString>("icon");
    QTest::newRow("name") << u"krv-test-game"_s;
    // The theme knows the icon without a suffix, so the ending has to be dropped for the lookup to
    // succeed.
    QTest::newRow("name written with its file's suffix") << u"krv-test-game.png"_s;
}

void ProgramIconProviderTest::looksNamesUpInTheTheme() {
    QFETCH(QString, icon);
    ProgramIconProvider provider;
    QSize size;
    const QImage image = provider.requestImage(encoded(icon), &size, QSize(20, 20));
    QCOMPARE(image.size(), QSize(20, 20));
    // The theme's PNG is one solid colour and lossless, so scaling it from 48 to 20 must keep the
    // exact red.
    QCOMPARE(image.pixelColor(10, 10).rgb(), Red.rgb());
}

// A path with a space and a percent sign, through an Image as the dialog shows one.
void ProgramIconProviderTest::takesTheIdAsQmlEncodesIt() {
    // The name really contains "%41". Decoding the id once too often would turn it into "A" and
    // look for a file that does not exist.
    const QString path = m_folder.filePath(u"my icon %41.png"_s);
    QVERIFY(redSquare(64).save(path, "PNG"));
    QQmlEngine engine;
    // The engine takes ownership of the provider and deletes it.
    engine.addImageProvider(ProgramIconProvider::Name, new ProgramIconProvider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { property string icon; sourceSize: Qt.size(16, 16);"
                      " source: icon ? \"image://programicon/\" + encodeURIComponent(icon) : \"\" }",
                      QUrl());
    // The path is passed as an initial property, so the source is complete when the Image first
    // loads. An Image loads synchronously by default, so its status can be read right after
    // creation.
    std::unique_ptr<QObject> image(component.createWithInitialProperties({{u"icon"_s, path}}));
    QVERIFY2(image, qPrintable(component.errorString()));
    QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
    // The file is 64 pixels wide, so 16 shows that the sourceSize reached the provider.
    QCOMPARE(image->property("implicitWidth").toReal(), 16.0);
}

QTEST_MAIN(ProgramIconProviderTest)
#include "programiconprovidertest.moc"
