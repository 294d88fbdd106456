/*
 * Checks the rules behind the profile panel, mostly table by table: names for new and renamed
 * profiles, imports, export content and file names, onboard names, and refusals to rename or
 * delete. Small builders make profile records, and misshapen import files are made by parsing a
 * real export, changing it and writing it back. The shown() overloads flatten a rule's answer to
 * one string, so that a table column can hold a message key, a fixed text or an import result. Two
 * language selections, filled in initTestCase before the other tests run, supply the translations.
 */
#include "i18n/languageselection.h"
#include "i18n/textcatalogue.h"
#include "protocol/jsontextwriter.h"
#include "protocol/macrorecord.h"
#include "session/rules/onboardname.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/rules/profilenamerules.h"
#include "session/storedrecordlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The product that imports are made for. The import table compares against it as a whole and by
// case: both "KRV512QX Receiver" and "krv512qx" are refused as other products.
const QString Product = u"KRV512QX"_s;
const MouseKey Backward{3, 3, u"backward"_s, u"107"_s, 32, 8, 0, 0};

// The DPI value grows with the length of the name, so that records with names of different lengths
// also differ in their configuration: "Game" gets 404 and "Office" 406.
ProfileRecord profile(const QString& name, bool active = false) {
    MouseConfig config = MouseConfig::blankBlockDefaults();
    config.dpi1_value = 400 + int(name.size());
    return {name, active, {Backward}, config};
}

// The first name is the active profile.
QList<ProfileRecord> profiles(const QStringList& names) {
    // The active flag is worked out before the append, so the list is empty for the first name
    // alone and exactly one record becomes active. Tests that need another active profile change
    // the flags afterwards.
    QList<ProfileRecord> list;
    for (const QString& name : names)
        list.append(profile(name, list.isEmpty()));
    return list;
}

QStringList names(const QList<ProfileRecord>& list) {
    QStringList result;
    for (const ProfileRecord& record : list)
        result.append(record.name);
    return result;
}

// The key of a message, or its fixed text; empty when there is none.
QString shown(const std::optional<UserMessage>& message) {
    // A message carries either a key or a fixed text, so joining the two gives whichever is
    // filled. The expected columns can then hold "lengthLimit" or the Chinese sentence without
    // saying which kind it is.
    return message ? message->key + message->fixedText : QString();
}

// Turns the outcome into one comparable string. A refusal reads as its toast key, with " + " and
// the description key when there is one, as in "importFail + maxLimit"; a record reads as
// "imported as " and its final name; anything else reads as "nothing".
QString shown(const ImportOutcome& outcome) {
    if (const auto* refusal = std::get_if<ImportRefusal>(&outcome))
        return refusal->descriptionKey.isEmpty() ? refusal->toastKey
                                                 : refusal->toastKey + u" + "_s + refusal->descriptionKey;
    if (const auto* record = std::get_if<ProfileRecord>(&outcome))
        return u"imported as "_s + record->name;
    return u"nothing"_s;
}

// The exported record is marked active, so an import made from it starts from a file that says
// "active": true.
QByteArray exported(const QString& name, const QString& deviceModel = Product) {
    return ProfileExportFile::content(deviceModel, profile(name, true));
}

// Starts from a valid export and lets the caller spoil one thing, so that a refusal can be put
// down to that change. QJsonObject sorts its keys, so the result does not keep the field order of
// the export; tests of that order must compare the bytes of content() itself.
QByteArray exportedWith(const std::function<void(QJsonObject&)>& change) {
    QJsonObject file = QJsonDocument::fromJson(exported(u"Game"_s)).object();
    change(file);
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

// value() hands out a copy of the inner object, so the changed copy has to be inserted again or
// the change would be lost. Capturing by reference works because exportedWith calls the lambda
// before it returns.
QByteArray withProfileData(const std::function<void(QJsonObject&)>& change) {
    return exportedWith([&change](QJsonObject& file) {
        QJsonObject data = file.value(ProfileExportFile::ProfileData).toObject();
        change(data);
        file.insert(ProfileExportFile::ProfileData, data);
    });
}

// A fixed text, not a catalogue key: it reads the same in English, as
// messageKeysAreInBothSelectableCatalogues checks.
const QString SpecialCharacters = u"配置名称不能包含特殊字符"_s;
// The order counts: onboardTextsAreTheCataloguesTexts compares the texts of these catalogues, in
// this sequence, with onboardNameTexts(). A catalogue added or moved there has to be added or
// moved here.
const QStringList CatalogueCodes{u"zh_CN"_s, u"ru_RU"_s, u"pl_PL"_s, u"ko_KR"_s, u"ja_JP"_s,
                                 u"fr_FR"_s, u"es_ES"_s, u"en_US"_s, u"de_DE"_s};

// Reads the text straight from the catalogue in the resources, so the expected value does not come
// from the rule under test. A catalogue that does not load and one without the key both give an
// empty string.
QString onboardText(const QString& code) {
    const std::optional<TextCatalogue> catalogue = TextCatalogue::load(u":/i18n/"_s + code + u".json"_s);
    return catalogue ? catalogue->text(u"onboardConfig"_s).value_or(QString()) : QString();
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table, and the slot
// without that ending runs once for each of its rows. Renaming one of a pair without the other
// cuts the test off from its rows.
class ProfilePanelRuleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageKeysAreInBothSelectableCatalogues();
    void createNameRules_data();
    void createNameRules();
    void renameNameRules_data();
    void renameNameRules();
    void importChecks_data();
    void importChecks();
    void reimportingAnExportedProfileNumbersItAndLeavesItInactive();
    void exportFileHoldsTheProductThenTheRecordAsStored();
    void storedListsWriteTheirRecordsInFieldOrder();
    void exportFileName_data();
    void exportFileName();
    void onboardTextsAreTheCataloguesTexts();
    void normalisesOnboardNames_data();
    void normalisesOnboardNames();
    void renameAndDeletionRefusals_data();
    void renameAndDeletionRefusals();

private:
    // The returned function holds a plain pointer to one of the selections below, so it must not
    // outlive this object or be asked for before initTestCase has run.
    Translate translation(const QString& code) const;

    std::unique_ptr<LanguageSelection> m_english;
    std::unique_ptr<LanguageSelection> m_chinese;
};

void ProfilePanelRuleTest::initTestCase() {
    const auto selection = [](const QString& code) {
        // The selection reads its language through the first function and stores a choice through
        // the second, which drops it, so no real settings are touched. The code is captured by
        // value because the functions live on in the selection after this call has ended.
        return std::make_unique<LanguageSelection>(
            LanguageSelection::Persistence{[code] { return std::optional(code); }, [](const QString&) {}});
    };
    m_english = selection(u"en_US"_s);
    m_chinese = selection(u"zh_CN"_s);
    QCOMPARE(m_english->lang(), u"en_US"_s);
    QVERIFY(m_english->catalogue(u"en_US"_s));
    QVERIFY(m_chinese->catalogue(u"zh_CN"_s));
}

Translate ProfilePanelRuleTest::translation(const QString& code) const {
    // Any code but en_US gets the Chinese selection, which is enough for the two languages used in
    // the tables. A row in a third language would silently be translated into Chinese.
    const LanguageSelection* language = code == u"en_US"_s ? m_english.get() : m_chinese.get();
    return [language](const QString& key) { return language->t(key); };
}

// The keys the rules answer with, as the tables below expect them, must be texts the screens can show.
void ProfilePanelRuleTest::messageKeysAreInBothSelectableCatalogues() {
    for (const QString& code : {u"en_US"_s, u"zh_CN"_s}) {
        // The English selection is asked for both catalogues, since catalogue() takes the code as
        // its argument and does not depend on the language in use.
        const TextCatalogue* catalogue = m_english->catalogue(code);
        for (const QString& key :
             {u"lengthNotAllowEmpty"_s, u"lengthLimit"_s, u"haveSameName"_s, u"isHave"_s, u"importFail"_s,
              u"failTypeError"_s, u"errorType"_s, u"notApplicable"_s, u"maxLimit"_s, u"noAllowDel"_s})
            QVERIFY2(catalogue->text(key), qPrintable(code + u' ' + key));
    }
    const UserMessage fixed = UserMessage::fixed(SpecialCharacters);
    QCOMPARE(fixed.text(translation(u"en_US"_s)), SpecialCharacters);
    QCOMPARE(UserMessage::fromKey(u"lengthLimit"_s).text(translation(u"en_US"_s)),
             u"Configuration name length should be 1-20 characters"_s);
}

void ProfilePanelRuleTest::createNameRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    // One emoji takes two UTF-16 units, a surrogate pair. Names are measured in those units: ten
    // of them make 20 and pass, and one more letter makes 21 and is refused.
    const QString emoji = u"\U0001F600"_s;
    QTest::newRow("free name") << u"Office"_s << QString();
    QTest::newRow("empty") << QString() << u"lengthNotAllowEmpty"_s;
    QTest::newRow("spaces only") << u"   "_s << u"lengthNotAllowEmpty"_s;
    // Tab and line break are control characters, which the character rule refuses as well. The
    // empty-name answer shows that the check for blank names comes first.
    QTest::newRow("tab and line break only, before the character rule")
        << u"\t\n"_s << u"lengthNotAllowEmpty"_s;
    QTest::newRow("20 characters") << QString(20, u'a') << QString();
    QTest::newRow("21 characters") << QString(21, u'a') << u"lengthLimit"_s;
    // 1 + 19 + 1 makes 21 units, so the name is not trimmed before it is measured, although a name
    // of nothing but spaces counts as empty.
    QTest::newRow("spaces around count") << u" "_s + QString(19, u'a') + u" "_s << u"lengthLimit"_s;
    QTest::newRow("20 UTF-16 units in 10 characters") << emoji.repeated(10) << QString();
    QTest::newRow("21 UTF-16 units") << emoji.repeated(10) + u"a"_s << u"lengthLimit"_s;
    // Both rules are broken here, by 21 units and by the colon; the length is reported because it
    // is checked first.
    QTest::newRow("too long before special") << QString(20, u'a') + u":"_s << u"lengthLimit"_s;
    for (const QChar special : QStringView(u"<>:\"/\\|?*"))
        QTest::addRow("holds %c", char(special.unicode())) << u"a"_s + special + u"b"_s << SpecialCharacters;
    QTest::newRow("holds U+0000") << u"a"_s + QChar(0) + u"b"_s << SpecialCharacters;
    QTest::newRow("holds U+001F") << u"a\u001fb"_s << SpecialCharacters;
    QTest::newRow("U+007F is allowed") << u"a\u007fb"_s << QString();
    QTest::newRow("special before taken") << u"Game:"_s << SpecialCharacters;
    QTest::newRow("taken") << u"Game"_s << u"haveSameName"_s;
    QTest::newRow("the onboard key is taken") << u"onboardConfig"_s << u"haveSameName"_s;
    QTest::newRow("taken name in other capitals") << u"GAME"_s << QString();
}

void ProfilePanelRuleTest::createNameRules() {
    QFETCH(QString, name);
    QFETCH(QString, error);

    // The onboard profile is in the list under its key "onboardConfig", which is why a new profile
    // cannot take that key as its name. The comparison with existing names minds capitals.
    QCOMPARE(shown(createNameError(name, profiles({u"onboardConfig"_s, u"Game"_s, u"Work"_s}))), error);
}

void ProfilePanelRuleTest::renameNameRules_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    // A profile is not compared with itself, so confirming the dialog without a change is allowed.
    // Position 1 is "Game" in the list that renameNameRules builds.
    QTest::newRow("own name") << 1 << u"Game"_s << QString();
    QTest::newRow("another profile's name") << 1 << u"Work"_s << u"isHave"_s;
    QTest::newRow("the onboard key") << 1 << u"onboardConfig"_s << u"isHave"_s;
    QTest::newRow("other capitals") << 1 << u"WORK"_s << QString();
    // Renaming follows looser rules than creating: an empty name is reported under the length
    // limit, while blank names and special characters are accepted.
    QTest::newRow("empty") << 1 << QString() << u"lengthLimit"_s;
    QTest::newRow("spaces are kept and allowed") << 1 << u"  "_s << QString();
    QTest::newRow("no character rule") << 1 << u"a:b*c"_s << QString();
    QTest::newRow("20 characters") << 2 << QString(20, u'r') << QString();
    QTest::newRow("21 characters") << 2 << QString(21, u'r') << u"lengthLimit"_s;
    // The name is both taken, by the profile at position 3, and too long with 25 characters. The
    // answer "isHave" fixes the order of the two checks; the next row gives the same name to its
    // own profile, where the length is what remains.
    QTest::newRow("a long imported name: taken before too long") << 1 << QString(25, u'L') << u"isHave"_s;
    QTest::newRow("a long imported name kept by its own profile")
        << 3 << QString(25, u'L') << u"lengthLimit"_s;
}

void ProfilePanelRuleTest::renameNameRules() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, error);

    const QList<ProfileRecord> list = profiles({u"onboardConfig"_s, u"Game"_s, u"Work"_s, QString(25, u'L')});
    QCOMPARE(shown(renameNameError(name, position, list)), error);
}

void ProfilePanelRuleTest::importChecks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("outcome");

    // The lists steer the numbering and the limit. In "five" both "Game" and "Game(1)" are taken,
    // so an imported "Game" has to become "Game(2)"; "six" leaves no room for another profile.
    const QStringList two{u"onboardConfig"_s, u"Game"_s};
    const QStringList five{u"onboardConfig"_s, u"Game"_s, u"Game(1)"_s, u"50%1"_s, u"Work"_s};
    const QStringList six = five + QStringList{u"Six"_s};
    const QByteArray game = exported(u"Game"_s);

    QTest::newRow("empty file") << QByteArray() << two << u"nothing"_s;
    // The three bytes are the UTF-8 byte-order mark. It is dropped before the file is judged, so
    // this counts as an empty file and is passed over without a message, whereas white space is
    // refused as unreadable.
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << two << u"nothing"_s;
    QTest::newRow("white space") << QByteArray(" \n") << two << u"importFail + failTypeError"_s;
    // Cuts off the closing brace, which leaves text that does not parse.
    QTest::newRow("not JSON") << game.chopped(1) << two << u"importFail + failTypeError"_s;
    QTest::newRow("two values") << game + game << two << u"importFail + failTypeError"_s;
    // JSON null is answered like text that does not parse, while other valid JSON of the wrong
    // shape, such as a number or a list, gives "errorType".
    QTest::newRow("JSON null") << QByteArray("null") << two << u"importFail + failTypeError"_s;
    QTest::newRow("a number") << QByteArray("5") << two << u"errorType"_s;
    QTest::newRow("a text") << QByteArray(R"("Game")") << two << u"errorType"_s;
    QTest::newRow("a list holding the file") << '[' + game + ']' << two << u"errorType"_s;
    QTest::newRow("no deviceModel") << exportedWith([](QJsonObject& f) { f.remove(u"deviceModel"_s); }) << two
                                    << u"errorType"_s;
    QTest::newRow("empty deviceModel") << exported(u"Game"_s, {}) << two << u"errorType"_s;
    QTest::newRow("deviceModel a number")
        << exportedWith([](QJsonObject& f) { f.insert(u"deviceModel"_s, 5); }) << two << u"errorType"_s;
    QTest::newRow("no profileData") << exportedWith([](QJsonObject& f) { f.remove(u"profileData"_s); }) << two
                                    << u"errorType"_s;
    QTest::newRow("profileData a list")
        << exportedWith([](QJsonObject& f) { f.insert(u"profileData"_s, QJsonArray{}); }) << two
        << u"errorType"_s;
    QTest::newRow("profileData without defaultConfig")
        << withProfileData([](QJsonObject& d) { d.remove(u"defaultConfig"_s); }) << two << u"errorType"_s;
    // The record has a single button, so the list is rebuilt from its changed copy. 256 is the
    // first value that does not fit into a byte; it must be refused and not wrapped round to 0.
    QTest::newRow("a button function beyond a byte") << withProfileData([](QJsonObject& d) {
        QJsonObject key = d.value(u"mouseKeys"_s).toArray().first().toObject();
        key.insert(u"code1"_s, 256);
        d.insert(u"mouseKeys"_s, QJsonArray{key});
    }) << two << u"errorType"_s;
    QTest::newRow("a name that is a number")
        << withProfileData([](QJsonObject& d) { d.insert(u"name"_s, 7); }) << two << u"errorType"_s;
    QTest::newRow("another product") << exported(u"Game"_s, u"KRV512QX Receiver"_s) << two
                                     << u"notApplicable"_s;
    // Two reasons to refuse meet in this row and in the next one. The product and the shape of the
    // file are both judged before the number of profiles, so the full list is reported last.
    QTest::newRow("another product, list full")
        << exported(u"Game"_s, u"krv512qx"_s) << six << u"notApplicable"_s;
    QTest::newRow("misshapen, list full")
        << exportedWith([](QJsonObject& f) { f.remove(u"profileData"_s); }) << six << u"errorType"_s;
    QTest::newRow("list full") << game << six << u"importFail + maxLimit"_s;
    QTest::newRow("five profiles") << exported(u"Fresh"_s) << five << u"imported as Fresh"_s;
    QTest::newRow("taken name") << game << two << u"imported as Game(1)"_s;
    QTest::newRow("taken name and its (1)") << game << five << u"imported as Game(2)"_s;
    // "%1" is a place marker for QString::arg. The row makes sure that the name comes through
    // unaltered and that the number is put after it.
    QTest::newRow("taken name with a placeholder sign")
        << exported(u"50%1"_s) << five << u"imported as 50%1(1)"_s;
    QTest::newRow("taken name in other capitals") << exported(u"GAME"_s) << two << u"imported as GAME"_s;
    QTest::newRow("byte-order mark first") << "\xEF\xBB\xBF" + game << two << u"imported as Game(1)"_s;
    // The two bytes of "é" are swapped for 0xFF, which cannot occur in UTF-8. The import goes on
    // with U+FFFD in its place instead of refusing the file.
    QTest::newRow("invalid UTF-8 read as a replacement")
        << exported(u"G\u00e9"_s).replace("\xC3\xA9", "\xFF") << two << u"imported as G\uFFFD"_s;
    // JSON allows white space after the value, so padding with spaces changes the size and nothing
    // else. The file is exactly MaxImportFileSize bytes here and is taken; the next row adds one
    // more byte and is refused.
    QTest::newRow("1 MiB exactly") << game + QByteArray(MaxImportFileSize - game.size(), ' ') << two
                                   << u"imported as Game(1)"_s;
    QTest::newRow("larger than 1 MiB")
        << game + QByteArray(MaxImportFileSize - game.size() + 1, ' ') << two << u"errorType"_s;
}

void ProfilePanelRuleTest::importChecks() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, existing);
    QFETCH(QString, outcome);

    QCOMPARE(shown(importProfile(file, Product, profiles(existing))), outcome);
}

void ProfilePanelRuleTest::reimportingAnExportedProfileNumbersItAndLeavesItInactive() {
    QList<ProfileRecord> list = profiles({u"onboardConfig"_s, u"Game"_s});
    // profiles() makes the first record active. The flag is moved to "Game" so that the exported
    // record is an active one and the import has something to clear.
    list[0].active = false;
    list[1].active = true;
    const QByteArray file = ProfileExportFile::content(Product, list.at(1));

    // The same file is imported twice. The first result is appended to the list, so the second
    // round finds "Game(1)" taken as well and goes on to "Game(2)".
    for (const QString& name : {u"Game(1)"_s, u"Game(2)"_s}) {
        const ImportOutcome outcome = importProfile(file, Product, list);
        QVERIFY(std::holds_alternative<ProfileRecord>(outcome));
        ProfileRecord expected = list.at(1);
        expected.name = name;
        expected.active = false;
        // An identity of its own, so that it is a profile apart from the one exported.
        expected.id = std::get<ProfileRecord>(outcome).id;
        // The identity is new with each import and cannot be predicted, so it is copied into the
        // expected record and checked here by itself.
        QVERIFY(!expected.id.isEmpty() && expected.id != list.at(1).id);
        QCOMPARE(std::get<ProfileRecord>(outcome), expected);
        list.append(std::get<ProfileRecord>(outcome));
    }
}

void ProfilePanelRuleTest::exportFileHoldsTheProductThenTheRecordAsStored() {
    const ProfileRecord record{u"Spiel \"Ü\""_s, true, {Backward}, MouseConfig::blankBlockDefaults()};

    const QByteArray content = ProfileExportFile::content(Product, record);

    // The expected pieces are written with the same writeFields as the export. The test therefore
    // pins the frame, the field order and the escaping of the name, not the fields inside a button
    // or a configuration.
    const QByteArray key = JsonTextWriter::object([](JsonFieldSink& sink) { Backward.writeFields(sink); });
    const QByteArray config =
        JsonTextWriter::object([&record](JsonFieldSink& sink) { record.defaultConfig.writeFields(sink); });
    // Compared byte by byte, since parsing would lose the order of the fields. The quotation mark
    // is escaped, while "Ü" stays as plain UTF-8.
    QCOMPARE(content, R"({"deviceModel":"KRV512QX","profileData":{"name":"Spiel \"Ü\"","active":true,)"
                      R"("mouseKeys":[)" +
                          key + R"(],"defaultConfig":)" + config + "}}");
}

void ProfilePanelRuleTest::storedListsWriteTheirRecordsInFieldOrder() {
    const ProfileRecord record = profile(u"Game"_s, true);
    QCOMPARE(
        QJsonDocument::fromJson(StoredRecordList<ProfileRecord>::text({record, record}).toUtf8()).array(),
        (QJsonArray{record.toJson(), record.toJson()}));
    // Parsing, as above, cannot show the order of the fields, so the start of the text is compared
    // too: name, active, then the buttons with their index first.
    QVERIFY(StoredRecordList<ProfileRecord>::text({record}).startsWith(
        uR"([{"name":"Game","active":true,"mouseKeys":[{"index":3,)"_s));

    // The delay step leaves its third member empty, and the expected text has no field for it.
    const MacroRecord macro{u"M"_s, 1, {{u"d"_s, MacroAction::Delay, {}, u"time"_s, 20}}};
    QCOMPARE(StoredRecordList<MacroRecord>::text({macro}),
             uR"([{"name":"M","type":1,"actions":[{"id":"d","type":2,"action":"time","delay":20}]}])"_s);
}

void ProfilePanelRuleTest::exportFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fileName");

    const QString english = u"en_US"_s;
    QTest::newRow("onboard, English") << u"onboardConfig"_s << english << u"Onboard configuration.json"_s;
    QTest::newRow("onboard, Chinese") << u"onboardConfig"_s << u"zh_CN"_s << u"板载配置.json"_s;
    QTest::newRow("a plain name") << u"Game 2"_s << english << u"Game 2.json"_s;
    QTest::newRow("placeholders are not filled") << u"{{count}} x"_s << english << u"{{count}} x.json"_s;
    // The separators and the colon become underscores, so the name cannot lead out of the chosen
    // folder. Of the two dots only the leading one is replaced: "../a/b\c:d" gives "_._a_b_c_d".
    QTest::newRow("a path") << u"../a/b\\c:d"_s << english << u"_._a_b_c_d.json"_s;
    QTest::newRow("every special character") << u"<>:\"/\\|?*"_s << english << u"_________.json"_s;
    QTest::newRow("control characters") << u"a\tb\nc\u001f"_s << english << u"a_b_c_.json"_s;
    QTest::newRow("dot") << u"."_s << english << u"_.json"_s;
    QTest::newRow("dot dot") << u".."_s << english << u"_..json"_s;
    QTest::newRow("hidden") << u".hidden"_s << english << u"_hidden.json"_s;
    QTest::newRow("empty") << QString() << english << u"_.json"_s;
    QTest::newRow("trailing dots and spaces stay before the extension")
        << u"Game. ."_s << english << u"Game. ..json"_s;
    // Windows reserves these names in either case and also with an extension, so they get an
    // underscore in front. For "LPT1 .txt" the part before the dot counts, without its trailing
    // space; "CONSOLE" merely begins like a device and stays.
    QTest::newRow("a Windows device") << u"con"_s << english << u"_con.json"_s;
    QTest::newRow("a Windows device with an extension") << u"LPT1 .txt"_s << english << u"_LPT1 .txt.json"_s;
    QTest::newRow("not a device") << u"CONSOLE"_s << english << u"CONSOLE.json"_s;
    // The 255 bytes include the extension: 125 characters of two bytes and the five bytes of
    // ".json" make exactly 255.
    QTest::newRow("two-byte characters cut to 255 bytes")
        << QString(300, u'é') << english << QString(125, u'é') + u".json"_s;
    // 62 characters of four bytes and ".json" make 253 bytes. A 63rd would make 257, and the two
    // bytes left over are not filled with part of a character.
    QTest::newRow("four-byte characters never split")
        << u"\U0001F600"_s.repeated(100) << english << u"\U0001F600"_s.repeated(62) + u".json"_s;
}

void ProfilePanelRuleTest::exportFileName() {
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, fileName);

    QCOMPARE(ProfileExportFile::fileName(name, translation(language)), fileName);
    // Checks the expected name, which equals the result once the comparison above has passed. It
    // keeps a wrong table row from accepting a name that is too long.
    QVERIFY(fileName.toUtf8().size() <= 255);
}

void ProfilePanelRuleTest::onboardTextsAreTheCataloguesTexts() {
    QStringList texts;
    for (const QString& code : CatalogueCodes)
        texts.append(onboardText(code));
    QCOMPARE(onboardNameTexts(), texts);
}

void ProfilePanelRuleTest::normalisesOnboardNames_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("normalised");

    // An empty second column means that no new list is returned, because nothing had to be
    // renamed.
    QTest::newRow("already the key") << QStringList{u"onboardConfig"_s, u"Game"_s} << QStringList();
    // The texts must match exactly: a capital C or a trailing space is enough to make it a name
    // that the user chose.
    QTest::newRow("near misses") << QStringList{u"onboardConfig"_s, u"Onboard Configuration"_s,
                                                u"板载配置 "_s, u"Konfiguracja pokładowa"_s}
                                 << QStringList();
    for (const QString& code : CatalogueCodes) {
        const QString text = onboardText(code);
        // The text stands in the first and the third position, so the rule has to reach later
        // profiles as well as the onboard one.
        QTest::addRow("%s text, also a later profile", qPrintable(code))
            << QStringList{text, u"Game"_s, text}
            << QStringList{u"onboardConfig"_s, u"Game"_s, u"onboardConfig"_s};
    }
}

void ProfilePanelRuleTest::normalisesOnboardNames() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, normalised);

    const QList<ProfileRecord> list = profiles(stored);
    const std::optional<QList<ProfileRecord>> result = normaliseOnboardNames(list);
    QCOMPARE(result.has_value(), !normalised.isEmpty());
    if (!result)
        return;
    QCOMPARE(names(*result), normalised);
    // Apart from the name, a record must come back as it was. The names compared above have as
    // many entries as the stored list, so the index stays in range for all three lists.
    for (qsizetype i = 0; i < list.size(); ++i) {
        ProfileRecord renamed = list.at(i);
        renamed.name = normalised.at(i);
        QCOMPARE(result->at(i), renamed);
    }
}

void ProfilePanelRuleTest::renameAndDeletionRefusals_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("active");
    QTest::addColumn<std::optional<EditRefusal>>("rename");
    QTest::addColumn<std::optional<EditRefusal>>("deletion");
    QTest::addColumn<QString>("deletionMessage");

    const std::optional<EditRefusal> allowed;
    const std::optional onboard(EditRefusal::OnboardProfile);
    const std::optional missing(EditRefusal::NoSuchProfile);
    // The onboard profile is refused as such even while it is active, so that reason comes before
    // being in use. It has no message of its own, hence the empty text.
    QTest::newRow("onboard, active") << 0 << 0 << onboard << onboard << QString();
    QTest::newRow("onboard, inactive") << 0 << 2 << onboard << onboard << QString();
    // Being in use stops the deletion but not the renaming.
    QTest::newRow("in use") << 2 << 2 << allowed << std::optional(EditRefusal::ProfileInUse)
                            << u"noAllowDel"_s;
    QTest::newRow("another profile") << 1 << 2 << allowed << allowed << QString();
    QTest::newRow("the last profile") << 2 << 0 << allowed << allowed << QString();
    QTest::newRow("beyond the list") << 3 << 0 << missing << missing << QString();
    QTest::newRow("before the list") << -1 << 0 << missing << missing << QString();
}

void ProfilePanelRuleTest::renameAndDeletionRefusals() {
    QFETCH(int, position);
    QFETCH(int, active);
    QFETCH(std::optional<EditRefusal>, rename);
    QFETCH(std::optional<EditRefusal>, deletion);
    QFETCH(QString, deletionMessage);

    QList<ProfileRecord> list = profiles({u"onboardConfig"_s, u"Game"_s, u"Work"_s});
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].active = i == active;
    QCOMPARE(renameRefusal(position, list), rename);
    QCOMPARE(deletionRefusal(position, list), deletion);
    // The expected refusal was just found equal to the real one, so its message is the one that
    // the panel would show.
    QCOMPARE(deletion ? messageKey(*deletion) : QString(), deletionMessage);
}

// The rules need no window, so the program runs without a GUI application. The class is declared
// in a source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(ProfilePanelRuleTest)
#include "profilepanelruletest.moc"
