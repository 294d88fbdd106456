/*
 * Checks which font families the interface asks for and which face then really draws Han text. The
 * first test feeds made-up lists of installed families to the selection rule. The second starts
 * the application, opens a screen in a given language, gathers the font of each item in the window
 * and lays out a Han sample in it. It looks at the laid out glyphs because a QFont only names the
 * wanted families, while fallback decides the face.
 */
#include "ui/shell/interfacefont.h"

#include "app/application.h"
#include "apprig.h"
#include "i18n/languageselection.h"
#include "ui/shell/router.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The faces that draw the text in that font, in the order of the text.
QStringList facesDrawing(const QString& text, const QFont& font) {
    // Without a line the layout has no glyph runs. A run has a single raw font, so text that needs
    // a fallback face yields a further entry.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

// Every item of the tree that has a font of its own: texts, fields and controls.
void collectFonts(QQuickItem* item, QList<QPair<QString, QFont>>& fonts) {
    // An item without such a property gives an invalid variant, which does not convert and is
    // passed over.
    const QVariant font = item->property("font");
    if (font.canConvert<QFont>())
        fonts.append({QString::fromLatin1(item->metaObject()->className()) + u' ' + item->objectName(),
                      font.value<QFont>()});
    // Goes by visual children and does not ask for visibility, so hidden items are collected too.
    for (QQuickItem* child : item->childItems())
        collectFonts(child, fonts);
}

} // namespace

// Han text in the Simplified Chinese face, in both languages, though the process runs in an English locale
// (the test's environment), where fontconfig would otherwise pick the Japanese forms.
class InterfaceFontTest : public QObject {
    Q_OBJECT

private slots:
    void families_data();
    void families();
    void everyScreenDrawsHanInTheSimplifiedFace_data();
    void everyScreenDrawsHanInTheSimplifiedFace();
};

void InterfaceFontTest::families_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("the SC face after the platform's")
        << u"DejaVu Sans"_s << QStringList{u"DejaVu Sans"_s, u"Noto Sans CJK JP"_s, u"Noto Sans CJK SC"_s}
        << QStringList{u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s};
    // Preference order decides, not the installed order: Zen Hei is installed first, but Micro Hei
    // is taken. The match ignores case, and the result has the preferred spelling, not the
    // installed one.
    QTest::newRow("the first of the list installed")
        << u"Cantarell"_s << QStringList{u"WenQuanYi Zen Hei"_s, u"wenquanyi micro hei"_s}
        << QStringList{u"Cantarell"_s, u"WenQuanYi Micro Hei"_s};
    QTest::newRow("none installed: the platform's alone")
        << u"Cantarell"_s << QStringList{u"Noto Sans CJK JP"_s} << QStringList{u"Cantarell"_s};
    // The family is not named twice when the platform's font already covers Han text.
    QTest::newRow("the platform's is the SC face")
        << u"Microsoft YaHei"_s << QStringList{u"Microsoft YaHei"_s} << QStringList{u"Microsoft YaHei"_s};
}

void InterfaceFontTest::families() {
    QFETCH(QString, platform);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, families);
    QCOMPARE(InterfaceFont::families(platform, installed), families);
}

void InterfaceFontTest::everyScreenDrawsHanInTheSimplifiedFace_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("route");
    QTest::newRow("home, Chinese") << u"zh_CN"_s << u"/"_s;
    QTest::newRow("detail, Chinese") << u"zh_CN"_s << u"/detail?productName=KRV512QX"_s;
    QTest::newRow("detail, English") << u"en_US"_s << u"/detail?productName=KRV512QX"_s;
}

void InterfaceFontTest::everyScreenDrawsHanInTheSimplifiedFace() {
    QFETCH(QString, language);
    QFETCH(QString, route);
    // Without this font the expected face could never be drawn, so the row is skipped instead of
    // failing.
    if (!QFontDatabase::families().contains(u"Noto Sans CJK SC"_s))
        QSKIP("Noto Sans CJK SC is not installed (fonts-noto-cjk)");
    AppRig rig;
    QVERIFY(rig.started());
    rig.app().languageSelection()->changeLanguage(language);
    rig.app().router()->navigate(route);
    // The screen's texts and controls, once its page is there.
    QList<QPair<QString, QFont>> fonts;
    const QString page = route == u"/" ? u"homePage"_s : u"detailFrame"_s;
    // Runs again on each retry, so the list is cleared first and items made later are still found.
    // More than five fonts are asked for, so that a page still nearly empty does not pass.
    const auto collected = [&rig, &fonts] {
        fonts.clear();
        collectFonts(rig.window()->contentItem(), fonts);
        return fonts.size() > 5;
    };
    QTRY_VERIFY(rig.shown(page) && collected());
    // The same Han sample is used for each item, whatever its own text, so empty and Latin texts
    // are checked as well.
    for (const auto& [item, font] : std::as_const(fonts)) {
        const QStringList faces = facesDrawing(u"按键设置"_s, font);
        // The emptiness check comes first because first() needs an entry. A failure names the
        // item's class, its object name and the faces used.
        QVERIFY2(!faces.isEmpty() && faces.first() == u"Noto Sans CJK SC"_s,
                 qPrintable(item + u": "_s + faces.join(u", "_s)));
    }
    QVERIFY(rig.settle());
}

QTEST_MAIN(InterfaceFontTest)
#include "interfacefonttest.moc"
