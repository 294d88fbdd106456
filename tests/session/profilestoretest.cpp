/*
 * Runs the profile store against settings files in a temporary directory. Most tests open a
 * Program, change profiles through references taken from refAt(), and compare the list in memory
 * as well as the text stored under the product's key. A second Program on the same file plays a
 * restart or another program running at the same time. Where one store must learn of another's
 * change, the test waits with QTRY_COMPARE or calls catchUp() to read it at once.
 */
#include "session/profilestore.h"

#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString Product = QStringLiteral("KRV512QX");
// The list is stored under a fixed prefix followed by the product name, so each product has a key
// of its own.
const QString Key = QStringLiteral("nv_mouse_profiles_KRV512QX");
// Text that cannot be read as a list is copied to this key before it is replaced; the number goes
// up for the next damaged text.
const QString FirstAside = Key + QStringLiteral(".unreadable-1");

// One program on the shared settings file: its settings store and a profile store for the product.
struct Program {
    // The profile store is built on the settings store, so settings must be declared before
    // profiles: members are constructed in the order of their declaration and destroyed in
    // reverse, whatever the order written here.
    explicit Program(const QString& file) : settings(file), profiles(settings) {
        profiles.initProfiles(Product);
    }
    SettingsStore settings;
    ProfileStore profiles;
};

// A profile told apart from the others by its name and its first DPI value.
ProfileRecord profile(const QString& name, bool active = false, int dpi1 = 400) {
    // Starting from the factory profile gives a complete set of buttons and a full configuration,
    // so the record has the shape that the store demands when it reads the list again.
    ProfileRecord record = ProfileStore::defaultProfiles().first();
    record.name = name;
    record.active = active;
    record.defaultConfig.dpi1_value = dpi1;
    return record;
}

QStringList names(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* name : utf8)
        list << QString::fromUtf8(name);
    return list;
}

// Names with the active ones marked, "A*", so that a failure shows the whole list.
QStringList marked(const QList<ProfileRecord>& profiles) {
    QStringList names;
    for (const ProfileRecord& record : profiles)
        names << record.name + (record.active ? QStringLiteral("*") : QString());
    return names;
}

QStringList marked(const std::optional<QString>& stored) {
    QList<ProfileRecord> profiles;
    // A missing value and text that is not a list both give an empty list here, so a test fails
    // with a comparison of names and not with a crash.
    for (const QJsonValue& entry : QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).array())
        profiles << ProfileRecord::fromJson(entry.toObject());
    return marked(profiles);
}

// A button that runs a macro: with type 112, code1 holds the position of the macro in the macro
// list. The name carries the number too, but a deletion lowers code1 alone, which
// buttonsFollowTheirMacroAfterADeletion relies on.
MouseKey macroButton(int index, int macro) {
    MouseKey key;
    key.index = index;
    key.keyValue = index;
    key.keyName = QStringLiteral("macro %1").arg(macro);
    key.type = 112;
    key.code1 = quint8(macro);
    return key;
}

} // namespace

// Each private slot is a test or, with the ending _data, the table of one. Tests use files of
// their own and do not depend on the order in which they run.
class ProfileStoreTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheOnboardProfileAndWritesOnChange();
    void productsKeepSeparateLists();
    void createCopiesTheSourceInactiveUpToSix();
    void deleteActivatesANeighbour_data();
    void deleteActivatesANeighbour();
    void deleteNeverEmptiesTheList();
    void activationKeepsOneProfileActive();
    void currentProfileActivatesTheFirstWhenNoneIs();
    void updatesChangeOnlyTheirPosition();
    void setProfilesTakesAListOrAFunction();
    void listSurvivesAndIndexStartsAtStoredActive();
    void twoProgramsLoseNoChange();
    void unreadableStoredListIsKeptAside_data();
    void unreadableStoredListIsKeptAside();
    void unreadableTextFromAnotherProgramIsKeptAside();
    void buttonsFollowTheirMacroAfterADeletion();
    void changesBeforeInitStayInMemory();
    void identitiesLastAndOlderListsKeepWorking();
    void programLinksAreStoredBesideTheRecord();
    void aDialogsChangeOfLinksIsMadeWholeOrNotAtAll();
    void aProgramBringsOneProfileOfAProduct_data();
    void aProgramBringsOneProfileOfAProduct();
    void linksMadeByTwoProgramsAtOnceStayUnique();

private:
    // The directory is removed together with this object, so the stores of a test must be gone by
    // then; they are locals of the test functions.
    QTemporaryDir m_dir;
    // The counter is static, so each call names another path and no test sees what an earlier one
    // stored. The path is not created here; a test that needs two stores on one file has to keep
    // the string.
    QString freshFile() {
        static int n = 0;
        return m_dir.filePath(QStringLiteral("settings-%1.json").arg(++n));
    }
};

void ProfileStoreTest::startsWithTheOnboardProfileAndWritesOnChange() {
    Program program(freshFile());
    const QList<ProfileRecord>& profiles = program.profiles.profiles();
    QCOMPARE(marked(profiles), QStringList{QStringLiteral("onboardConfig*")});
    const QList<MouseKey>& keys = profiles.first().mouseKeys;
    QCOMPARE(keys.size(), 10);
    QCOMPARE(keys.at(4).keyName, QStringLiteral("forward"));
    QCOMPARE(keys.at(4).lang, QStringLiteral("106"));
    // The four numbers are the function that the button sends. The same values for "forward" come
    // back in buttonsFollowTheirMacroAfterADeletion, where a button is set back to its factory
    // function.
    QCOMPARE(keys.at(4).function(), (ButtonFunction{32, 16, 0, 0}));
    QCOMPARE(keys.at(5).keyName, QStringLiteral("110_dpi"));
    QCOMPARE(keys.at(5).function(), (ButtonFunction{33, 85, 0, 0}));
    QCOMPARE(keys.at(9).keyValue, 9);
    QCOMPARE(keys.at(9).function(), (ButtonFunction{33, 97, 0, 0}));
    const MouseConfig& config = profiles.first().defaultConfig;
    QCOMPARE(config.dpi_index, 2);
    QCOMPARE((QList<int>{config.dpi1_value, config.dpi2_value, config.dpi3_value, config.dpi4_value,
                         config.dpi5_value, config.dpi6_value}),
             (QList<int>{800, 1600, 2400, 3200, 5000, 12000}));
    QCOMPARE(config.sensor_flag, 53);
    QCOMPARE(config.report_rate, 3);
    QCOMPARE(program.profiles.activeIndex(), 0);
    // Opening the store with nothing stored shows the factory list without writing it, so the key
    // is still absent.
    QCOMPARE(program.settings.get(Key), std::nullopt);

    // The list has one profile, so refAt(1) refers to none. The update is refused and must not
    // cause a first write either.
    QVERIFY(!program.profiles.updateMouseConfig(program.profiles.refAt(1), MouseConfig{}));
    QCOMPARE(program.settings.get(Key), std::nullopt);

    QVERIFY(program.profiles.createProfile(QStringLiteral("Work"), 0));
    const QString stored = program.settings.get(Key).value();
    // The stored text is compact JSON. The check works because none of the stored names contains a
    // space, so a profile called "My Work" could not be used here.
    QVERIFY2(!stored.contains(QLatin1Char(' ')) && !stored.contains(QLatin1Char('\n')), qPrintable(stored));
    QCOMPARE(marked(stored), (QStringList{QStringLiteral("onboardConfig*"), QStringLiteral("Work")}));
    QCOMPARE(program.profiles.profilesJson(), QJsonDocument::fromJson(stored.toUtf8()).array());
}

void ProfileStoreTest::productsKeepSeparateLists() {
    Program program(freshFile());
    // The spy is attached after Program has already named the first product, so the count of one
    // belongs to the switch below.
    QSignalSpy renamed(&program.profiles, &ProfileStore::productNameChanged);
    program.profiles.createProfile(QStringLiteral("Cable"), 0);

    // Calling initProfiles again moves the same store to another product. That product has nothing
    // stored yet and starts with the onboard profile, without "Cable".
    program.profiles.initProfiles(QStringLiteral("USB DONGLE"));
    QCOMPARE(program.profiles.productName(), QStringLiteral("USB DONGLE"));
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(marked(program.profiles.profiles()), QStringList{QStringLiteral("onboardConfig*")});
    program.profiles.renameProfile(program.profiles.refAt(0), QStringLiteral("Dongle"));
    QCOMPARE(marked(program.settings.get(QStringLiteral("nv_mouse_profiles_USB DONGLE"))),
             QStringList{QStringLiteral("Dongle*")});

    // Going back reads the first product's list from the settings again; the rename made for the
    // other product has not touched it.
    program.profiles.initProfiles(Product);
    QCOMPARE(marked(program.profiles.profiles()),
             (QStringList{QStringLiteral("onboardConfig*"), QStringLiteral("Cable")}));
}

void ProfileStoreTest::createCopiesTheSourceInactiveUpToSix() {
    Program program(freshFile());
    program.profiles.setProfiles({profile(QStringLiteral("A"), true, 100), profile(QStringLiteral("B")),
                                  profile(QStringLiteral("C"))});
    // The source is given a button list and a DPI value unlike the factory's, so that the copy can
    // be told from a fresh default profile.
    MouseKey changed = program.profiles.profiles().at(2).mouseKeys.at(1);
    changed.code1 = 4;
    program.profiles.updateMouseKeys(program.profiles.refAt(2), {changed});
    program.profiles.updateMouseConfig(program.profiles.refAt(2), profile({}, false, 3000).defaultConfig);

    QVERIFY(program.profiles.createProfile(QStringLiteral("copy of C"), 2));
    const QList<ProfileRecord>& profiles = program.profiles.profiles();
    QCOMPARE(profiles.size(), 4);
    QCOMPARE(profiles.at(3).name, QStringLiteral("copy of C"));
    QVERIFY(!profiles.at(3).active);
    QCOMPARE(profiles.at(3).mouseKeys, QList<MouseKey>{changed});
    QCOMPARE(profiles.at(3).defaultConfig.dpi1_value, 3000);
    QCOMPARE(profiles.at(2).name, QStringLiteral("C"));
    // Four profiles stand at 0 to 3, so 4 is the first position past the end. Without a source
    // nothing is created.
    QVERIFY(!program.profiles.createProfile(QStringLiteral("no source"), 4));
    QVERIFY(!program.profiles.createProfile(QStringLiteral("no source"), -1));

    // The fifth and the sixth profile still fit, the seventh does not. A function handed to
    // setProfiles meets the same limit: its list of seven is refused as a whole.
    QVERIFY(program.profiles.createProfile(QStringLiteral("5"), 0));
    QVERIFY(program.profiles.createProfile(QStringLiteral("6"), 0));
    QVERIFY(!program.profiles.createProfile(QStringLiteral("7"), 0));
    QVERIFY(!program.profiles.setProfiles([](QList<ProfileRecord> stored) {
        stored << stored.first();
        return stored;
    }));
    QCOMPARE(program.profiles.profiles().size(), ProfileStore::MaxProfiles);
    QCOMPARE(marked(program.settings.get(Key)), marked(program.profiles.profiles()));
}

void ProfileStoreTest::deleteActivatesANeighbour_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected");

    // When the active profile goes, the one before it takes over, or the new first one if there
    // was none before. B of A, B, C hands over to A, while A hands over to B.
    QTest::newRow("active first") << 0 << 0 << names({"B*", "C"});
    QTest::newRow("active middle") << 1 << 1 << names({"A*", "C"});
    QTest::newRow("active last") << 2 << 2 << names({"A", "B*"});
    // C moves from position 2 to 1 and must stay active, so the flag has to go with the record and
    // not with the position.
    QTest::newRow("inactive before the active") << 2 << 1 << names({"A", "C*"});
    QTest::newRow("inactive after the active") << 0 << 2 << names({"A*", "B"});
}

void ProfileStoreTest::deleteActivatesANeighbour() {
    QFETCH(int, active);
    QFETCH(int, position);
    QFETCH(QStringList, expected);
    Program program(freshFile());
    program.profiles.setProfiles({profile(QStringLiteral("A"), active == 0),
                                  profile(QStringLiteral("B"), active == 1),
                                  profile(QStringLiteral("C"), active == 2)});

    QVERIFY(program.profiles.delProfile(program.profiles.refAt(position)));
    QCOMPARE(marked(program.profiles.profiles()), expected);
    QCOMPARE(marked(program.settings.get(Key)), expected);
}

// One profile has to remain at all times. A deletion and an empty list given to setProfiles are
// both refused, and after the refusals the memory and the settings still hold the onboard profile.
void ProfileStoreTest::deleteNeverEmptiesTheList() {
    Program program(freshFile());
    QVERIFY(!program.profiles.delProfile(program.profiles.refAt(0)));
    program.profiles.createProfile(QStringLiteral("B"), 0);
    // With two profiles, 2 is just past the end and -1 just before the start; neither reference
    // finds a profile to delete.
    QVERIFY(!program.profiles.delProfile(program.profiles.refAt(2)));
    QVERIFY(!program.profiles.delProfile(program.profiles.refAt(-1)));
    QVERIFY(program.profiles.delProfile(program.profiles.refAt(1)));
    QVERIFY(!program.profiles.delProfile(program.profiles.refAt(0)));
    QVERIFY(!program.profiles.setProfiles(QList<ProfileRecord>()));
    QCOMPARE(marked(program.profiles.profiles()), QStringList{QStringLiteral("onboardConfig*")});
    QCOMPARE(marked(program.settings.get(Key)), QStringList{QStringLiteral("onboardConfig*")});
}

void ProfileStoreTest::activationKeepsOneProfileActive() {
    Program program(freshFile());
    program.profiles.setProfiles(
        {profile(QStringLiteral("A"), true), profile(QStringLiteral("B")), profile(QStringLiteral("C"))});
    // Attached after the list has been set, so that the one signal counted below comes from the
    // activation.
    QSignalSpy changed(&program.profiles, &ProfileStore::profilesChanged);

    QVERIFY(program.profiles.activeProfile(program.profiles.refAt(2)));
    QCOMPARE(marked(program.profiles.profiles()), names({"A", "B", "C*"}));
    QCOMPARE(program.profiles.activeIndex(), 2);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!program.profiles.activeProfile(program.profiles.refAt(3)));

    // The imported record says that it is inactive, and position 2 was active until now. Replacing
    // a profile also activates it, and the flag of "C" is cleared in the same change.
    QVERIFY(program.profiles.changeProfile(program.profiles.refAt(1),
                                           profile(QStringLiteral("Imported"), false, 900)));
    QCOMPARE(marked(program.profiles.profiles()), names({"A", "Imported*", "C"}));
    QCOMPARE(program.profiles.profiles().at(1).defaultConfig.dpi1_value, 900);
    QCOMPARE(marked(program.settings.get(Key)), names({"A", "Imported*", "C"}));
}

void ProfileStoreTest::currentProfileActivatesTheFirstWhenNoneIs() {
    Program program(freshFile());
    program.profiles.setProfiles({profile(QStringLiteral("A")), profile(QStringLiteral("B"))});
    // No profile is active, and the index falls back to the first position.
    QCOMPARE(program.profiles.activeIndex(), 0);

    // Asking for the current profile is not a pure read: if none is active, it activates the first
    // one and stores that, as the next line shows.
    QCOMPARE(program.profiles.currentProfile()->name, QStringLiteral("A"));
    QCOMPARE(marked(program.settings.get(Key)), names({"A*", "B"}));

    // With two profiles marked active, the first of them counts as the current one.
    program.profiles.setProfiles({profile(QStringLiteral("A")), profile(QStringLiteral("B"), true),
                                  profile(QStringLiteral("C"), true)});
    QCOMPARE(program.profiles.currentProfile()->name, QStringLiteral("B"));
    QCOMPARE(program.profiles.activeIndex(), 1);

    // Without initProfiles the store has no list, so there is no current profile to give or to
    // activate.
    SettingsStore settings(freshFile());
    QCOMPARE(ProfileStore(settings).currentProfile(), std::nullopt);
}

void ProfileStoreTest::updatesChangeOnlyTheirPosition() {
    Program program(freshFile());
    program.profiles.setProfiles({profile(QStringLiteral("A"), true), profile(QStringLiteral("B"))});
    // A copy taken before the updates, so that the untouched profile can be compared as a whole.
    const QList<ProfileRecord> before = program.profiles.profiles();
    MouseConfig config = before.at(1).defaultConfig;
    config.report_rate = 0;
    const QList<MouseKey> keys{macroButton(3, 0)};

    QVERIFY(program.profiles.updateMouseConfig(program.profiles.refAt(1), config));
    QVERIFY(program.profiles.updateMouseKeys(program.profiles.refAt(1), keys));
    QCOMPARE(program.profiles.profiles().at(0), before.at(0));
    QCOMPARE(program.profiles.profiles().at(1).defaultConfig, config);
    QCOMPARE(program.profiles.profiles().at(1).mouseKeys, keys);

    const std::optional<QString> stored = program.settings.get(Key);
    // The positions just outside a list of two. The stored text must be the same afterwards, so a
    // refused update does not write anything.
    for (int position : {-1, 2}) {
        QVERIFY(!program.profiles.updateMouseConfig(program.profiles.refAt(position), MouseConfig{}));
        QVERIFY(!program.profiles.updateMouseKeys(program.profiles.refAt(position), {}));
    }
    QCOMPARE(program.settings.get(Key), stored);
    // A new Program opened on the same settings reads the buttons back, which proves that they
    // were stored and not merely kept in memory.
    QCOMPARE(Program(program.settings.folder()).profiles.profiles().at(1).mouseKeys, keys);
}

void ProfileStoreTest::setProfilesTakesAListOrAFunction() {
    Program program(freshFile());
    program.profiles.setProfiles({profile(QStringLiteral("A"), true), profile(QStringLiteral("B"))});
    // The function gets the list and returns the one to store. The active flag and the other
    // records come back as they were given unless the function alters them.
    QVERIFY(program.profiles.setProfiles([](QList<ProfileRecord> stored) {
        stored[1].name = QStringLiteral("renamed ") + stored[1].name;
        return stored;
    }));
    QCOMPARE(marked(program.settings.get(Key)), names({"A*", "renamed B"}));
    // The result of a function is held to the same rule as a list given directly: an empty one is
    // refused and the old list stays.
    QVERIFY(
        !program.profiles.setProfiles([](const QList<ProfileRecord>&) { return QList<ProfileRecord>(); }));
    QCOMPARE(marked(program.profiles.profiles()), names({"A*", "renamed B"}));
}

void ProfileStoreTest::listSurvivesAndIndexStartsAtStoredActive() {
    const QString file = freshFile();
    QList<ProfileRecord> written;
    {
        // The inner block ends the first program before the second one opens the file, as in a
        // restart.
        Program program(file);
        program.profiles.createProfile(QStringLiteral("Gaming"), 0);
        program.profiles.createProfile(QStringLiteral("Office"), 0);
        program.profiles.updateMouseKeys(program.profiles.refAt(2), {macroButton(1, 5)});
        // "Office" stands at position 2. Its active flag is stored with the record, and the
        // restarted store takes its index from that flag.
        program.profiles.activeProfile(program.profiles.refAt(2));
        written = program.profiles.profiles();
    }
    Program restarted(file);
    QCOMPARE(restarted.profiles.profiles(), written);
    QCOMPARE(restarted.profiles.activeIndex(), 2);
    QCOMPARE(restarted.profiles.currentProfile()->mouseKeys, QList<MouseKey>{macroButton(1, 5)});
}

void ProfileStoreTest::twoProgramsLoseNoChange() {
    const QString file = freshFile();
    Program configurator(file);
    Program commandLine(file);
    QSignalSpy reloaded(&configurator.profiles, &ProfileStore::profilesChanged);

    // Neither program has seen the other's change when it makes its own.
    QVERIFY(configurator.profiles.createProfile(QStringLiteral("from the configurator"), 0));
    QVERIFY(commandLine.profiles.createProfile(QStringLiteral("from the command line"), 0));
    // Each names a profile it knows; the other's change to the list does not move its change elsewhere.
    QVERIFY(configurator.profiles.updateMouseConfig(configurator.profiles.refAt(1),
                                                    profile({}, false, 4321).defaultConfig));
    // Position 1 is the same profile for both programs, the one that the configurator made. One
    // changes its configuration and the other its name, and both changes have to survive although
    // neither program had loaded the other's.
    QVERIFY(commandLine.profiles.renameProfile(commandLine.profiles.refAt(1), QStringLiteral("renamed")));

    const QStringList expected = names({"onboardConfig*", "renamed", "from the command line"});
    // Read through a separate settings store, so this is what the file holds and not what one of
    // the two programs believes.
    QCOMPARE(marked(SettingsStore(file).get(Key)), expected);
    // The other program's change arrives through the event loop, so the comparison is repeated
    // until it holds or the time is up.
    QTRY_COMPARE(marked(configurator.profiles.profiles()), expected);
    QTRY_COMPARE(marked(commandLine.profiles.profiles()), expected);
    QCOMPARE(commandLine.profiles.profiles().at(1).defaultConfig.dpi1_value, 4321);
    QVERIFY(reloaded.count() >= 3);
}

void ProfileStoreTest::unreadableStoredListIsKeptAside_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keptAside");

    QTest::newRow("not JSON") << "[{\"name\":\"A\"," << true;
    QTest::newRow("an object") << R"({"name":"A"})" << true;
    // Valid JSON and a list, but its entries are not profiles, so the text counts as unreadable.
    QTest::newRow("a list of numbers") << "[1,2]" << true;
    QTest::newRow("a profile without its configuration")
        << R"([{"name":"A","active":true,"mouseKeys":[]}])" << true;
    // The record is built from a complete profile with a single field spoilt, so nothing but the
    // number in "name" can make it unreadable. The lambda is called on the spot.
    QTest::newRow("a name that is a number")
        << QString::fromUtf8(QJsonDocument(QJsonArray{[] {
                                 QJsonObject record = profile({}).toJson();
                                 record.insert(QStringLiteral("name"), 7);
                                 return record;
                             }()})
                                 .toJson(QJsonDocument::Compact))
        << true;
    // The links field has to be a list, and its entries have to be texts: one row gives a bare
    // string, the other a list with a number among its entries.
    for (const QJsonValue& links :
         {QJsonValue(QStringLiteral("game")), QJsonValue(QJsonArray{QStringLiteral("game"), 1})})
        QTest::newRow(links.isArray() ? "links that are not all texts" : "links that are not a list")
            << QString::fromUtf8(QJsonDocument(QJsonArray{[&links] {
                                     QJsonObject record = profile({}).toJson();
                                     record.insert(QStringLiteral("links"), links);
                                     return record;
                                 }()})
                                     .toJson(QJsonDocument::Compact))
            << true;
    // 256 is one more than a byte can hold. A single bad button makes the whole list unreadable.
    QTest::newRow("a button function beyond a byte")
        << QString::fromUtf8(QJsonDocument(QJsonArray{[] {
                                 QJsonObject record = profile({}).toJson();
                                 QJsonArray keys = record.value(QStringLiteral("mouseKeys")).toArray();
                                 QJsonObject key = keys.at(0).toObject();
                                 key.insert(QStringLiteral("code1"), 256);
                                 keys.replace(0, key);
                                 record.insert(QStringLiteral("mouseKeys"), keys);
                                 return record;
                             }()})
                                 .toJson(QJsonDocument::Compact))
        << true;
    // Null and an empty list hold nothing worth keeping. The store starts with the onboard profile
    // as well, but without a copy and without a warning.
    QTest::newRow("JSON null") << "null" << false;
    QTest::newRow("an empty list") << "[]" << false;
}

void ProfileStoreTest::unreadableStoredListIsKeptAside() {
    QFETCH(QString, text);
    QFETCH(bool, keptAside);
    const QString file = freshFile();
    // The text has to be in the file before Program opens it, as it is read in the constructor.
    SettingsStore(file).set(Key, text);
    // The warning comes while Program is being built, so it must be announced beforehand. Qt Test
    // fails the test if an announced message does not appear, which makes this a check of the
    // warning too.
    if (keptAside)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The stored profiles of KRV512QX "
                                                               "cannot be read .* kept under")));

    Program program(file);
    QCOMPARE(marked(program.profiles.profiles()), QStringList{QStringLiteral("onboardConfig*")});
    QCOMPARE(program.settings.get(FirstAside), keptAside ? std::optional(text) : std::nullopt);
    // Loading leaves the unreadable text where it was; it is the first change below that replaces
    // it.
    QCOMPARE(program.settings.get(Key), text);

    QVERIFY(program.profiles.createProfile(QStringLiteral("B"), 0));
    QCOMPARE(marked(program.settings.get(Key)), names({"onboardConfig*", "B"}));
    QCOMPARE(program.settings.get(FirstAside), keptAside ? std::optional(text) : std::nullopt);
    // The text that the change replaced had already been kept aside when the list was loaded, so
    // no second copy is made.
    QCOMPARE(program.settings.get(Key + QStringLiteral(".unreadable-2")), std::nullopt);
}

void ProfileStoreTest::unreadableTextFromAnotherProgramIsKeptAside() {
    const QString file = freshFile();
    Program program(file);
    program.profiles.createProfile(QStringLiteral("B"), 0);
    SettingsStore other(file);
    other.set(Key, QStringLiteral("first damage"));
    // Both warnings are announced in advance, one for each damaged text and with the number of the
    // key that it is kept under.
    for (const char* aside : {"unreadable-1", "unreadable-2"})
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("cannot be read .*%1").arg(QLatin1StringView(aside))));

    // A change made before the damage is noticed keeps the damaged text aside before replacing it.
    QVERIFY(program.profiles.createProfile(QStringLiteral("C"), 0));
    QCOMPARE(program.settings.get(FirstAside), QStringLiteral("first damage"));
    // "B" stood in the list that the damage overwrote, so it is gone: the change was made on the
    // stored text, which gave no profiles, and thus started from the onboard profile.
    QCOMPARE(marked(program.profiles.profiles()), names({"onboardConfig*", "C"}));

    other.set(Key, QStringLiteral("second damage"));
    // No change is made this time. The store has to notice the damage by itself through the event
    // loop, so the test waits for the copy to appear.
    QTRY_COMPARE(program.settings.get(Key + QStringLiteral(".unreadable-2")),
                 QStringLiteral("second damage"));
    // With no list to read, the store falls back to the onboard profile, and "C" disappears from
    // memory too.
    QCOMPARE(marked(program.profiles.profiles()), QStringList{QStringLiteral("onboardConfig*")});
    QCOMPARE(program.settings.get(FirstAside), QStringLiteral("first damage"));
}

void ProfileStoreTest::buttonsFollowTheirMacroAfterADeletion() {
    Program program(freshFile());
    MouseKey unrelated = program.profiles.profiles().first().mouseKeys.at(0);
    unrelated.code1 = 1; // a mouse-button function whose code1 equals the deleted macro's index
    program.profiles.createProfile(QStringLiteral("B"), 0);
    // Macro 1 is going to be deleted. The first profile uses the macros 0, 1 and 2, the second one
    // 1 and 3, so the positions below, at and above the deleted one all occur.
    program.profiles.updateMouseKeys(program.profiles.refAt(0),
                                     {unrelated, macroButton(1, 0), macroButton(2, 1), macroButton(3, 2)});
    program.profiles.updateMouseKeys(program.profiles.refAt(1), {macroButton(4, 1), macroButton(3, 3)});

    const QList<MouseKey> factory = ProfileStore::defaultProfiles().first().mouseKeys;
    // Buttons that ran the deleted macro get their factory function from the list passed in.
    // Macros behind it move up one place, so code1 goes from 2 to 1 and from 3 to 2, while macro 0
    // stays.
    program.profiles.followMacroDeletion(1, factory);

    const MouseKey factoryMiddle = factory.at(2);
    // The expected button starts as the macro button, because it keeps its position; only the name
    // and the function are taken over from the factory button.
    MouseKey resetMiddle = macroButton(2, 1);
    resetMiddle.keyName = factoryMiddle.keyName;
    resetMiddle.setFunction(factoryMiddle.function());
    MouseKey resetForward = macroButton(4, 1);
    resetForward.keyName = QStringLiteral("forward");
    resetForward.setFunction({32, 16, 0, 0});
    // Takes the button by value, so the original is left alone. The name still says "macro 2"
    // after code1 has become 1, as the deletion does not rename buttons.
    const auto movedDown = [](MouseKey key) {
        --key.code1;
        return key;
    };
    const QList<MouseKey> first{unrelated, macroButton(1, 0), resetMiddle, movedDown(macroButton(3, 2))};
    const QList<MouseKey> second{resetForward, movedDown(macroButton(3, 3))};
    QCOMPARE(program.profiles.profiles().at(0).mouseKeys, first);
    QCOMPARE(program.profiles.profiles().at(1).mouseKeys, second);
    QCOMPARE(Program(program.settings.folder()).profiles.profiles().at(1).mouseKeys, second);
}

void ProfileStoreTest::changesBeforeInitStayInMemory() {
    const QString file = freshFile();
    SettingsStore settings(file);
    settings.set(Key,
                 QString::fromUtf8(QJsonDocument(QJsonArray{profile(QStringLiteral("Stored"), true).toJson()})
                                       .toJson(QJsonDocument::Compact)));
    ProfileStore store(settings);
    // Before initProfiles the store has no product and so no key to write to. The change is
    // accepted in memory, and the stored list stays as it was.
    QVERIFY(store.setProfiles({profile(QStringLiteral("Early"), true)}));
    QCOMPARE(marked(store.profiles()), QStringList{QStringLiteral("Early*")});
    QCOMPARE(marked(settings.get(Key)), QStringList{QStringLiteral("Stored*")});

    // Initialising replaces the early list with the stored one; what was set before is not merged
    // in.
    store.initProfiles(Product);
    QCOMPARE(marked(store.profiles()), QStringList{QStringLiteral("Stored*")});
}

void ProfileStoreTest::identitiesLastAndOlderListsKeepWorking() {
    const QString file = freshFile();
    // Writes the list as text without identities. The loop works on copies, so the caller's
    // records keep theirs.
    const auto storeWithoutIdentities = [&file](const QList<ProfileRecord>& profiles) {
        QJsonArray list;
        for (ProfileRecord record : profiles) {
            record.id.clear();
            list.append(record.toJson());
        }
        SettingsStore(file).set(Key, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    };
    // As an older version stored it, with a name twice (edited by hand).
    storeWithoutIdentities({profile(QStringLiteral("onboardConfig"), true), profile(QStringLiteral("Game")),
                            profile(QStringLiteral("Game"))});
    Program window(file);
    Program commandLine(file);
    // Both programs name every record alike, each apart, before anything is stored.
    QSet<QString> ids;
    for (int position = 0; position < 3; ++position) {
        // Nothing has been stored with an identity yet, so both programs must derive the same one
        // from the same text. The two profiles called "Game" still have to differ, so the name
        // alone is not enough.
        QCOMPARE(window.profiles.refAt(position), commandLine.profiles.refAt(position));
        ids << window.profiles.refAt(position).id;
    }
    QCOMPARE(ids.size(), 3);
    QVERIFY(!ids.contains(QString()));

    // Another program inserts a profile before it and renames it: a change still finds it, and stores the
    // identities.
    const RecordRef game = window.profiles.refAt(2);
    // The new profile goes in at position 1 and pushes the second "Game" from 2 to 3. A change
    // made by position would now hit the wrong record.
    QVERIFY(commandLine.profiles.setProfiles([](QList<ProfileRecord> stored) {
        stored.insert(1, profile(QStringLiteral("New")));
        return stored;
    }));
    QVERIFY(commandLine.profiles.renameProfile(game, QStringLiteral("Solo")));
    // The window still refers to the profile as "Game" at its old place, while the file has it as
    // "Solo" at position 3. The identity finds it all the same.
    QVERIFY(window.profiles.updateMouseConfig(game, profile({}, false, 4321).defaultConfig));
    // Reads the stored list now, without waiting for the event loop, so the next lines can compare
    // directly.
    commandLine.profiles.catchUp();
    QCOMPARE(commandLine.profiles.positionOf(game), std::optional(3));
    QCOMPARE(commandLine.profiles.find(game)->defaultConfig.dpi1_value, 4321);
    QVERIFY(window.settings.get(Key)->contains(game.id));

    // An older version rewrites the list without identities: the profile is found again by its name, not
    // taken for deleted.
    window.profiles.catchUp();
    // A fresh reference, because the name in it is what finds the profile once the identity is
    // missing; the older one still says "Game".
    const RecordRef solo = window.profiles.refAt(3);
    QCOMPARE(solo.name, QStringLiteral("Solo"));
    storeWithoutIdentities(window.profiles.profiles());
    QVERIFY(window.profiles.updateMouseConfig(solo, profile({}, false, 999).defaultConfig));
    QCOMPARE(window.profiles.find(solo)->defaultConfig.dpi1_value, 999);
    QCOMPARE(window.profiles.find(solo)->name, QStringLiteral("Solo"));

    // Once it has gone it is not found, and nothing else takes its change.
    QVERIFY(commandLine.profiles.delProfile(solo));
    const QList<ProfileRecord> before = commandLine.profiles.profiles();
    // The window may still hold the deleted profile in memory. The change is made on the stored
    // list, where neither the identity nor the name is found, so it is refused.
    QVERIFY(!window.profiles.updateMouseConfig(solo, MouseConfig{}));
    window.profiles.catchUp();
    QCOMPARE(window.profiles.profiles(), before);

    // An exported profile carries no identity; its import gets one of its own.
    const ProfileRecord exported = window.profiles.profiles().at(2);
    const QByteArray file2 = ProfileExportFile::content(Product, exported);
    QVERIFY(!file2.contains(exported.id.toUtf8()));
    const auto imported = importProfile(file2, Product, {});
    QVERIFY(!std::get<ProfileRecord>(imported).id.isEmpty());
    QVERIFY(std::get<ProfileRecord>(imported).id != exported.id);
}

// Links are written only by profiles that have them, so a list without any reads and writes as before; an
// older version's reader takes everything else of a record with links, and neither an export nor an
// import carries them.
void ProfileStoreTest::programLinksAreStoredBesideTheRecord() {
    const QString file = freshFile();
    Program program(file);
    ProfileStore& store = program.profiles;
    QVERIFY(store.createProfile(QStringLiteral("Game"), 0));
    const std::optional<QString> unlinked = program.settings.get(Key);
    QVERIFY(unlinked && !unlinked->contains(QStringLiteral("links")));

    // Spaces around the program name are removed before it is stored, while its capitals are kept.
    QCOMPARE(store.linkProgram(store.refAt(1), QStringLiteral("  hl2_linux ")), std::nullopt);
    QCOMPARE(store.linkProgram(store.refAt(1), QStringLiteral("Game.exe")), std::nullopt);
    QCOMPARE(store.profiles().at(1).links,
             (QStringList{QStringLiteral("hl2_linux"), QStringLiteral("Game.exe")}));
    const QJsonArray stored = QJsonDocument::fromJson(program.settings.get(Key)->toUtf8()).array();
    // The field is left out for a profile without links and not written as an empty list.
    QVERIFY(!stored.at(0).toObject().contains(QStringLiteral("links")));
    QCOMPARE(stored.at(1).toObject().value(QStringLiteral("links")).toArray(),
             (QJsonArray{QStringLiteral("hl2_linux"), QStringLiteral("Game.exe")}));
    QVERIFY(ProfileRecord::hasRecordShape(stored.at(1).toObject()));
    // Taking the field away gives the record as it was before links existed. The rest must still
    // read the same.
    QJsonObject older = stored.at(1).toObject();
    older.remove(QStringLiteral("links"));
    QCOMPARE(ProfileRecord::fromJson(older).defaultConfig, store.profiles().at(1).defaultConfig);

    Program reopened(file);
    QCOMPARE(reopened.profiles.profiles().at(1).links, store.profiles().at(1).links);

    const QByteArray exported = ProfileExportFile::content(Product, store.profiles().at(1));
    QVERIFY(!exported.contains("links"));
    // A hand-made file with links imports unlinked: its links could be another profile's.
    QJsonObject handMade = QJsonDocument::fromJson(exported).object();
    QJsonObject data = handMade.value(ProfileExportFile::ProfileData).toObject();
    data.insert(QStringLiteral("links"), QJsonArray{QStringLiteral("hl2_linux")});
    handMade.insert(ProfileExportFile::ProfileData, data);
    const ImportOutcome imported = importProfile(QJsonDocument(handMade).toJson(), Product, store.profiles());
    QVERIFY(std::holds_alternative<ProfileRecord>(imported));
    QVERIFY(std::get<ProfileRecord>(imported).links.isEmpty());

    // Program names are compared without regard to capitals, so "game.EXE" removes "Game.exe".
    QVERIFY(store.unlinkProgram(store.refAt(1), QStringLiteral("game.EXE")));
    QCOMPARE(store.profiles().at(1).links, QStringList{QStringLiteral("hl2_linux")});
    // The link has gone already, and a call that removes nothing answers false.
    QVERIFY(!store.unlinkProgram(store.refAt(1), QStringLiteral("game.exe")));
    // Without a program name, all links of the profile are removed at once. The field then
    // disappears from the stored text as well.
    QVERIFY(store.unlinkProgram(store.refAt(1)));
    QVERIFY(store.profiles().at(1).links.isEmpty());
    QVERIFY(!program.settings.get(Key)->contains(QStringLiteral("links")));
}

// Each case is linked alone (profile link) and beside another program in one change (the link dialog).
void ProfileStoreTest::aProgramBringsOneProfileOfAProduct_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("failureKey");
    QTest::addColumn<bool>("wholeList");

    // The cases assume that the first created profile holds "hl2_linux" and the second, "Desktop",
    // holds "Game.exe". An empty key means success. A name may have 255 characters, and 256 are
    // refused.
    const QList<std::pair<const char*, std::pair<QString, QString>>> cases{
        {"a program of its own", {QStringLiteral("quake3"), QString()}},
        {"linked here already, in another case", {QStringLiteral("HL2_LINUX"), QString()}},
        {"linked to the other profile", {QStringLiteral("Game.exe"), QStringLiteral("programLinkTaken")}},
        {"the same, in another case", {QStringLiteral("game.exe"), QStringLiteral("programLinkTaken")}},
        {"empty", {QStringLiteral("   "), QStringLiteral("programLinkInvalid")}},
        {"a control character", {QStringLiteral("ga\nme"), QStringLiteral("programLinkInvalid")}},
        {"too long", {QString(256, QLatin1Char('x')), QStringLiteral("programLinkInvalid")}},
        {"as long as allowed", {QString(255, QLatin1Char('x')), QString()}},
    };
    // Each case becomes two rows, so that linkProgram and relink are held to the same rules.
    for (const auto& [name, values] : cases) {
        QTest::addRow("%s, alone", name) << values.first << values.second << false;
        QTest::addRow("%s, beside another", name) << values.first << values.second << true;
    }
}

void ProfileStoreTest::aProgramBringsOneProfileOfAProduct() {
    QFETCH(QString, program);
    QFETCH(QString, failureKey);
    QFETCH(bool, wholeList);
    Program here(freshFile());
    ProfileStore& store = here.profiles;
    QVERIFY(store.createProfile(QStringLiteral("Game"), 0));
    QVERIFY(store.createProfile(QStringLiteral("Desktop"), 0));
    QCOMPARE(store.linkProgram(store.refAt(1), QStringLiteral("hl2_linux")), std::nullopt);
    QCOMPARE(store.linkProgram(store.refAt(2), QStringLiteral("Game.exe")), std::nullopt);
    const QList<ProfileRecord> before = store.profiles();

    // "quake" would be accepted by itself. If the program beside it is refused, "quake" must not
    // be kept either, which the comparison with the list from before checks.
    const Outcome outcome = wholeList ? store.relink(store.refAt(1), {QStringLiteral("quake"), program}, {})
                                      : store.linkProgram(store.refAt(1), program);
    QCOMPARE(outcome ? outcome->key : QString(), failureKey);
    if (outcome) {
        QCOMPARE(store.profiles(), before);
        // The message needs the name of the profile that holds the program already, so it travels
        // along with the key.
        if (failureKey == QLatin1String("programLinkTaken"))
            QCOMPARE(outcome->values.value(QStringLiteral("profile")).toString(), QStringLiteral("Desktop"));
    } else {
        // One link was there before. "quake3" alone makes two and beside "quake" three;
        // "HL2_LINUX" is already linked and adds nothing, so it stays at one or becomes two.
        QCOMPARE(store.profiles().at(1).links.size(), before.at(1).links.size() +
                                                          (program == QLatin1String("HL2_LINUX") ? 0 : 1) +
                                                          (wholeList ? 1 : 0));
    }
    // The product's other list is its own: the same program may bring a profile there.
    ProfileStore receiver(here.settings);
    receiver.initProfiles(QStringLiteral("USB DONGLE"));
    QCOMPARE(receiver.linkProgram(receiver.refAt(0), QStringLiteral("Game.exe")), std::nullopt);
    // A profile gone takes no link.
    QVERIFY(store.delProfile(store.refAt(2)));
    // Neither the identity nor the name occurs in the list, so the reference cannot be found by
    // either of them.
    QCOMPARE(
        store.linkProgram(RecordRef{QStringLiteral("gone"), QStringLiteral("Gone")}, QStringLiteral("x"))
            ->key,
        QStringLiteral("profileGone"));
}

// The link dialog's ticks and unticks are one change: names are kept once, and one refused name changes
// nothing. It is made on the list as stored, so a link another program made meanwhile stays; and a program
// held twice in a list edited by hand keeps neither profile from keeping it.
void ProfileStoreTest::aDialogsChangeOfLinksIsMadeWholeOrNotAtAll() {
    const QString file = freshFile();
    Program here(file);
    ProfileStore& store = here.profiles;
    QVERIFY(store.createProfile(QStringLiteral("Game"), 0));
    const RecordRef game = store.refAt(1);
    // " b " is trimmed, and "A" is the same program as "a", so the spelling that came first is
    // kept and two links remain.
    QCOMPARE(store.relink(game, {QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("A")}, {}),
             std::nullopt);
    QCOMPARE(store.profiles().at(1).links, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Adding and removing happen in one change. "A" takes away "a", and "c" is put after the "b"
    // that stays.
    QCOMPARE(store.relink(game, {QStringLiteral("c")}, {QStringLiteral("A")}), std::nullopt);
    QCOMPARE(store.profiles().at(1).links, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    // The empty name spoils the change, so "d" is not added and "b" is not removed, although both
    // would be possible by themselves.
    const Outcome invalid = store.relink(game, {QStringLiteral("d"), QString()}, {QStringLiteral("b")});
    QCOMPARE(invalid ? invalid->key : QString(), QStringLiteral("programLinkInvalid"));
    QCOMPARE(store.profiles().at(1).links, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));

    Program other(file);
    QCOMPARE(other.profiles.linkProgram(other.profiles.refAt(1), QStringLiteral("z")), std::nullopt);
    // The other program has just added "z". Taking away "c" works on the stored list, so "z" stays
    // even if this store has not loaded it yet.
    QCOMPARE(store.relink(game, {}, {QStringLiteral("c")}), std::nullopt);
    QCOMPARE(store.profiles().at(1).links, (QStringList{QStringLiteral("b"), QStringLiteral("z")}));

    // setProfiles does not look at links, so it can make the state that a hand-edited file could
    // have: "B" in the first profile and "b" in the second.
    QVERIFY(store.setProfiles([](QList<ProfileRecord> stored) {
        stored[0].links = QStringList{QStringLiteral("B")};
        return stored;
    }));
    // "b" is the profile's own link already, so it is not refused although another profile holds
    // it too. In the next line the other holder can still take a new program.
    QCOMPARE(store.relink(game, {QStringLiteral("b")}, {}), std::nullopt);
    QCOMPARE(store.relink(store.refAt(0), {QStringLiteral("e")}, {}), std::nullopt);
    // Nothing is to be added or removed, yet a missing profile is still reported.
    QCOMPARE(store.relink(RecordRef{QStringLiteral("gone"), QStringLiteral("Gone")}, {}, {})->key,
             QStringLiteral("profileGone"));
}

// Two programs linking the same program to two profiles at once: each change is made on the list as stored,
// so the second is refused and no program ends up bringing two profiles.
void ProfileStoreTest::linksMadeByTwoProgramsAtOnceStayUnique() {
    const QString file = freshFile();
    Program first(file);
    Program second(file);
    QVERIFY(first.profiles.createProfile(QStringLiteral("A"), 0));
    QVERIFY(first.profiles.createProfile(QStringLiteral("B"), 0));
    // Brings the second program up to the three profiles, so that its refAt(2) names an existing
    // one.
    second.profiles.catchUp();
    QCOMPARE(second.profiles.profiles().size(), 3);

    QCOMPARE(first.profiles.linkProgram(first.profiles.refAt(1), QStringLiteral("game")), std::nullopt);
    // The first program's link has not been loaded here by a catchUp(). The refusal shows that the
    // stored list is what counts, and "GAME" meets "game" regardless of capitals.
    const Outcome late = second.profiles.linkProgram(second.profiles.refAt(2), QStringLiteral("GAME"));
    // Ends the test here if the link was accepted, as the next line reads the message.
    QVERIFY(late);
    QCOMPARE(late->key, QStringLiteral("programLinkTaken"));
    Program reopened(file);
    QCOMPARE(reopened.profiles.profiles().at(1).links, QStringList{QStringLiteral("game")});
    QVERIFY(reopened.profiles.profiles().at(2).links.isEmpty());
}

// Runs without a GUI application but still with an event loop, which the tests that wait for
// another program's change need. The moc output is included because the class is declared in this
// source file.
QTEST_GUILESS_MAIN(ProfileStoreTest)
#include "profilestoretest.moc"
