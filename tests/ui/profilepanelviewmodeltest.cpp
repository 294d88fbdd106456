/*
 * Drives the profile panel of a detail screen against a virtual mouse on a cable and checks what
 * each action leaves in the profile list, in the toasts and on the mouse. Each test builds its own
 * PanelRig and connects it before it touches the store, so no state passes from one test to the
 * next. Panel actions take a row's identity and name rather than its position, and the last test
 * relies on that while a second store changes the same list. Refusals come back as returned text
 * or as a toast, depending on the action, and the tests check which of the two is used.
 */
#include "ui/detail/profiles/profilepanelviewmodel.h"

#include "connecteddetail.h"
#include "heldconfiguration.h"
#include "profilenames.h"
#include "session/device/devicesession.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/settingsstore.h"
#include "toldtoasts.h"
#include "ui/detail/profiles/profilelistmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Connection = VirtualMouse::Connection;

namespace {

// The panel of a detail screen on the cabled mouse, with toasts that stay until read.
struct PanelRig {
    // An hour for both durations outlasts any wait in these tests, so a toast cannot vanish before
    // told() reads it.
    PanelRig() : toasts(1h, 1h), screen(rig, Connection::Cable, &toasts) {}

    bool connect() { return screen.connect(); }
    // Can be used before connect(): several tests call followShell() on the panel first. The store
    // below is used only once connect() has succeeded.
    ProfilePanelViewModel& panel() const { return *screen.detail->profilePanel(); }
    ProfileStore& store() const { return *screen.session().profile(); }
    // A row's identity and name, as the panel's row hands them to its actions.
    QString id(int position) const { return store().refAt(position).id; }
    // Both look the row up anew on each call, so after a deletion id(1) belongs to whichever
    // profile has moved to place 1. A test that must hold on to one profile copies the pair first.
    QString name(int position) const { return store().refAt(position).name; }

    QStringList names() const { return profileNames(store().profiles()); }

    // Yields std::nullopt when no toast is waiting, which is how the tests check that an action
    // stayed silent.
    std::optional<Told> told() { return takeNewest(toasts); }

    QString file(const QString& name) const { return rig.dir.filePath(name); }

    // Gives the full path, or an empty string when the file cannot be opened or takes fewer bytes
    // than given. The QFile closes on return, so the content is written out before the caller lets
    // the panel read it.
    QString write(const QString& name, const QByteArray& content) const {
        // The variable hides the method of the same name from here on, its own initialiser
        // included, hence this->.
        QFile file(this->file(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return file.fileName();
    }

    // The order of these members matters: the screen is built from the rig and a pointer to the
    // toasts, so both must exist before it and outlive it.
    DeviceRig rig;
    ToastModel toasts;
    ConnectedDetail screen;
};

} // namespace

// Lets a data column carry an expected toast or none. The macro specialises a Qt template and so
// must stand at global scope, which is why the unnamed namespace is closed and opened again around
// it.
Q_DECLARE_METATYPE(std::optional<Told>)

namespace {

// What a row's action does to its profile, and what another program did to the list before it is confirmed.
enum class RowAction { Delete, Rename, Export, Activate };
// The target is B in the list onboardConfig, A, B, C, so it starts at 2. An insertion before it
// moves it to 3, and removing A moves it to 1.
enum class ListChange { InsertedBefore, RemovedBefore, TargetRemoved };

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// then runs once for each row with a fresh PanelRig.
class ProfilePanelViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void createsAnInactiveCopyOfTheCurrentProfile();
    void createRefusals_data();
    void createRefusals();
    void renames();
    void deletingKeepsTheCurrentProfileAndRefusesTheActiveOne();
    void activationLoadsTheProfileOnce();
    void activationTheMouseDoesNotTakeIsUndone();
    void hostileImports_data();
    void hostileImports();
    void exportImportRoundTripAndNaming();
    void exportThatCannotBeWritten();
    void theChoosersFolderIsRemembered();
    void onboardNameFollowsTheLanguage();
    void anotherProgramsChangeShows();
    void actionsKeepTheirProfileWhileOtherProgramsChangeTheList_data();
    void actionsKeepTheirProfileWhileOtherProgramsChangeTheList();
};

void ProfilePanelViewModelTest::createsAnInactiveCopyOfTheCurrentProfile() {
    PanelRig t;
    QVERIFY(t.connect());
    QVERIFY(t.rig.settle());
    // Counted after settle(), so that commits caused by connecting are not blamed on create().
    const int commits = t.screen.device->mouse().commitCount();
    // An empty result means the profile was created; otherwise it is the error text for the
    // dialog.
    QCOMPARE(t.panel().create(u"Game"_s), QString());
    QCOMPARE(t.names(), (QStringList{u"onboardConfig"_s, u"Game"_s}));
    const ProfileRecord copy = t.store().profiles().at(1);
    QVERIFY(!copy.active);
    QCOMPARE(copy.defaultConfig, t.store().profiles().at(0).defaultConfig);
    QCOMPARE(copy.mouseKeys, t.store().profiles().at(0).mouseKeys);
    QCOMPARE(t.toasts.index(0).data(ToastModel::TopOffsetRole).toInt(), 60);
    QCOMPARE(t.told(), (Told{u"createSuccess"_s, {}}));
    QCOMPARE(t.panel().profiles()->rowCount(), 2);
    // Nothing goes to the mouse.
    QVERIFY(t.rig.settle());
    QCOMPARE(t.screen.device->mouse().commitCount(), commits);
}

// Each row gives the answer to the same name twice, while it is typed and when it is confirmed. An
// empty text means no objection.
void ProfilePanelViewModelTest::createRefusals_data() {
    QTest::addColumn<QStringList>("others"); // profiles after the onboard one
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typing");  // the error while typed
    QTest::addColumn<QString>("confirm"); // the error on Confirm

    const QString blank = u"The name cannot be left blank"_s;
    const QString special = u"配置名称不能包含特殊字符"_s;
    const QString length = u"Configuration name length should be 1-20 characters"_s;
    const QString taken = u"The name already exists, please re-enter"_s;
    // Three characters lie within the allowed 1 to 20, so a check of the length alone would let
    // this name through.
    QTest::newRow("spaces only") << QStringList{} << u"   "_s << blank << blank;
    // One more than the longest name allowed.
    QTest::newRow("21 characters") << QStringList{} << QString(21, u'x') << length << length;
    QTest::newRow("a colon") << QStringList{} << u"a:b"_s << special << special;
    QTest::newRow("a control character") << QStringList{} << u"a\tb"_s << special << special;
    QTest::newRow("taken") << QStringList{u"Game"_s} << u"Game"_s << taken << taken;
    // Names are compared with their case, so GAME may stand beside Game.
    QTest::newRow("other capitals are free") << QStringList{u"Game"_s} << u"GAME"_s << QString() << QString();
    // The limit is the list's, known once confirmed.
    QTest::newRow("a seventh profile")
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s} << u"F"_s << QString() << u"Max limit"_s;
}

// The last row starts with the onboard profile and five others, six in all, so its F would be the
// seventh.
void ProfilePanelViewModelTest::createRefusals() {
    QFETCH(QStringList, others);
    QFETCH(QString, name);
    QFETCH(QString, typing);
    QFETCH(QString, confirm);
    PanelRig t;
    // The expected errors are texts for display, so the panel gets the shell's language before it
    // is asked anything.
    t.panel().followShell(t.rig.language, t.rig.settings);
    QVERIFY(t.connect());
    for (const QString& other : others)
        QVERIFY(t.store().createProfile(other, 0));
    const QStringList before = t.names();

    QCOMPARE(t.panel().createNameError(name), typing);
    QCOMPARE(t.panel().create(name), confirm);
    // A permitted name is added at the end of the list; the checks after this block are for
    // refusals only.
    if (confirm.isEmpty()) {
        QCOMPARE(t.names(), before + QStringList{name});
        return;
    }
    QCOMPARE(t.names(), before);
    // The dialog shows the returned error itself, so a refusal must not raise a toast as well.
    QCOMPARE(t.told(), std::nullopt);
    // False only in the row that starts with a full list. The other refusals must leave adding
    // possible.
    QCOMPARE(t.panel().canAdd(), before.size() < ProfileStore::MaxProfiles);
}

void ProfilePanelViewModelTest::renames() {
    PanelRig t;
    t.panel().followShell(t.rig.language, t.rig.settings);
    QVERIFY(t.connect());
    for (const QString& name : {u"Game"_s, u"Work"_s})
        QVERIFY(t.store().createProfile(name, 0));

    // The same answer while typing and on confirming. It differs from the text that creating a
    // profile gives for a taken name.
    QCOMPARE(t.panel().renameNameError(t.id(1), t.name(1), u"Work"_s), u"IsHave"_s);
    QCOMPARE(t.panel().rename(t.id(1), t.name(1), u"Work"_s), u"IsHave"_s);
    QCOMPARE(t.panel().renameNameError(t.id(1), t.name(1), QString()),
             u"Configuration name length should be 1-20 characters"_s);
    // Neither trimmed nor checked for characters, and a profile may keep its own name.
    QCOMPARE(t.panel().rename(t.id(1), t.name(1), u"Game"_s), QString());
    // Renaming a profile to the name it already has counts as a success and is reported as one.
    QCOMPARE(t.told(), (Told{u"succeededRename"_s, {}}));
    QCOMPARE(t.panel().rename(t.id(1), t.name(1), u" a:b "_s), QString());
    QCOMPARE(t.names(), (QStringList{u"onboardConfig"_s, u" a:b "_s, u"Work"_s}));
    QCOMPARE(t.panel().profiles()->index(1).data(ProfileListModel::NameRole).toString(), u" a:b "_s);
    // The onboard profile keeps its name whatever is asked.
    QVERIFY(!t.panel().rename(t.id(0), t.name(0), u"Mine"_s).isEmpty());
    QCOMPARE(t.names().first(), u"onboardConfig"_s);
}

// The onboard profile and the active one are refused in different ways, the first silently and the
// second with a toast. After that a profile in front of the active one is deleted, which shifts
// the active one's position.
void ProfilePanelViewModelTest::deletingKeepsTheCurrentProfileAndRefusesTheActiveOne() {
    PanelRig t;
    QVERIFY(t.connect());
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(t.store().createProfile(name, 0));
    // Makes B, at position 2, the active profile. The coroutine is run to its end here, and its
    // result tests false when the activation went through.
    QVERIFY(!QCoro::waitFor(ProfileActions::activate(t.screen.session(), t.store().refAt(2))));

    QVERIFY(!t.panel().mayDelete(t.id(0), t.name(0)));
    QCOMPARE(t.told(), std::nullopt);
    QVERIFY(!t.panel().mayDelete(t.id(2), t.name(2)));
    QCOMPARE(t.toasts.index(0).data(ToastModel::ClosableRole).toBool(), false);
    QCOMPARE(t.told(), (Told{u"noAllowDel"_s, {}}));

    // mayDelete() only answers whether the deletion may go ahead; the profile leaves the list with
    // remove() below.
    QVERIFY(t.panel().mayDelete(t.id(1), t.name(1)));
    t.panel().remove(t.id(1), t.name(1));
    QCOMPARE(t.told(), (Told{u"deleteSuccess"_s, {}}));
    QCOMPARE(t.names(), (QStringList{u"onboardConfig"_s, u"B"_s, u"C"_s}));
    // Later edits still go into B, now one place up.
    QCOMPARE(t.screen.session().profileIndex(), 1);
    // A setting arrives from the mouse and has to be stored in the current profile. C now stands
    // at 2, where B was, so a stale index would write the 33 into C and the last check would catch
    // it.
    t.screen.receive([](MouseConfig& config) { config.sleep_light = 33; });
    QCOMPARE(t.store().profiles().at(1).defaultConfig.sleep_light, 33);
    QVERIFY(t.store().profiles().at(2).defaultConfig.sleep_light != 33);
}

void ProfilePanelViewModelTest::activationLoadsTheProfileOnce() {
    PanelRig t;
    QVERIFY(t.connect());
    QVERIFY(t.store().createProfile(u"Fast"_s, 0));
    // The record is a copy, so the edits reach the store only through changeProfile(). Another DPI
    // value and a changed key make this profile distinguishable from the onboard one on the mouse.
    ProfileRecord fast = t.store().profiles().at(1);
    fast.defaultConfig.dpi2_value = 4400;
    fast.mouseKeys[3] = fast.mouseKeys.at(4);
    QVERIFY(t.store().changeProfile(t.store().refAt(1), fast));
    // The onboard profile has to be the active one at the start, and settle() lets earlier work
    // finish before the signals are counted.
    QVERIFY(t.store().activeProfile(t.store().refAt(0)));
    QVERIFY(t.rig.settle());
    QSignalSpy activating(&t.panel(), &ProfilePanelViewModel::activatingChanged);

    // A click on the active row does nothing.
    t.panel().activate(t.id(0), t.name(0));
    QCOMPARE(activating.count(), 0);

    t.panel().activate(t.id(1), t.name(1));
    // The activation is already under way when activate() returns, and row 0 reports loading
    // although row 1 was clicked.
    QVERIFY(t.panel().activating());
    QVERIFY(t.panel().profiles()->index(0).data(ProfileListModel::LoadingRole).toBool());
    // Another click while it runs is ignored.
    t.panel().activate(t.id(0), t.name(0));
    QTRY_VERIFY(!t.panel().activating());
    // One change when the activation starts and one when it ends. Had the second click been queued
    // or run, there would be more.
    QCOMPARE(activating.count(), 2);
    QVERIFY(!t.panel().profiles()->index(1).data(ProfileListModel::LoadingRole).toBool());
    // The outcome is checked in the store, the session, the list model and on the mouse, since
    // they could disagree after a partial switch.
    QCOMPARE(t.store().activeIndex(), 1);
    QCOMPARE(t.screen.session().profileIndex(), 1);
    QVERIFY(t.panel().profiles()->index(1).data(ProfileListModel::ActiveRole).toBool());
    QCOMPARE(t.screen.onMouse().dpi2_value, 4400);
    QCOMPARE(t.screen.session().shown().keys(), t.store().profiles().at(1).mouseKeys);
    // A successful activation raises no toast; only the row shows it.
    QCOMPARE(t.told(), std::nullopt);
}

void ProfilePanelViewModelTest::activationTheMouseDoesNotTakeIsUndone() {
    PanelRig t;
    QVERIFY(t.connect());
    QVERIFY(t.store().createProfile(u"Fast"_s, 0));
    ProfileRecord fast = t.store().profiles().at(1);
    fast.defaultConfig.dpi2_value = 4400;
    QVERIFY(t.store().changeProfile(t.store().refAt(1), fast));
    QVERIFY(t.store().activeProfile(t.store().refAt(0)));
    QVERIFY(t.rig.settle());
    // Taken once the mouse has settled with the onboard profile. Both the session and the mouse
    // must match it again at the end.
    const MouseConfig held = t.screen.onMouse();

    // The mouse stops responding only now, so the setup above still reached it and the activation
    // is the part that fails.
    t.screen.device->setSilent(true);
    t.panel().activate(t.id(1), t.name(1));
    QTRY_VERIFY(!t.panel().activating());
    QCOMPARE(t.told(), (Told{u"activateFail"_s, u"profileNotReached"_s}));
    // The store, the session's index and the shown settings all return to the onboard profile. The
    // 4400 must neither stay on the screen nor have reached the mouse.
    QCOMPARE(t.store().activeIndex(), 0);
    QCOMPARE(t.screen.session().profileIndex(), 0);
    QCOMPARE(t.screen.session().shown().config(), held);
    QCOMPARE(t.screen.onMouse(), held);
}

// The kind says what is put at the chosen path, and the content matters only for "file" and
// "full". A row without a toast expects the import to end silently.
void ProfilePanelViewModelTest::hostileImports_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<std::optional<Told>>("told");

    const Told unreadable{u"importFail"_s, u"fileUnreadable"_s};
    const Told notJson{u"importFail"_s, u"failTypeError"_s};
    const Told wrongShape{u"errorType"_s, {}};
    ProfileRecord record = ProfileStore::defaultProfiles().first();
    record.name = u"Game"_s;
    // A valid export, so the rows built on it are refused for just the one reason they name.
    const QByteArray good = ProfileExportFile::content(u"KRV512QX"_s, record);

    QTest::newRow("empty: nothing said") << u"file"_s << QByteArray() << std::optional<Told>();
    QTest::newRow("not JSON") << u"file"_s << QByteArray("{profile") << std::optional(notJson);
    // A bare null is reported like broken JSON, while the array in the next row parses and is
    // reported as having the wrong shape.
    QTest::newRow("JSON null") << u"file"_s << QByteArray("null") << std::optional(notJson);
    QTest::newRow("an array") << u"file"_s << QByteArray("[1,2]") << std::optional(wrongShape);
    // Far deeper than the JSON parser's nesting limit, so it has to come back as a parse error and
    // not use up the stack.
    QTest::newRow("deeply nested") << u"file"_s << QByteArray(100000, '[') << std::optional(notJson);
    // JSON allows blanks after the value, so the padded file would still parse. Only its size, the
    // limit plus the length of the export, gets it refused.
    QTest::newRow("over 1 MiB") << u"file"_s << good + QByteArray(MaxImportFileSize, ' ')
                                << std::optional(wrongShape);
    QTest::newRow("wrong member types")
        << u"file"_s << QByteArray(R"({"deviceModel":"KRV512QX","profileData":{"name":7,"active":"yes"}})")
        << std::optional(wrongShape);
    // The profile itself is the valid one; only the device name in the file differs from the
    // connected mouse.
    QTest::newRow("a foreign product") << u"file"_s << ProfileExportFile::content(u"Other mouse"_s, record)
                                       << std::optional(Told{u"notApplicable"_s, {}});
    QTest::newRow("a seventh profile")
        << u"full"_s << good << std::optional(Told{u"importFail"_s, u"maxLimit"_s});
    QTest::newRow("a directory") << u"directory"_s << QByteArray() << std::optional(unreadable);
    QTest::newRow("a FIFO") << u"fifo"_s << QByteArray() << std::optional(unreadable);
    QTest::newRow("no such file") << u"missing"_s << QByteArray() << std::optional(unreadable);
    QTest::newRow("not a local file") << u"remote"_s << QByteArray() << std::optional(unreadable);
}

void ProfilePanelViewModelTest::hostileImports() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(std::optional<Told>, told);
    PanelRig t;
    QVERIFY(t.connect());
    // Nothing exists at this path yet. The "missing" kind leaves it so, and the other local kinds
    // create something there.
    QUrl chosen = QUrl::fromLocalFile(t.file(u"chosen.json"_s));
    if (kind == u"file"_s || kind == u"full"_s)
        QVERIFY(!t.write(u"chosen.json"_s, content).isEmpty());
    if (kind == u"full"_s)
        for (const QString& name : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
            QVERIFY(t.store().createProfile(name, 0));
    if (kind == u"directory"_s)
        QVERIFY(QDir(t.rig.dir.path()).mkdir(u"chosen.json"_s));
    // Opening a FIFO for reading waits until a writer comes, and here none ever does. An import
    // that simply opened the path would hang the test.
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(chosen.toLocalFile()).constData(), 0600), 0);
    if (kind == u"remote"_s)
        chosen = QUrl(u"https://example.org/chosen.json"_s);
    // Read after the list has been filled for "full", so the last check covers what the import did
    // and nothing else.
    const QStringList before = t.names();

    t.panel().importFrom(chosen);
    QCOMPARE(t.told(), told);
    QCOMPARE(t.names(), before);
}

void ProfilePanelViewModelTest::exportImportRoundTripAndNaming() {
    PanelRig t;
    QVERIFY(t.connect());
    QVERIFY(t.store().createProfile(u"Game"_s, 0));
    // A copy taken before the imports, used as the measure for the exported bytes and for each
    // imported profile.
    const ProfileRecord game = t.store().profiles().at(1);
    const QUrl file = QUrl::fromLocalFile(t.file(t.panel().exportFileName(t.name(1))));
    QCOMPARE(file.fileName(), u"Game.json"_s);

    t.panel().exportTo(t.id(1), t.name(1), file);
    QCOMPARE(t.told(), (Told{u"exportSuccess"_s, {}}));
    QFile written(file.toLocalFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, ProfileExportFile::content(t.screen.session().state().deviceName(), game));
    QVERIFY(bytes.startsWith(R"({"deviceModel":"KRV512QX","profileData":{"name":"Game",)"));

    // The same file is imported twice. Game is taken the first time, which gives Game(1), and then
    // both are taken, which gives Game(2).
    for (const QString& expected : {u"Game(1)"_s, u"Game(2)"_s}) {
        t.panel().importFrom(file);
        QCOMPARE(t.told(), (Told{u"importSuccess"_s, {}}));
        ProfileRecord imported = t.store().profiles().last();
        QCOMPARE(imported.name, expected);
        QVERIFY(!imported.active);
        // A profile of its own: another identity, the same settings.
        QVERIFY(imported.id != game.id);
        // The name and the identity are the only fields allowed to differ. Once they are made
        // equal in this copy, comparing whole records shows any setting lost on the way.
        imported.name = game.name;
        imported.id = game.id;
        QCOMPARE(imported, game);
    }
    // The onboard profile is saved under its name in the current language.
    QCOMPARE(t.panel().exportFileName(t.name(0)), u"onboardConfig.json"_s);
    // Until the panel follows a language it uses the stored key as the file name, as the line
    // above shows; afterwards it uses the text for display.
    t.panel().followShell(t.rig.language, t.rig.settings);
    QCOMPARE(t.panel().exportFileName(t.name(0)), u"Onboard configuration.json"_s);
}

// Three targets that cannot be written: an existing folder, a file in a folder that does not
// exist, and an address that is not local. They all give the same toast.
void ProfilePanelViewModelTest::exportThatCannotBeWritten() {
    PanelRig t;
    QVERIFY(t.connect());
    const QString folder = t.file(u"folder.json"_s);
    QVERIFY(QDir().mkdir(folder));
    for (const QUrl& target : {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(t.file(u"none/x.json"_s)),
                               QUrl(u"https://example.org/x.json"_s)}) {
        t.panel().exportTo(t.id(0), t.name(0), target);
        QCOMPARE(t.told(), (Told{u"exportFail"_s, u"fileNotWritten"_s}));
    }
    // The failed export must not have replaced the folder with a file.
    QVERIFY(QFileInfo(folder).isDir());
}

void ProfilePanelViewModelTest::theChoosersFolderIsRemembered() {
    PanelRig t;
    t.panel().followShell(t.rig.language, t.rig.settings);
    QVERIFY(t.connect());
    // The folder has to exist first, as an export into a missing one fails and this test needs one
    // that succeeds.
    QVERIFY(QDir().mkdir(t.file(u"exports"_s)));
    t.panel().exportTo(t.id(0), t.name(0), QUrl::fromLocalFile(t.file(u"exports/a.json"_s)));
    QCOMPARE(t.panel().folder(), QUrl::fromLocalFile(t.file(u"exports"_s)));

    // The next screen opens its choosers there.
    ProfilePanelViewModel next(t.screen.session(), nullptr);
    // The two panels share only the session and what followShell() hands them, so the folder must
    // have been kept outside the first panel.
    next.followShell(t.rig.language, t.rig.settings);
    QCOMPARE(next.folder(), QUrl::fromLocalFile(t.file(u"exports"_s)));
}

void ProfilePanelViewModelTest::onboardNameFollowsTheLanguage() {
    PanelRig t;
    t.panel().followShell(t.rig.language, t.rig.settings);
    QVERIFY(t.connect());
    QVERIFY(t.store().createProfile(u"Game"_s, 0));
    // Names as an older list stored them, or as an import brought them.
    QVERIFY(t.store().setProfiles([](QList<ProfileRecord> stored) {
        stored[0].name = u"板载配置"_s;
        stored[1].name = u"Onboard configuration"_s;
        return stored;
    }));

    t.rig.language.changeLanguage(u"zh_CN"_s);
    // Both spellings turn into the one key, whichever language they came from. This holds for the
    // second profile too, though it was created as Game, so two rows may end up with the same
    // name.
    QCOMPARE(t.names(), (QStringList{u"onboardConfig"_s, u"onboardConfig"_s}));
}

void ProfilePanelViewModelTest::anotherProgramsChangeShows() {
    PanelRig t;
    QVERIFY(t.connect());
    // The command line, say: a program of its own on the same settings file.
    SettingsStore otherSettings(t.rig.settings.folder());
    ProfileStore other(otherSettings);
    // The same device identity makes this store work on the list the panel shows. It has a
    // settings store of its own, so the change can reach the panel only through the settings on
    // disk.
    other.initProfiles(t.screen.session().state().deviceId());
    QVERIFY(other.createProfile(u"From the command line"_s, 0));
    // The news arrives through the event loop some time after the write, so the count is retried
    // and not compared once.
    QTRY_COMPARE(t.panel().profiles()->rowCount(), 2);
    QCOMPARE(t.panel().profiles()->index(1).data(ProfileListModel::NameRole).toString(),
             u"From the command line"_s);
}

// Four actions with three changes each give twelve rows. The names column is the list expected
// once both the other program's change and the action are done.
void ProfilePanelViewModelTest::actionsKeepTheirProfileWhileOtherProgramsChangeTheList_data() {
    QTest::addColumn<RowAction>("action");
    QTest::addColumn<ListChange>("change");
    QTest::addColumn<QStringList>("names");

    const QStringList inserted{u"onboardConfig"_s, u"New"_s, u"A"_s, u"B"_s, u"C"_s};
    const QStringList removed{u"onboardConfig"_s, u"B"_s, u"C"_s};
    const QStringList targetRemoved{u"onboardConfig"_s, u"A"_s, u"C"_s};
    const QList<std::pair<RowAction, const char*>> actions{{RowAction::Delete, "delete"},
                                                           {RowAction::Rename, "rename"},
                                                           {RowAction::Export, "export"},
                                                           {RowAction::Activate, "activate"}};
    for (const auto& [action, name] : actions) {
        // Applies the action to the list as the other program left it. For a rename after the
        // insertion, onboardConfig, New, A, B, C becomes onboardConfig, New, A, Bee, C. Export and
        // activation leave the names as they are.
        const auto afterwards = [action](QStringList names) {
            if (action == RowAction::Delete)
                names.removeOne(u"B"_s);
            else if (action == RowAction::Rename)
                names.replace(names.indexOf(u"B"_s), u"Bee"_s);
            return names;
        };
        QTest::addRow("%s, a profile inserted before", name)
            << action << ListChange::InsertedBefore << afterwards(inserted);
        QTest::addRow("%s, a profile removed before", name)
            << action << ListChange::RemovedBefore << afterwards(removed);
        // Its own profile gone: it says so and changes nothing.
        QTest::addRow("%s, its profile removed", name)
            << action << ListChange::TargetRemoved << targetRemoved;
    }
}

void ProfilePanelViewModelTest::actionsKeepTheirProfileWhileOtherProgramsChangeTheList() {
    QFETCH(RowAction, action);
    QFETCH(ListChange, change);
    QFETCH(QStringList, names);
    PanelRig t;
    QVERIFY(t.connect());
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        QVERIFY(t.store().createProfile(name, 0));
    // Gives B a DPI value of its own, so that an activation can be checked on the mouse by the
    // settings that arrive.
    QVERIFY(t.store().editProfile(t.store().refAt(2),
                                  [](ProfileRecord& b) { b.defaultConfig.dpi1_value = 1700; }));
    // The row of B, as its dialog or menu took it.
    const QString id = t.id(2);
    const QString name = t.name(2);

    SettingsStore otherSettings(t.rig.settings.folder());
    ProfileStore other(otherSettings);
    other.initProfiles(t.screen.session().state().deviceId());
    // The onboard profile at 0 stays in every case. A new profile goes in at 1, or A at 1 or B at
    // 2 is deleted.
    if (change == ListChange::InsertedBefore)
        QVERIFY(other.setProfiles([](QList<ProfileRecord> stored) {
            ProfileRecord inserted = stored.at(0);
            inserted.name = u"New"_s;
            inserted.active = false;
            // The new profile starts as a copy of the onboard one, so its active mark and its
            // identity are cleared; otherwise two entries would share both.
            inserted.id.clear();
            stored.insert(1, inserted);
            return stored;
        }));
    else
        QVERIFY(other.delProfile(other.refAt(change == ListChange::RemovedBefore ? 1 : 2)));
    // The panel follows the list while the dialog stays open.
    QTRY_COMPARE(t.panel().profiles()->rowCount(), int(other.profiles().size()));

    const bool gone = change == ListChange::TargetRemoved;
    const QString exported = t.file(u"exported.json"_s);
    switch (action) {
    case RowAction::Delete:
        t.panel().remove(id, name);
        break;
    case RowAction::Rename:
        QCOMPARE(t.panel().rename(id, name, u"Bee"_s), gone ? u"profileGone"_s : QString());
        break;
    case RowAction::Export:
        t.panel().exportTo(id, name, QUrl::fromLocalFile(exported));
        break;
    case RowAction::Activate:
        t.panel().activate(id, name);
        // Passes at once if the activation never began, as may happen when the profile is gone.
        QTRY_VERIFY(!t.panel().activating());
        break;
    }
    QCOMPARE(t.names(), names);
    if (gone) {
        // The rename dialog shows it in its field instead.
        if (action != RowAction::Rename)
            QCOMPARE(t.told(), (Told{u"profileGone"_s, {}}));
        QVERIFY(!QFile::exists(exported));
        // With its target gone, an activation must leave the onboard profile active.
        QVERIFY(t.store().profiles().at(0).active);
        return;
    }
    if (action == RowAction::Export) {
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The name inside the file shows which profile was exported; going by the old position 2
        // would have written A or C instead.
        const QJsonObject content = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(content.value(ProfileExportFile::ProfileData).toObject().value(u"name"_s).toString(),
                 u"B"_s);
    }
    if (action == RowAction::Activate) {
        // Looks B up by the pair taken before the change. The mouse must then hold the 1700 that
        // only B was given.
        QVERIFY(t.store().find({id, name}).value().active);
        QCOMPARE(heldConfiguration(t.screen.device->mouse()).dpi1_value, 1700);
    }
}

// The test class is declared in a .cpp file, so the code moc generates for it is included here,
// after the class.
QTEST_MAIN(ProfilePanelViewModelTest)
#include "profilepanelviewmodeltest.moc"
