#include "cataloguetable.h"
#include "i18n/textcatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

using KeySet = QSet<QString>;

const QStringList AllCodes = {
    QStringLiteral("zh_CN"), QStringLiteral("en_US"), QStringLiteral("de_DE"),
    QStringLiteral("es_ES"), QStringLiteral("fr_FR"), QStringLiteral("ja_JP"),
    QStringLiteral("ko_KR"), QStringLiteral("pl_PL"), QStringLiteral("ru_RU"),
};

// The English keys that the seven unselectable catalogues leave out.
const QStringList KeysOnlyInSelectable = {
    QStringLiteral("addDevice"),
    QStringLiteral("operationing"),
    QStringLiteral("findDevice"),
    QStringLiteral("shooting"),
    QStringLiteral("highPrecision"),
    QStringLiteral("addDpiTitle"),
    QStringLiteral("dpiPlaceholder"),
    QStringLiteral("customColor"),
    QStringLiteral("hexValue"),
    QStringLiteral("colorPreview"),
    QStringLiteral("confirm"),
    QStringLiteral("loading"),
    QStringLiteral("dpi_updated"),
    QStringLiteral("dpi_value_restored_to_default"),
    QStringLiteral("dpi_and_reportrate"),
    QStringLiteral("insertMouseButton"),
    QStringLiteral("insertKeyboardKeys"),
    QStringLiteral("insertDelayTime"),
    QStringLiteral("fireKey"),
    QStringLiteral("fireKeyTip1"),
    QStringLiteral("fireKeyTip2"),
    QStringLiteral("fireKeyText1"),
    QStringLiteral("fireKeyText2"),
    QStringLiteral("fireKeyText3"),
    QStringLiteral("fireKeyBtn"),
    QStringLiteral("fireKeySelectFirst"),
    QStringLiteral("fireKeyNotLeftBtn"),
    QStringLiteral("fireKeyConfigSuccess"),
    QStringLiteral("fireKeyConfigFail"),
    QStringLiteral("wakeUp"),
    QStringLiteral("wakeUpTip"),
    QStringLiteral("moveWakeUp"),
    QStringLiteral("clickWakeUp"),
    QStringLiteral("moveLight"),
    QStringLiteral("moveLightTip"),
    QStringLiteral("upMoveLight"),
    QStringLiteral("downMoveLight"),
    QStringLiteral("lightSetting"),
    QStringLiteral("lightSettingTip"),
    QStringLiteral("wave"),
    QStringLiteral("neonLight"),
    QStringLiteral("touringFlash"),
    QStringLiteral("yoyoBall"),
    QStringLiteral("unidirectionalFlashing"),
    QStringLiteral("circularBreathing"),
    QStringLiteral("turnOffTheLight"),
    QStringLiteral("red"),
    QStringLiteral("green"),
    QStringLiteral("blue"),
    QStringLiteral("cyan"),
    QStringLiteral("yellow"),
    QStringLiteral("purple"),
    QStringLiteral("white"),
};

KeySet keySet(const TextCatalogue& catalogue) {
    const QStringList keys = catalogue.keys();
    return KeySet(keys.begin(), keys.end());
}

QStringList sorted(const KeySet& set) {
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

KeySet placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    KeySet names;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

} // namespace

// The key sets of the nine catalogues and what screens rely on across all of them.
class CatalogueKeySetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void selectableCataloguesDifferByFourKeys();
    void unselectableCataloguesShareTheReducedKeySet_data();
    void unselectableCataloguesShareTheReducedKeySet();
    void onboardProfileNames_data();
    void onboardProfileNames();
    void englishPlaceholders();
    void placeholdersMatchEnglish_data();
    void placeholdersMatchEnglish();

private:
    const TextCatalogue& catalogue(const QString& code) const { return m_catalogues.find(code)->second; }

    std::map<QString, TextCatalogue> m_catalogues;
};

void CatalogueKeySetTest::initTestCase() {
    QCOMPARE(QSet<QString>(KeysOnlyInSelectable.begin(), KeysOnlyInSelectable.end()).size(), 53);
    for (const QString& code : AllCodes) {
        std::optional<TextCatalogue> loaded =
            TextCatalogue::load(QStringLiteral(":/i18n/") + code + QStringLiteral(".json"));
        QVERIFY2(loaded, qPrintable(code));
        m_catalogues.emplace(code, std::move(*loaded));
    }
}

void CatalogueKeySetTest::selectableCataloguesDifferByFourKeys() {
    const KeySet chinese = keySet(catalogue(QStringLiteral("zh_CN")));
    const KeySet english = keySet(catalogue(QStringLiteral("en_US")));
    QCOMPARE(sorted(chinese - english),
             (QStringList{QStringLiteral("111_dpiadd"), QStringLiteral("111_dpisubtract"),
                          QStringLiteral("light")}));
    QCOMPARE(sorted(english - chinese), QStringList{QStringLiteral("loading")});
}

void CatalogueKeySetTest::unselectableCataloguesShareTheReducedKeySet_data() {
    QTest::addColumn<QString>("code");
    for (const QString& code : AllCodes.mid(2))
        QTest::newRow(qPrintable(code)) << code;
}

void CatalogueKeySetTest::unselectableCataloguesShareTheReducedKeySet() {
    QFETCH(QString, code);
    // The program's own texts beyond the table exist in the two selectable languages only.
    QFile file(QStringLiteral(KRV_TEST_DATA_DIR "/catalogue_table.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList tableKeys =
        CatalogueTable(QString::fromUtf8(file.readAll())).texts(CatalogueTable::Column::English).keys();
    const KeySet english =
        keySet(catalogue(QStringLiteral("en_US"))) & KeySet(tableKeys.begin(), tableKeys.end());
    const KeySet left(KeysOnlyInSelectable.begin(), KeysOnlyInSelectable.end());
    QVERIFY(english.contains(left));

    const KeySet expected = english - left;
    const KeySet actual = keySet(catalogue(code));
    QCOMPARE(sorted(actual - expected), QStringList());
    QCOMPARE(sorted(expected - actual), QStringList());
}

// The profile list recognises the onboard profile by exactly these names.
void CatalogueKeySetTest::onboardProfileNames_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* code, const char* name) {
        QTest::newRow(code) << QString::fromLatin1(code) << QString::fromUtf8(name);
    };
    row("zh_CN", "板载配置");
    row("en_US", "Onboard configuration");
    row("de_DE", "Onboard-Konfiguration");
    row("es_ES", "Configuración integrada");
    row("fr_FR", "Configuration intégrée");
    row("ja_JP", "オンボード設定");
    row("ko_KR", "온보드 구성");
    row("pl_PL", "Konfiguracja pokładowa.");
    row("ru_RU", "Встроеная конфигурация");
}

void CatalogueKeySetTest::onboardProfileNames() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(catalogue(code).text(QStringLiteral("onboardConfig")), std::optional<QString>(name));
}

void CatalogueKeySetTest::englishPlaceholders() {
    const TextCatalogue& english = catalogue(QStringLiteral("en_US"));
    const QHash<QString, KeySet> expected = {
        {QStringLiteral("findDevice"), {QStringLiteral("count")}},
        {QStringLiteral("lessThan"), {QStringLiteral("val")}},
        {QStringLiteral("dpi_and_reportrate"),
         {QStringLiteral("valueLevel"), QStringLiteral("value"), QStringLiteral("rate")}},
        // The program's own texts.
        {QStringLiteral("settingsSetAsideKept"), {QStringLiteral("path")}},
        {QStringLiteral("settingsSetAsideDefaults"), {QStringLiteral("path")}},
        {QStringLiteral("settingsProblemDetail"), {QStringLiteral("path"), QStringLiteral("reason")}},
        {QStringLiteral("settingsTextKeptAsideDetail"), {QStringLiteral("key"), QStringLiteral("keptAs")}},
        {QStringLiteral("settingsWriteFailedDetail"), {QStringLiteral("path"), QStringLiteral("reason")}},
        {QStringLiteral("settingsWriteRecoveredDetail"), {QStringLiteral("path")}},
        {QStringLiteral("macroMemoryFull"), {QStringLiteral("found"), QStringLiteral("limit")}},
        {QStringLiteral("trayBattery"), {QStringLiteral("device"), QStringLiteral("level")}},
        {QStringLiteral("trayBatteryCharging"), {QStringLiteral("device"), QStringLiteral("level")}},
        {QStringLiteral("trayBatteryUnknown"), {QStringLiteral("device")}},
        {QStringLiteral("batteryLowTitle"), {QStringLiteral("device")}},
        {QStringLiteral("batteryLowText"), {QStringLiteral("level")}},
        {QStringLiteral("batteryCriticalText"), {QStringLiteral("level")}},
        {QStringLiteral("autostartFailed"), {QStringLiteral("error")}},
        {QStringLiteral("profileEditLost"), {QStringLiteral("name")}},
        {QStringLiteral("profileResetOnly"), {QStringLiteral("name")}},
        {QStringLiteral("programLinkTaken"), {QStringLiteral("program"), QStringLiteral("profile")}},
        {QStringLiteral("trayProfileAutomatic"), {QStringLiteral("profile")}},
        {QStringLiteral("linkProgramsTitle"), {QStringLiteral("profile")}},
        {QStringLiteral("programMatchesBy"), {QStringLiteral("names")}},
        {QStringLiteral("programLinkedElsewhere"), {QStringLiteral("profile")}},
        {QStringLiteral("profileLinkedTo"), {QStringLiteral("programs")}},
        {QStringLiteral("diagnoseRuleMissing"), {QStringLiteral("file")}},
        {QStringLiteral("diagnoseRuleNotApplied"), {QStringLiteral("devnode")}},
        {QStringLiteral("diagnoseRuleNotAppliedMend"), {QStringLiteral("product")}},
        {QStringLiteral("diagnoseAclMissing"), {QStringLiteral("devnode")}},
        {QStringLiteral("diagnoseAclMissingMend"), {QStringLiteral("product")}},
        {QStringLiteral("diagnoseNoNode"), {QStringLiteral("devnode")}},
        {QStringLiteral("diagnoseNoNodeMend"), {QStringLiteral("product")}},
        {QStringLiteral("diagnoseNotGranted"), {QStringLiteral("product")}},
        {QStringLiteral("diagnoseNotGrantedMend"), {QStringLiteral("product")}},
        {QStringLiteral("diagnoseLockHeld"), {QStringLiteral("program"), QStringLiteral("pid")}},
        {QStringLiteral("diagnoseLockHeldMend"), {QStringLiteral("program"), QStringLiteral("pid")}},
        {QStringLiteral("copyCommandName"), {QStringLiteral("command")}},
    };
    for (const QString& key : english.keys())
        QVERIFY2(placeholders(*english.text(key)) == expected.value(key), qPrintable(key));
}

void CatalogueKeySetTest::placeholdersMatchEnglish_data() {
    QTest::addColumn<QString>("code");
    for (const QString& code : AllCodes)
        QTest::newRow(qPrintable(code)) << code;
}

// A missing or misspelt placeholder shows raw braces or drops a value in that language only; an empty
// text leaves a blank label.
void CatalogueKeySetTest::placeholdersMatchEnglish() {
    QFETCH(QString, code);
    const TextCatalogue& english = catalogue(QStringLiteral("en_US"));
    const TextCatalogue& checked = catalogue(code);
    for (const QString& key : checked.keys()) {
        const QString text = *checked.text(key);
        QVERIFY2(!text.isEmpty(), qPrintable(key));
        QVERIFY2(placeholders(text) == placeholders(english.text(key).value_or(QString())), qPrintable(key));
    }
}

QTEST_GUILESS_MAIN(CatalogueKeySetTest)
#include "cataloguekeysettest.moc"
