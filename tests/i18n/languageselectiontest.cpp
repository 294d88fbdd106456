#include "i18n/languageselection.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The settings store's "language" entry, kept in memory; shared so that a second selection sees the first's
// writes as a restart would.
struct StoredLanguage {
    std::optional<QString> value;
    QStringList writes;
};

LanguageSelection::Persistence persistenceOf(const std::shared_ptr<StoredLanguage>& stored) {
    return {[stored] { return stored->value; },
            [stored](const QString& code) {
                stored->value = code;
                stored->writes.append(code);
            }};
}

std::shared_ptr<StoredLanguage> storing(std::optional<QString> value) {
    return std::make_shared<StoredLanguage>(StoredLanguage{std::move(value), {}});
}

} // namespace

class LanguageSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void start_data();
    void start();
    void restartKeepsTheChoice();
    void languageCodeTable_data();
    void languageCodeTable();
    void lookup_data();
    void lookup();
    void namespaceGivesTheSameCatalogue();
    void placeholderValuesAreNotFilledAgain();
    void changeLanguageNotifies();
    void missingCataloguesGiveKeys();
};

void LanguageSelectionTest::start_data() {
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("documentLanguage");
    QTest::addColumn<QString>("text52");

    const QString chinese = QString::fromUtf8("灯光设置");
    const QString english = QStringLiteral("Lighting Settings");
    const auto zh = QStringLiteral("zh_CN");
    const auto en = QStringLiteral("en_US");
    QTest::newRow("nothing stored") << std::optional<QString>() << zh << "zh" << chinese;
    QTest::newRow("empty") << std::optional<QString>(QString()) << zh << "zh" << chinese;
    QTest::newRow("zh") << std::optional<QString>(QStringLiteral("zh")) << zh << "zh" << chinese;
    QTest::newRow("zh_CN") << std::optional<QString>(zh) << zh << "zh" << chinese;
    QTest::newRow("en") << std::optional<QString>(QStringLiteral("en")) << en << "en" << english;
    QTest::newRow("en_US") << std::optional<QString>(en) << en << "en" << english;
    QTest::newRow("de_DE") << std::optional<QString>(QStringLiteral("de_DE")) << zh << "zh" << chinese;
    QTest::newRow("EN") << std::optional<QString>(QStringLiteral("EN")) << zh << "zh" << chinese;
}

// The mapped code is written back at once, so a stored short or unknown code is replaced.
void LanguageSelectionTest::start() {
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, lang);
    QFETCH(QString, documentLanguage);
    QFETCH(QString, text52);

    const auto settings = storing(stored);
    const LanguageSelection selection(persistenceOf(settings));
    QCOMPARE(selection.lang(), lang);
    QCOMPARE(settings->writes, QStringList{lang});
    QCOMPARE(selection.documentLanguage(), documentLanguage);
    QCOMPARE(selection.t(QStringLiteral("52")), text52);
}

void LanguageSelectionTest::restartKeepsTheChoice() {
    const auto settings = storing(std::nullopt);
    {
        LanguageSelection first(persistenceOf(settings));
        first.changeLanguage(QStringLiteral("en_US"));
    }
    const LanguageSelection restarted(persistenceOf(settings));
    QCOMPARE(restarted.lang(), QStringLiteral("en_US"));
    QCOMPARE(restarted.documentLanguage(), QStringLiteral("en"));
    QCOMPARE(restarted.t(QStringLiteral("52")), QStringLiteral("Lighting Settings"));
}

void LanguageSelectionTest::languageCodeTable_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("mapped");
    QTest::addColumn<QString>("documentLanguage");

    QTest::newRow("zh") << "zh"
                        << "zh_CN"
                        << "zh";
    QTest::newRow("en") << "en"
                        << "en_US"
                        << "en";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "zh_CN"
                           << "zh";
    QTest::newRow("en_US") << "en_US"
                           << "en_US"
                           << "en";
    QTest::newRow("empty") << ""
                           << "zh_CN"
                           << "en";
    QTest::newRow("de_DE") << "de_DE"
                           << "zh_CN"
                           << "en";
    QTest::newRow("en_GB") << "en_GB"
                           << "zh_CN"
                           << "en";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "zh_CN"
                           << "en";
    QTest::newRow("ZH_CN") << "ZH_CN"
                           << "zh_CN"
                           << "en";
    QTest::newRow("padded") << " en"
                            << "zh_CN"
                            << "en";
}

void LanguageSelectionTest::languageCodeTable() {
    QFETCH(QString, code);
    QFETCH(QString, mapped);
    QFETCH(QString, documentLanguage);
    QCOMPARE(LanguageSelection::mapLanguageCode(code), mapped);
    QCOMPARE(LanguageSelection::documentLanguageFor(code), documentLanguage);
}

void LanguageSelectionTest::lookup_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("expected");

    const auto zh = QStringLiteral("zh_CN");
    const auto en = QStringLiteral("en_US");
    const auto u8 = [](const char* text) { return QString::fromUtf8(text); };
    const QVariantMap three{{QStringLiteral("count"), 3}};
    const QVariantMap five{{QStringLiteral("val"), 5}};
    const QVariantMap rates{
        {QStringLiteral("valueLevel"), 2}, {QStringLiteral("value"), 1600}, {QStringLiteral("rate"), 1000}};

    QTest::newRow("en findDevice 3") << en << "findDevice" << three << "Found 3 devices";
    QTest::newRow("zh findDevice 3") << zh << "findDevice" << three << u8("当前发现 3 个设备");
    QTest::newRow("en findDevice 1, no plural form")
        << en << "findDevice" << QVariantMap{{QStringLiteral("count"), 1}} << "Found 1 devices";
    QTest::newRow("en lessThan 5") << en << "lessThan" << five << "Less than 5";
    QTest::newRow("zh lessThan 5") << zh << "lessThan" << five << u8("低于5");
    QTest::newRow("en lessThan 2.5") << en << "lessThan" << QVariantMap{{QStringLiteral("val"), 2.5}}
                                     << "Less than 2.5";
    QTest::newRow("en value for another name") << en << "lessThan" << three << "Less than {{val}}";
    QTest::newRow("en three placeholders")
        << en << "dpi_and_reportrate" << rates << "DPI level：2\nDPI value：1600\nRate of return:1000";
    QTest::newRow("zh three placeholders")
        << zh << "dpi_and_reportrate" << rates << u8("DPI档位：2\nDPI值：1600\n回报率:1000");
    QTest::newRow("en falls back 111_dpisubtract") << en << "111_dpisubtract" << QVariantMap() << "DPI -";
    QTest::newRow("en falls back 111_dpiadd") << en << "111_dpiadd" << QVariantMap() << "DPI +";
    QTest::newRow("en falls back light") << en << "light" << QVariantMap() << u8("灯光");
    QTest::newRow("zh loading is the key") << zh << "loading" << QVariantMap() << "loading";
    QTest::newRow("en loading") << en << "loading" << QVariantMap() << "Loading...";
    QTest::newRow("en 2.4GConnect") << en << "2.4GConnect" << QVariantMap() << "2.4G";
    QTest::newRow("zh 2.4GConnect") << zh << "2.4GConnect" << QVariantMap() << u8("2.4G连接");
    QTest::newRow("en unknown key") << en << "noSuchKey" << QVariantMap() << "noSuchKey";
    QTest::newRow("zh unknown key") << zh << "noSuchKey" << QVariantMap() << "noSuchKey";
    QTest::newRow("zh dotted prefix is not a path") << zh << "2.4G" << QVariantMap() << "2.4G";
}

void LanguageSelectionTest::lookup() {
    QFETCH(QString, lang);
    QFETCH(QString, key);
    QFETCH(QVariantMap, values);
    QFETCH(QString, expected);

    LanguageSelection selection(persistenceOf(storing(std::nullopt)));
    selection.changeLanguage(lang);
    QCOMPARE(selection.t(key, values), expected);
}

// The session names the namespace "common"; it must not lead to another catalogue or a key prefix.
void LanguageSelectionTest::namespaceGivesTheSameCatalogue() {
    LanguageSelection selection(persistenceOf(storing(std::nullopt)));
    for (const QString& lang : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        selection.changeLanguage(lang);
        for (const QString& key :
             {QStringLiteral("2.4GConnect"), QStringLiteral("light"), QStringLiteral("x")}) {
            const QVariantMap none;
            QCOMPARE(selection.t(key, none, QStringLiteral("common")), selection.t(key));
        }
        const QVariantMap three{{QStringLiteral("count"), 3}};
        QCOMPARE(selection.t(QStringLiteral("findDevice"), three, QStringLiteral("common")),
                 selection.t(QStringLiteral("findDevice"), three));
    }
}

// A value is inserted as it is, even when it looks like another placeholder.
void LanguageSelectionTest::placeholderValuesAreNotFilledAgain() {
    LanguageSelection selection(persistenceOf(storing(QStringLiteral("en_US"))));
    const QVariantMap values{{QStringLiteral("valueLevel"), QStringLiteral("{{rate}}")},
                             {QStringLiteral("value"), QStringLiteral("{{valueLevel}}")},
                             {QStringLiteral("rate"), QStringLiteral("{{value}}")}};
    QCOMPARE(selection.t(QStringLiteral("dpi_and_reportrate"), values),
             QStringLiteral("DPI level：{{rate}}\nDPI value：{{valueLevel}}\nRate of return:{{value}}"));
}

void LanguageSelectionTest::changeLanguageNotifies() {
    const auto settings = storing(std::nullopt);
    LanguageSelection selection(persistenceOf(settings));
    QSignalSpy changed(&selection, &LanguageSelection::languageChanged);

    struct Step {
        QString requested;
        QString lang;
        QString documentLanguage;
    };
    const Step steps[] = {
        {QStringLiteral("en_US"), QStringLiteral("en_US"), QStringLiteral("en")},
        {QStringLiteral("fr_FR"), QStringLiteral("zh_CN"), QStringLiteral("zh")},
        {QStringLiteral("en"), QStringLiteral("en_US"), QStringLiteral("en")},
        {QStringLiteral("zh_CN"), QStringLiteral("zh_CN"), QStringLiteral("zh")},
    };
    int revision = selection.revision();
    int signals_ = 0;
    for (const Step& step : steps) {
        selection.changeLanguage(step.requested);
        QCOMPARE(changed.size(), ++signals_);
        QVERIFY2(selection.revision() > revision, qPrintable(step.requested));
        revision = selection.revision();
        QCOMPARE(selection.lang(), step.lang);
        QCOMPARE(selection.documentLanguage(), step.documentLanguage);
        QCOMPARE(settings->value, std::optional<QString>(step.lang));
    }
}

void LanguageSelectionTest::missingCataloguesGiveKeys() {
    const auto settings = storing(std::nullopt);
    LanguageSelection selection(persistenceOf(settings), QStringLiteral("/nonexistent/i18n"));
    QCOMPARE(selection.lang(), QStringLiteral("zh_CN"));
    QCOMPARE(selection.t(QStringLiteral("52")), QStringLiteral("52"));
    QVERIFY(!selection.catalogue(QStringLiteral("zh_CN")));

    selection.changeLanguage(QStringLiteral("en_US"));
    QCOMPARE(selection.lang(), QStringLiteral("en_US"));
    QCOMPARE(settings->value, std::optional<QString>(QStringLiteral("en_US")));
    QCOMPARE(selection.t(QStringLiteral("light")), QStringLiteral("light"));
    QCOMPARE(selection.t(QStringLiteral("lessThan"), QVariantMap{{QStringLiteral("val"), 5}}),
             QStringLiteral("lessThan"));
}

QTEST_GUILESS_MAIN(LanguageSelectionTest)
#include "languageselectiontest.moc"
