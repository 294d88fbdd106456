#include "i18n/languageselection.h"
#include "keys/systemkeylist.h"
#include "session/rules/assignbutton.h"
#include "session/rules/buttondefaults.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Section = FunctionCatalogue::Section;

namespace {

QList<MouseKey> factoryKeys() {
    const QStringList names{u"leftButton"_s, u"rightButton"_s, u"middleButton"_s, u"backward"_s,
                            u"forward"_s};
    const QStringList langs{u"102"_s, u"104"_s, u"105"_s, u"106"_s, u"107"_s};
    QList<MouseKey> keys;
    for (int index = 0; index < 5; ++index)
        keys.append({index, index, names.at(index), langs.at(index), 32, quint8(1 << index), 0, 0});
    return keys;
}

} // namespace

class ButtonAssignRuleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void assignsAndNames_data();
    void assignsAndNames();
    void refusals_data();
    void refusals();
    void replacesTheRecordWithTheIndexWherever();
    void dragPayloadRoundTrip();
    void foreignDropsAreIgnored_data();
    void foreignDropsAreIgnored();
    void defaultTest_data();
    void defaultTest();
    void resetAllIsOfferedOnlyAwayFromDefaults();

private:
    CatalogueEntry entry(Section section, const QString& name) const;

    std::optional<FunctionCatalogue> m_catalogue;
    std::optional<SystemKeyList> m_systemKeys;
    std::unique_ptr<LanguageSelection> m_english;
    Translate m_translate;
};

void ButtonAssignRuleTest::initTestCase() {
    QString error;
    m_catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath, &error);
    QVERIFY2(m_catalogue, qPrintable(error));
    m_systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath, &error);
    QVERIFY2(m_systemKeys, qPrintable(error));
    m_english = std::make_unique<LanguageSelection>(LanguageSelection::Persistence{
        [] { return std::optional<QString>(u"en_US"_s); }, [](const QString&) {}});
    QCOMPARE(m_english->lang(), u"en_US"_s);
    m_translate = [this](const QString& key) { return m_english->t(key); };
}

CatalogueEntry ButtonAssignRuleTest::entry(Section section, const QString& name) const {
    for (const CatalogueGroup& group : m_catalogue->groups(section)) {
        for (const CatalogueEntry& entry : group.entries) {
            if (entry.name == name)
                return entry;
        }
    }
    qFatal("no catalogue entry %s", qPrintable(name));
}

void ButtonAssignRuleTest::assignsAndNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<ButtonAssignment>("assignment");
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<QString>("toast");

    const QList<MacroRecord> macros{{u"Reload"_s, 1, {}}, {u"haveSet"_s, 3, {}}};
    const auto fromFunction = [&](const ButtonFunction& function) {
        return ButtonAssignment::fromFunction(*m_catalogue, m_systemKeys->translated(m_translate), macros,
                                              function, m_translate);
    };
    const auto drop = [&](const ButtonAssignment& dragged) {
        return *ButtonAssignment::fromDragPayload(dragged.toDragPayload(), m_translate);
    };
    const ButtonAssignment left = ButtonAssignment::fromCatalogue(
        Section::SystemKey, entry(Section::SystemKey, u"leftButton"_s), m_translate);
    const ButtonAssignment dpiSwitch =
        ButtonAssignment::fromCatalogue(Section::Other, entry(Section::Other, u"dpiSwitch"_s), m_translate);

    QTest::newRow("System name stored translated")
        << 1 << left << u"Left button"_s << ButtonFunction{32, 1, 0, 0} << u"Have set：Left button"_s;
    QTest::newRow("Instruction name stored as its key")
        << 2 << dpiSwitch << u"dpiSwitch"_s << ButtonFunction{240, 1, 3, 0} << u"Have set：DPI switch"_s;
    QTest::newRow("Keyboard name as it stands")
        << 3
        << ButtonAssignment::fromCatalogue(Section::Keyboard, entry(Section::Keyboard, u"A"_s), m_translate)
        << u"A"_s << ButtonFunction{16, 0, 4, 0} << u"Have set：A"_s;
    QTest::newRow("macro click: its name, no toast")
        << 4 << ButtonAssignment::fromMacro(2, {u"Combo"_s, 3, {}}) << u"Combo"_s
        << ButtonFunction{112, 2, 0, 3} << QString();
    QTest::newRow("dropped Instruction entry translated in the toast")
        << 1 << drop(dpiSwitch) << u"dpiSwitch"_s << ButtonFunction{240, 1, 3, 0}
        << u"Have set：DPI switch"_s;
    QTest::newRow("dropped System entry keeps its stored text")
        << 1 << drop(left) << u"Left button"_s << ButtonFunction{32, 1, 0, 0} << u"Have set：Left button"_s;
    QTest::newRow("dropped macro named like a text key stays untranslated")
        << 2 << drop(ButtonAssignment::fromMacro(1, macros.at(1))) << u"haveSet"_s
        << ButtonFunction{112, 1, 0, 3} << u"Have set：haveSet"_s;
    QTest::newRow("keyboard bytes with modifiers") << 3 << fromFunction({16, 2, 4, 0}) << u"SHIFT+A"_s
                                                   << ButtonFunction{16, 2, 4, 0} << u"Have set：SHIFT+A"_s;
    QTest::newRow("macro bytes named from the list") << 4 << fromFunction({112, 0, 0, 1}) << u"Reload"_s
                                                     << ButtonFunction{112, 0, 0, 1} << u"Have set：Reload"_s;
    QTest::newRow("macro bytes beyond the list") << 4 << fromFunction({112, 2, 0, 1}) << u"Macro3"_s
                                                 << ButtonFunction{112, 2, 0, 1} << u"Have set：Macro3"_s;
    QTest::newRow("the button's own function is set again")
        << 1
        << ButtonAssignment::fromCatalogue(Section::SystemKey, entry(Section::SystemKey, u"rightButton"_s),
                                           m_translate)
        << u"Right button"_s << ButtonFunction{32, 2, 0, 0} << u"Have set：Right button"_s;
}

void ButtonAssignRuleTest::assignsAndNames() {
    QFETCH(int, index);
    QFETCH(ButtonAssignment, assignment);
    QFETCH(QString, keyName);
    QFETCH(ButtonFunction, function);
    QFETCH(QString, toast);

    const auto outcome = assignButton(factoryKeys(), index, assignment, m_translate);
    const auto* assigned = std::get_if<ButtonAssigned>(&outcome);
    QVERIFY(assigned);
    QList<MouseKey> expected = factoryKeys();
    expected[index].keyName = keyName;
    expected[index].setFunction(function);
    QCOMPARE(assigned->keys, expected);
    QCOMPARE(assigned->toast, toast);
}

void ButtonAssignRuleTest::refusals_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<ButtonAssignment>("assignment");
    QTest::addColumn<EditRefusal>("refusal");
    QTest::addColumn<QString>("message");

    const ButtonAssignment right = ButtonAssignment::fromCatalogue(
        Section::SystemKey, entry(Section::SystemKey, u"rightButton"_s), m_translate);
    const ButtonAssignment macro = ButtonAssignment::fromMacro(0, {u"Reload"_s, 1, {}});
    QTest::newRow("left button, catalogue") << 0 << right << EditRefusal::LeftButton << u"leftBtnNoChange"_s;
    QTest::newRow("left button, macro") << 0 << macro << EditRefusal::LeftButton << u"leftBtnNoChange"_s;
    QTest::newRow("left button, drop")
        << 0 << *ButtonAssignment::fromDragPayload(right.toDragPayload(), m_translate)
        << EditRefusal::LeftButton << u"leftBtnNoChange"_s;
    QTest::newRow("beyond the list") << 5 << right << EditRefusal::NoSuchButton << QString();
    QTest::newRow("no selection") << -1 << macro << EditRefusal::NoSuchButton << QString();
}

void ButtonAssignRuleTest::refusals() {
    QFETCH(int, index);
    QFETCH(ButtonAssignment, assignment);
    QFETCH(EditRefusal, refusal);
    QFETCH(QString, message);

    const auto outcome = assignButton(factoryKeys(), index, assignment, m_translate);
    QVERIFY(std::holds_alternative<EditRefusal>(outcome));
    QCOMPARE(std::get<EditRefusal>(outcome), refusal);
    QCOMPARE(messageKey(refusal), message);
}

void ButtonAssignRuleTest::replacesTheRecordWithTheIndexWherever() {
    QList<MouseKey> keys = factoryKeys();
    keys.swapItemsAt(1, 3);
    const auto outcome =
        assignButton(keys, 3, ButtonAssignment::fromMacro(0, {u"Reload"_s, 1, {}}), m_translate);
    QList<MouseKey> expected = keys;
    expected[1].keyName = u"Reload"_s;
    expected[1].setFunction({112, 0, 0, 1});
    QCOMPARE(std::get<ButtonAssigned>(outcome).keys, expected);
    QCOMPARE(expected[1].lang, u"106"_s);
}

void ButtonAssignRuleTest::dragPayloadRoundTrip() {
    const ButtonAssignment dragged{{16, 2, 4, 0}, u"SHIFT+A"_s, u"SHIFT+A"_s};
    QCOMPARE(dragged.toDragPayload(), R"({"code1":2,"code2":4,"code3":0,"keyName":"SHIFT+A","type":16})"_ba);
    const auto dropped = ButtonAssignment::fromDragPayload(dragged.toDragPayload(), m_translate);
    QVERIFY(dropped);
    QCOMPARE(*dropped, dragged);
}

void ButtonAssignRuleTest::foreignDropsAreIgnored_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("plain text") << "dpiSwitch"_ba;
    QTest::newRow("array") << "[16, 2, 4, 0]"_ba;
    QTest::newRow("code missing") << R"({"type":16,"keyName":"A","code1":0,"code2":4})"_ba;
    QTest::newRow("type beyond a byte") << R"({"type":256,"keyName":"A","code1":0,"code2":4,"code3":0})"_ba;
    QTest::newRow("negative code") << R"({"type":16,"keyName":"A","code1":-1,"code2":4,"code3":0})"_ba;
    QTest::newRow("fraction") << R"({"type":16,"keyName":"A","code1":0.5,"code2":4,"code3":0})"_ba;
    QTest::newRow("number as text") << R"({"type":"16","keyName":"A","code1":0,"code2":4,"code3":0})"_ba;
    QTest::newRow("name not text") << R"({"type":16,"keyName":4,"code1":0,"code2":4,"code3":0})"_ba;
}

void ButtonAssignRuleTest::foreignDropsAreIgnored() {
    QFETCH(QByteArray, payload);
    QVERIFY(!ButtonAssignment::fromDragPayload(payload, m_translate));
}

void ButtonAssignRuleTest::defaultTest_data() {
    QTest::addColumn<KeyPanelLayout>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<bool>("atDefault");

    const auto standard = KeyPanelLayout::Standard;
    const auto alternative = KeyPanelLayout::Alternative;
    QTest::newRow("left") << standard << 0 << ButtonFunction{32, 1, 0, 0} << true;
    QTest::newRow("unlisted codes ignored") << standard << 4 << ButtonFunction{32, 16, 9, 9} << true;
    QTest::newRow("left acting as right") << standard << 0 << ButtonFunction{32, 2, 0, 0} << false;
    QTest::newRow("same code, other type") << standard << 3 << ButtonFunction{16, 8, 0, 0} << false;
    QTest::newRow("standard has no sixth") << standard << 5 << ButtonFunction{240, 1, 1, 0} << false;
    QTest::newRow("alternative sixth") << alternative << 5 << ButtonFunction{240, 1, 1, 0} << true;
    QTest::newRow("alternative sixth, code2 compared")
        << alternative << 5 << ButtonFunction{240, 1, 2, 0} << false;
    QTest::newRow("wheel down") << alternative << 7 << ButtonFunction{33, 56, 255, 7} << true;
    QTest::newRow("tenth") << alternative << 9 << ButtonFunction{33, 97, 5, 0} << true;
    QTest::newRow("beyond the alternative") << alternative << 10 << ButtonFunction{32, 1, 0, 0} << false;
    QTest::newRow("negative") << standard << -1 << ButtonFunction{32, 1, 0, 0} << false;
}

void ButtonAssignRuleTest::defaultTest() {
    QFETCH(KeyPanelLayout, layout);
    QFETCH(int, index);
    QFETCH(ButtonFunction, function);
    QFETCH(bool, atDefault);
    QCOMPARE(isButtonAtDefault(layout, index, function), atDefault);
}

void ButtonAssignRuleTest::resetAllIsOfferedOnlyAwayFromDefaults() {
    QCOMPARE(keyPanelLayoutFor(u"KRV512QX"_s), KeyPanelLayout::Standard);
    QCOMPARE(keyPanelLayoutFor(u"Gaming H6 Pro"_s), KeyPanelLayout::Alternative);

    QVERIFY(allButtonsAtDefault(KeyPanelLayout::Standard, factoryKeys()));
    const auto outcome = assignButton(factoryKeys(), 4, ButtonAssignment::fromMacro(0, {}), m_translate);
    QVERIFY(!allButtonsAtDefault(KeyPanelLayout::Standard, std::get<ButtonAssigned>(outcome).keys));
}

QTEST_GUILESS_MAIN(ButtonAssignRuleTest)
#include "buttonassignruletest.moc"
