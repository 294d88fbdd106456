/*
 * Checks how a button's four function bytes become a name, using the shipped catalogue and system
 * key list. initTestCase loads both and builds one English and one Chinese language selection,
 * which the later slots share and only read. In the data-driven tests a _data function fills the
 * rows, and the slot of the same name fetches a row and compares one name. Tests of real texts
 * translate through a selection. Tests of which parts get translated pass the marking function
 * instead, so looked-up text shows in angle brackets.
 */
#include "keys/buttonfunctionname.h"

#include "documentedcatalogue.h"
#include "i18n/languageselection.h"
#include "keys/systemkeylist.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The first callback supplies the fixed code and the second discards what it is given, so the
// selection starts in the wanted language and nothing is stored between runs. The code is captured
// by copy because the selection can outlive the argument.
std::unique_ptr<LanguageSelection> selectionOf(const QString& code) {
    return std::make_unique<LanguageSelection>(LanguageSelection::Persistence{
        [code] { return std::optional<QString>(code); }, [](const QString&) {}});
}

// The result refers to the selection without owning it, so the selection must outlive it. Callers
// pass the objects held by the test class.
Translate translatorOf(const LanguageSelection& selection) {
    return [&selection](const QString& key) { return selection.t(key); };
}

// Marks every translated name, so that a test sees which parts went through the lookup.
QString marking(const QString& key) {
    return u"<"_s + key + u">"_s;
}

} // namespace

class ButtonFunctionNameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCatalogueEntry_data();
    void everyCatalogueEntry();
    void namingSteps_data();
    void namingSteps();
    void readableNamesWhereTheRuleFindsNone_data();
    void readableNamesWhereTheRuleFindsNone();
    void onlySystemKeyAndOtherNamesAreTranslated();
    void systemKeyListIsSearchedLast_data();
    void systemKeyListIsSearchedLast();
    void shippedSystemKeyListNamesNothingNew();

private:
    // The name as the session gives it: with the shipped system key list translated into the language.
    QString nameIn(const QString& language, const ButtonFunction& function) const;

    // Optional because loading can fail. The other slots dereference both without a check, relying
    // on Qt Test to run no test function after initTestCase has failed.
    std::optional<FunctionCatalogue> m_catalogue;
    std::optional<SystemKeyList> m_systemKeys;
    std::unique_ptr<LanguageSelection> m_english;
    std::unique_ptr<LanguageSelection> m_chinese;
};

void ButtonFunctionNameTest::initTestCase() {
    QString error;
    m_catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath, &error);
    QVERIFY2(m_catalogue, qPrintable(error));
    m_systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath, &error);
    QVERIFY2(m_systemKeys, qPrintable(error));
    m_english = selectionOf(u"en_US"_s);
    m_chinese = selectionOf(u"zh_CN"_s);
    // If a code were not accepted, later rows would be compared with the texts of another
    // language, so both are confirmed first.
    QCOMPARE(m_english->lang(), u"en_US"_s);
    QCOMPARE(m_chinese->lang(), u"zh_CN"_s);
}

// Any language other than en_US is taken as Chinese, so a mistyped code in a row would run as
// Chinese. The list and the name go through the same lookup.
QString ButtonFunctionNameTest::nameIn(const QString& language, const ButtonFunction& function) const {
    const Translate translate = translatorOf(language == u"en_US"_s ? *m_english : *m_chinese);
    return getButtonFunctionName(*m_catalogue, m_systemKeys->translated(translate), function, translate);
}

// Every documented entry gives two rows, one per language. Keyboard entries expect their own name
// in both, because key names are not translated.
void ButtonFunctionNameTest::everyCatalogueEntry_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<QString>("name");

    for (const DocumentedEntry& entry : documentedCatalogue()) {
        const bool keyboard = entry.section == FunctionCatalogue::Section::Keyboard;
        const QString row = entry.group + u'/' + entry.name;
        QTest::addRow("en_US %s", qPrintable(row))
            << u"en_US"_s << entry.function << (keyboard ? entry.name : entry.english);
        QTest::addRow("zh_CN %s", qPrintable(row))
            << u"zh_CN"_s << entry.function << (keyboard ? entry.name : entry.chinese);
    }
}

void ButtonFunctionNameTest::everyCatalogueEntry() {
    QFETCH(QString, language);
    QFETCH(ButtonFunction, function);
    QFETCH(QString, name);
    QCOMPARE(nameIn(language, function), name);
}

// The numbers are type, code1, code2 and code3. For type 16, code1 holds the modifier bits and
// code2 the key usage. An exact catalogue match wins over a composed name, and an empty name means
// that no step applied.
void ButtonFunctionNameTest::namingSteps_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<QString>("name");

    const QString en = u"en_US"_s;
    const QString zh = u"zh_CN"_s;
    QTest::newRow("copy by its systemKey entry") << en << ButtonFunction{16, 1, 6, 0} << u"Copy"_s;
    QTest::newRow("wheel down") << en << ButtonFunction{33, 56, 255, 0} << u"Scroll wheel down"_s;
    QTest::newRow("disabled button by Other") << en << ButtonFunction{32, 0, 0, 0} << u"Disable"_s;
    QTest::newRow("DPI without a text stays a key") << en << ButtonFunction{33, 85, 0, 0} << u"DPI"_s;
    QTest::newRow("plain key") << en << ButtonFunction{16, 0, 4, 0} << u"A"_s;
    QTest::newRow("single modifier key as a key") << en << ButtonFunction{16, 0, 225, 0} << u"Left Shift"_s;
    QTest::newRow("modifiers and key") << en << ButtonFunction{16, 2, 4, 0} << u"SHIFT+A"_s;
    // 0x11 sets bits 0 and 4, the left and right control keys, which share one name and so must
    // appear once.
    QTest::newRow("both controls once") << en << ButtonFunction{16, 0x11, 4, 0} << u"CTRL+A"_s;
    // 0x0F sets the four left modifiers. The expected order puts WIN and ALT before SHIFT, which
    // is not the order of the bits.
    QTest::newRow("fixed modifier order")
        << en << ButtonFunction{16, 0x0F, 58, 0} << u"CTRL+WIN+ALT+SHIFT+F1"_s;
    QTest::newRow("modifiers only") << en << ButtonFunction{16, 5, 0, 0} << u"CTRL+ALT"_s;
    QTest::newRow("modifier on a modifier key")
        << en << ButtonFunction{16, 1, 225, 0} << u"CTRL+Left Shift"_s;
    // Usage 104 has no Keyboard entry, so only the modifier part is left. Without a modifier, as
    // in the next row, the name is empty.
    QTest::newRow("key the Keyboard tab lacks") << en << ButtonFunction{16, 1, 104, 0} << u"CTRL"_s;
    QTest::newRow("lacking key alone") << en << ButtonFunction{16, 0, 104, 0} << QString();
    QTest::newRow("keyboard type with nothing") << en << ButtonFunction{16, 0, 0, 0} << QString();
    // The catalogue is matched on all four bytes, so code3 = 1 misses the copy entry and the name
    // is composed: bit 0 gives CTRL and usage 6 gives C.
    QTest::newRow("code3 keeps copy out of the catalogue")
        << en << ButtonFunction{16, 1, 6, 1} << u"CTRL+C"_s;
    QTest::newRow("Chinese modifiers stay") << zh << ButtonFunction{16, 2, 4, 0} << u"SHIFT+A"_s;
    QTest::newRow("first macro") << en << ButtonFunction{112, 0, 0, 0} << u"Macro1"_s;
    QTest::newRow("third macro") << en << ButtonFunction{112, 2, 0, 3} << u"Macro3"_s;
    QTest::newRow("last macro") << en << ButtonFunction{112, 31, 0, 4} << u"Macro32"_s;
    // The number shown is code1 + 1, whatever code3 holds. For 255 the sum must not be kept in a
    // byte, where it would wrap to 0.
    QTest::newRow("largest index") << en << ButtonFunction{112, 255, 0, 0} << u"Macro256"_s;
    QTest::newRow("Chinese macro") << zh << ButtonFunction{112, 0, 0, 0} << u"宏1"_s;
    QTest::newRow("unknown mouse function") << en << ButtonFunction{33, 170, 0, 0} << QString();
    QTest::newRow("unknown consumer usage") << en << ButtonFunction{48, 1, 0, 0} << QString();
    QTest::newRow("blank") << en << ButtonFunction{0, 0, 0, 0} << QString();
    QTest::newRow("erased") << en << ButtonFunction{255, 255, 255, 255} << QString();
}

void ButtonFunctionNameTest::namingSteps() {
    QFETCH(QString, language);
    QFETCH(ButtonFunction, function);
    QFETCH(QString, name);
    QCOMPARE(nameIn(language, function), name);
}

void ButtonFunctionNameTest::readableNamesWhereTheRuleFindsNone_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ButtonFunction>("function");
    QTest::addColumn<QString>("name");

    const QString en = u"en_US"_s;
    const QString zh = u"zh_CN"_s;
    QTest::newRow("named functions keep their names") << en << ButtonFunction{16, 1, 6, 0} << u"Copy"_s;
    QTest::newRow("named keyboard bytes too") << en << ButtonFunction{16, 2, 4, 0} << u"SHIFT+A"_s;
    QTest::newRow("macro beyond the list") << en << ButtonFunction{112, 2, 0, 3} << u"Macro3"_s;
    // The usage is written in hexadecimal in place of the key name: 104 is 6 * 16 + 8, so 0x68.
    // Modifiers still come first.
    QTest::newRow("key the Keyboard tab lacks") << en << ButtonFunction{16, 1, 104, 0} << u"CTRL+Key 0x68"_s;
    QTest::newRow("lacking key alone") << en << ButtonFunction{16, 0, 104, 0} << u"Key 0x68"_s;
    QTest::newRow("lacking key in Chinese") << zh << ButtonFunction{16, 0, 104, 0} << u"按键 0x68"_s;
    // With neither modifier nor key to show, the fallback lists the four bytes in decimal, in the
    // order type, code1, code2, code3.
    QTest::newRow("keyboard type with nothing")
        << en << ButtonFunction{16, 0, 0, 0} << u"Unknown function (16/0/0/0)"_s;
    QTest::newRow("unknown mouse function")
        << en << ButtonFunction{33, 170, 0, 0} << u"Unknown function (33/170/0/0)"_s;
    QTest::newRow("erased") << en << ButtonFunction{255, 255, 255, 255}
                            << u"Unknown function (255/255/255/255)"_s;
    QTest::newRow("unknown in Chinese") << zh << ButtonFunction{48, 1, 0, 0} << u"未知功能（48/1/0/0）"_s;
}

// Cannot go through nameIn, which calls getButtonFunctionName and would return the empty names.
void ButtonFunctionNameTest::readableNamesWhereTheRuleFindsNone() {
    QFETCH(QString, language);
    QFETCH(ButtonFunction, function);
    QFETCH(QString, name);
    const Translate translate = translatorOf(language == u"en_US"_s ? *m_english : *m_chinese);
    QCOMPARE(readableFunctionName(*m_catalogue, m_systemKeys->translated(translate), function, translate),
             name);
}

void ButtonFunctionNameTest::onlySystemKeyAndOtherNamesAreTranslated() {
    const auto name = [this](ButtonFunction function) {
        return getButtonFunctionName(*m_catalogue, {}, function, marking);
    };
    QCOMPARE(name({16, 1, 6, 0}), u"<copy>"_s);
    // The lookup receives the entry's name as one key; its plus sign does not make it a composed
    // name.
    QCOMPARE(name({16, 1, 45, 0}), u"<Ctrl + ->"_s);
    QCOMPARE(name({16, 0, 4, 0}), u"A"_s);
    QCOMPARE(name({16, 2, 4, 0}), u"SHIFT+A"_s);
    // Only the word for a macro is looked up, under the key 530; the number is appended
    // afterwards, outside the marks.
    QCOMPARE(name({112, 0, 0, 0}), u"<530>1"_s);
}

void ButtonFunctionNameTest::systemKeyListIsSearchedLast_data() {
    QTest::addColumn<SystemKeyEntry>("entry");
    QTest::addColumn<ButtonFunction>("asked");
    QTest::addColumn<QString>("name");

    // With an empty text key the name is used as it stands, so no marks appear around it.
    const SystemKeyEntry custom{u"Custom"_s, {}, {48, 1, 2, 0}};
    QTest::newRow("name without a text key") << custom << custom.function << u"Custom"_s;
    QTest::newRow("all four bytes compared") << custom << ButtonFunction{48, 1, 2, 1} << QString();
    QTest::newRow("text key over the name")
        << SystemKeyEntry{u"ignored"_s, u"128"_s, {48, 5, 0, 0}} << ButtonFunction{48, 5, 0, 0} << u"<128>"_s;
    QTest::newRow("catalogue first") << SystemKeyEntry{u"Shadow"_s, {}, {32, 1, 0, 0}}
                                     << ButtonFunction{32, 1, 0, 0} << u"<leftButton>"_s;
    // Even the partial name CTRL, which leaves out usage 104, ends the search before the list is
    // reached.
    QTest::newRow("keyboard naming first")
        << SystemKeyEntry{u"Shadow"_s, {}, {16, 1, 104, 0}} << ButtonFunction{16, 1, 104, 0} << u"CTRL"_s;
    QTest::newRow("macro naming first")
        << SystemKeyEntry{u"Shadow"_s, {}, {112, 0, 0, 0}} << ButtonFunction{112, 0, 0, 0} << u"<530>1"_s;
}

void ButtonFunctionNameTest::systemKeyListIsSearchedLast() {
    QFETCH(SystemKeyEntry, entry);
    QFETCH(ButtonFunction, asked);
    QFETCH(QString, name);
    // The list is passed untranslated, so marks around a list entry's text show that
    // getButtonFunctionName itself looked up the text key.
    QCOMPARE(getButtonFunctionName(*m_catalogue, {entry}, asked, marking), name);
}

// Every function of the shipped list is already named by the catalogue.
void ButtonFunctionNameTest::shippedSystemKeyListNamesNothingNew() {
    for (const LanguageSelection* selection : {m_english.get(), m_chinese.get()}) {
        const QList<SystemKeyEntry> list = m_systemKeys->translated(translatorOf(*selection));
        for (const SystemKeyEntry& entry : list) {
            // The second call gets an empty list, so a function that only the list could name
            // would make the two results differ.
            QCOMPARE(getButtonFunctionName(*m_catalogue, list, entry.function, translatorOf(*selection)),
                     getButtonFunctionName(*m_catalogue, {}, entry.function, translatorOf(*selection)));
        }
    }
}

QTEST_GUILESS_MAIN(ButtonFunctionNameTest)
#include "buttonfunctionnametest.moc"
