#include "app/application.h"
#include "apprig.h"
#include "heldconfiguration.h"
#include "profilenames.h"
#include "session/device/devicesession.h"
#include "session/foreground/linux/x11foregroundwatcher.h"
#include "session/profilestore.h"
#include "session/rules/profileexportfile.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/profiles/profilepanelviewmodel.h"
#include "ui/detail/profiles/programchoicelistmodel.h"
#include "ui/detail/profiles/programlinksviewmodel.h"
#include "ui/shell/toastmodel.h"
#include "virtualdesktop.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The profile panel as the user meets it: the program's window on the demo's bus, driven by clicks and
// keys, with the file choosers answered by the test; checked against what the store keeps and what the
// virtual mouse holds.
class ProfilePanelTest : public QObject {
    Q_OBJECT

private slots:
    void createActivateRenameExportDeleteImport();
    void theLinkDialogTicksTheProgramsWithWindows();
    void withoutTheFrontWindowTheLinkDialogSaysSo();

private:
    QQuickItem* item(const QString& name) const { return m_rig->item(name); }
    QObject* object(const QString& name) const { return item(u"detailPage"_s)->findChild<QObject*>(name); }
    // An item of an open dialog: every dialog has its own confirm and cancel buttons.
    QQuickItem* inDialog(const QString& dialog, const QString& name) const {
        auto* content = object(dialog)->property("contentItem").value<QQuickItem*>();
        return content ? AppRig::findItem(content, name) : nullptr;
    }
    bool dialogOpen(const QString& dialog) const { return object(dialog)->property("opened").toBool(); }
    DetailViewModel* detail() const { return m_rig->detail(); }
    ProfileStore& store() const { return *detail()->session()->profile(); }
    QStringList names() const { return profileNames(store().profiles()); }
    MouseConfig held() const { return heldConfiguration(m_rig->bus().pluggedDevices().first()->mouse()); }
    void type(const QString& text) const {
        QTest::keyClick(m_rig->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar typed : text)
            QTest::keyClick(m_rig->window(), typed.toLatin1());
    }
    // Accepts a file chooser once it shows, with the file it offers: the one it was given before it opened.
    void accept(const QString& chooser) const {
        QObject* dialog = object(chooser);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QMetaObject::invokeMethod(dialog, "accept");
    }

    ProgramChoiceListModel& choices() const { return *detail()->profilePanel()->links()->choices(); }
    // The dialog's line of that link.
    QQuickItem* line(const QString& link) const {
        const QList<ProgramChoiceListModel::Line>& lines = choices().lines();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).choice.link == link)
                return inDialog(u"programLinksDialog"_s, u"programChoice_%1"_s.arg(i));
        return nullptr;
    }
    QStringList ticked() const {
        QStringList links;
        for (const ProgramChoiceListModel::Line& line : choices().lines())
            if (line.choice.ticked)
                links.append(line.choice.link);
        return links;
    }
    // Opens the row's menu from the keyboard and its "Link to programs…".
    void openLinkDialog(int row) const {
        item(u"profileMore_%1"_s.arg(row))->forceActiveFocus();
        QTest::keyClick(m_rig->window(), Qt::Key_Return);
        const QString linkItem = u"profileLink_%1"_s.arg(row);
        QTRY_VERIFY(item(linkItem) && item(linkItem)->isVisible());
        item(linkItem)->forceActiveFocus();
        QTest::keyClick(m_rig->window(), Qt::Key_Return);
        QTRY_VERIFY(dialogOpen(u"programLinksDialog"_s));
    }
    QString linksError() const {
        return inDialog(u"programLinksDialog"_s, u"programLinksError"_s)->property("text").toString();
    }

    std::unique_ptr<AppRig> m_rig;
};

void ProfilePanelTest::createActivateRenameExportDeleteImport() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
    QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
    QQuickWindow* window = m_rig->window();
    QTRY_VERIFY(item(u"profileRow_0"_s) && item(u"profileRow_0"_s)->isVisible());
    // The left column has risen into place.
    QTRY_COMPARE(item(u"createProfile"_s)->mapToScene({}).y(), 60.0 + 60 + 1 + 14);
    QTemporaryDir files;

    // Create: a name that breaks a rule keeps the dialog open with its error; then a good one.
    m_rig->click(item(u"createProfile"_s));
    QTRY_VERIFY(dialogOpen(u"createProfileDialog"_s));
    type(u"Fast:er"_s);
    QTRY_VERIFY(inDialog(u"createProfileDialog"_s, u"profileNameError"_s)->isVisible());
    QCOMPARE(inDialog(u"createProfileDialog"_s, u"profileNameError"_s)->property("text").toString(),
             u"配置名称不能包含特殊字符"_s);
    m_rig->click(inDialog(u"createProfileDialog"_s, u"dialogConfirm"_s));
    QVERIFY(dialogOpen(u"createProfileDialog"_s));
    m_rig->click(inDialog(u"createProfileDialog"_s, u"profileNameField"_s));
    type(u"Fast"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!dialogOpen(u"createProfileDialog"_s));
    QCOMPARE(names(), (QStringList{u"onboardConfig"_s, u"Fast"_s}));
    QTRY_VERIFY(item(u"profileRow_1"_s));

    // Activate by a click: the mouse gets the profile.
    ProfileRecord fast = store().profiles().at(1);
    fast.defaultConfig.dpi2_value = 4400;
    QVERIFY(store().changeProfile(store().refAt(1), fast));
    QVERIFY(store().activeProfile(store().refAt(0)));
    m_rig->click(item(u"profileRow_1"_s));
    QTRY_COMPARE(store().activeIndex(), 1);
    QTRY_COMPARE(held().dpi2_value, 4400);
    QCOMPARE(detail()->session()->profileIndex(), 1);

    // Rename from the keyboard: the row's menu, its first entry, a new name and Enter.
    item(u"profileMore_1"_s)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(item(u"profileRename_1"_s) && item(u"profileRename_1"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(dialogOpen(u"renameProfileDialog"_s));
    type(u"Solo"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!dialogOpen(u"renameProfileDialog"_s));
    QCOMPARE(names(), (QStringList{u"onboardConfig"_s, u"Solo"_s}));

    // Import a file through the open chooser; its folder is where the choosers open from now on.
    ProfileRecord game = store().profiles().at(0);
    game.name = u"Game"_s;
    game.active = true;
    QFile gameFile(files.filePath(u"Game.json"_s));
    QVERIFY(gameFile.open(QIODevice::WriteOnly));
    gameFile.write(ProfileExportFile::content(u"KRV512QX"_s, game));
    gameFile.close();
    object(u"importChooser"_s)->setProperty("selectedFile", QUrl::fromLocalFile(gameFile.fileName()));
    m_rig->click(item(u"importProfile"_s));
    accept(u"importChooser"_s);
    QTRY_COMPARE(names(), (QStringList{u"onboardConfig"_s, u"Solo"_s, u"Game"_s}));
    QVERIFY(!store().profiles().at(2).active);
    QTRY_VERIFY(item(u"profileRow_2"_s));

    // A name that passed the checks but was never typed here stays on one line, cut, the row intact.
    ProfileRecord odd = game;
    odd.name = u"Line\none\ttab "_s + QString(10000, u'W');
    QVERIFY(store().setProfiles([odd](QList<ProfileRecord> stored) {
        stored.append(odd);
        return stored;
    }));
    QTRY_VERIFY(item(u"profileName_3"_s));
    QQuickItem* oddName = item(u"profileName_3"_s);
    QCOMPARE(oddName->property("lineCount").toInt(), 1);
    QVERIFY(oddName->property("truncated").toBool());
    QVERIFY(oddName->width() < 200);
    QCOMPARE(item(u"profileRow_3"_s)->height(), 64.0);
    QVERIFY(store().delProfile(store().refAt(3)));

    // Export through the save chooser, which proposes the profile's name there.
    QTRY_VERIFY(!object(u"importChooser"_s)->property("visible").toBool());
    m_rig->click(item(u"profileMore_1"_s));

    QTRY_VERIFY(item(u"profileExport_1"_s) && item(u"profileExport_1"_s)->isVisible());
    m_rig->click(item(u"profileExport_1"_s));
    const QString exported = files.filePath(u"Solo.json"_s);
    QCOMPARE(object(u"exportChooser"_s)->property("selectedFile").toUrl(), QUrl::fromLocalFile(exported));
    accept(u"exportChooser"_s);
    QTRY_VERIFY(QFile::exists(exported));
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), ProfileExportFile::content(u"KRV512QX"_s, store().profiles().at(1)));

    // The profile in use is not deleted; another one is, after the confirmation.
    m_rig->click(item(u"profileMore_1"_s));
    QTRY_VERIFY(item(u"profileDelete_1"_s) && item(u"profileDelete_1"_s)->isVisible());
    m_rig->click(item(u"profileDelete_1"_s));
    QTRY_VERIFY(detail()->toasts()->rowCount() > 0);
    QVERIFY(!dialogOpen(u"deleteProfileDialog"_s));
    m_rig->click(item(u"profileRow_0"_s));
    QTRY_COMPARE(store().activeIndex(), 0);
    m_rig->click(item(u"profileMore_1"_s));
    QTRY_VERIFY(item(u"profileDelete_1"_s) && item(u"profileDelete_1"_s)->isVisible());
    m_rig->click(item(u"profileDelete_1"_s));
    QTRY_VERIFY(dialogOpen(u"deleteProfileDialog"_s));
    m_rig->click(inDialog(u"deleteProfileDialog"_s, u"dialogConfirm"_s));
    QTRY_COMPARE(names(), (QStringList{u"onboardConfig"_s, u"Game"_s}));
    QVERIFY(m_rig->settle());
    m_rig.reset();
}

// On a real X desktop: the dialog lists the programs that have windows, one held by another profile
// greyed; a tick from the keyboard and a name typed are stored on OK, with the row's mark; a link another
// program made meanwhile stays; a profile gone meanwhile keeps the dialog open and says so.
void ProfilePanelTest::theLinkDialogTicksTheProgramsWithWindows() {
    VirtualDesktop desktop;
    if (!desktop.startForTest())
        return;
    desktop.showMessage(u"krvgame"_s, u"game"_s);
    desktop.showMessage(u"krvdesk"_s, u"desk"_s);
    QVERIFY(desktop.waitForWindow(u"krvgame"_s) && desktop.waitForWindow(u"krvdesk"_s));
    const QByteArray display = desktop.display();
    m_rig = std::make_unique<AppRig>(AppRig::Menu::Without, AppRig::Bus::Demo, AppRig::Tray::Without,
                                     [display] { return std::make_unique<X11ForegroundWatcher>(display); });
    QVERIFY(m_rig->started());
    QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
    QWindow* window = m_rig->window();
    QVERIFY(store().createProfile(u"Game"_s, 0));
    QVERIFY(store().createProfile(u"Work"_s, 0));
    QCOMPARE(store().linkProgram(store().refAt(2), u"KRVDESK"_s), std::nullopt);
    QTRY_VERIFY(item(u"profileRow_2"_s));
    QVERIFY(!item(u"profileLinked_1"_s)->isVisible());
    QVERIFY(item(u"profileLinked_2"_s)->isVisible());
    QCOMPARE(item(u"profileLinked_2"_s)->opacity(), 1.0);

    openLinkDialog(1);
    QVERIFY(!inDialog(u"programLinksDialog"_s, u"programLinksUnavailable"_s)->isVisible());
    QTRY_VERIFY(line(u"krvgame"_s) && line(u"KRVDESK"_s));
    QVERIFY(!line(u"KRVDESK"_s)->isEnabled());
    QVERIFY(line(u"krvgame"_s)->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_COMPARE(ticked(), QStringList{u"krvgame"_s});
    QQuickItem* field = inDialog(u"programLinksDialog"_s, u"programNameField"_s);
    QTest::keyClick(window, Qt::Key_Tab);
    QTRY_VERIFY(field->hasActiveFocus());
    type(u"krvdesk"_s);
    QTRY_VERIFY(!linksError().isEmpty());
    QVERIFY(!inDialog(u"programLinksDialog"_s, u"programNameAdd"_s)->isEnabled());
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(ticked(), QStringList{u"krvgame"_s});
    type(u"quake3"_s);
    QTRY_VERIFY(linksError().isEmpty());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(ticked(), (QStringList{u"krvgame"_s, u"quake3"_s}));
    QVERIFY(store().profiles().at(1).links.isEmpty());
    m_rig->click(inDialog(u"programLinksDialog"_s, u"dialogConfirm"_s));
    QTRY_VERIFY(!dialogOpen(u"programLinksDialog"_s));
    QCOMPARE(store().profiles().at(1).links, (QStringList{u"krvgame"_s, u"quake3"_s}));
    QTRY_VERIFY(item(u"profileLinked_1"_s)->isVisible());
    // A second OK that came in as the dialog closed stores and tells nothing more.
    const int toasts = detail()->toasts()->rowCount();
    QVERIFY(detail()->profilePanel()->saveLinks().isEmpty());
    QCOMPARE(detail()->toasts()->rowCount(), toasts);

    // Opened again: the profile's links first, ticked; one unticked while another program links one more.
    openLinkDialog(1);
    QTRY_COMPARE(ticked(), (QStringList{u"krvgame"_s, u"quake3"_s}));
    QVERIFY(line(u"quake3"_s));
    m_rig->click(line(u"quake3"_s));
    QTRY_COMPARE(ticked(), QStringList{u"krvgame"_s});
    QCOMPARE(store().linkProgram(store().refAt(1), u"doom"_s), std::nullopt);
    m_rig->click(inDialog(u"programLinksDialog"_s, u"dialogConfirm"_s));
    QTRY_VERIFY(!dialogOpen(u"programLinksDialog"_s));
    QCOMPARE(store().profiles().at(1).links, (QStringList{u"krvgame"_s, u"doom"_s}));

    // The profile deleted while the dialog is open: OK changes nothing and says why.
    openLinkDialog(1);
    QVERIFY(store().delProfile(store().refAt(1)));
    m_rig->click(line(u"krvgame"_s));
    m_rig->click(inDialog(u"programLinksDialog"_s, u"dialogConfirm"_s));
    QTRY_VERIFY(!linksError().isEmpty());
    QVERIFY(dialogOpen(u"programLinksDialog"_s));
    QCOMPARE(store().profiles().at(1).links, QStringList{u"KRVDESK"_s});
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!dialogOpen(u"programLinksDialog"_s));
}

// With no X display to tell the front window, the dialog says that switching needs one, offers no
// program, and still links a name typed; the row marks the link as one that switches nothing here.
void ProfilePanelTest::withoutTheFrontWindowTheLinkDialogSaysSo() {
    m_rig = std::make_unique<AppRig>();
    QVERIFY(m_rig->started());
    QVERIFY(m_rig->openDetailInEnglish(u"KRV512QX"_s));
    QTRY_VERIFY(item(u"profileRow_0"_s));
    openLinkDialog(0);
    QVERIFY(inDialog(u"programLinksDialog"_s, u"programLinksUnavailable"_s)->isVisible());
    QVERIFY(inDialog(u"programLinksDialog"_s, u"programChoicesEmpty"_s)->isVisible());
    QTRY_VERIFY(inDialog(u"programLinksDialog"_s, u"programNameField"_s)->hasActiveFocus());
    type(u"hl2_linux"_s);
    QTest::keyClick(m_rig->window(), Qt::Key_Return);
    QTRY_COMPARE(ticked(), QStringList{u"hl2_linux"_s});
    m_rig->click(inDialog(u"programLinksDialog"_s, u"dialogConfirm"_s));
    QTRY_VERIFY(!dialogOpen(u"programLinksDialog"_s));
    QCOMPARE(store().profiles().at(0).links, QStringList{u"hl2_linux"_s});
    // The row's chain is faint: its link switches nothing here.
    QTRY_VERIFY(item(u"profileLinked_0"_s)->isVisible());
    QVERIFY(item(u"profileLinked_0"_s)->opacity() < 1);
}

QTEST_MAIN(ProfilePanelTest)
#include "profilepaneltest.moc"
