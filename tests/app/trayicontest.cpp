#include "app/trayicon.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Qt::StringLiterals::operator""_s;

static const QString Chinese = QStringLiteral("退出");

// The warning of an undecodable image goes straight to the process's standard error, past Qt's
// message handler, so only the file descriptor sees it.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            ::dup2(file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }

    QByteArray finish() {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QString m_path;
    int m_saved = -1;
};

class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void quitLabel_data();
    void quitLabel();
    void startsWithOneChineseQuitItem();
    void showingContentFillsTheMenu();
    void anOpenMenuStaysOpenWhileItsEntriesChange();
    void primaryClickAsksForTheWindowAndOpensTheMenu_data();
    void primaryClickAsksForTheWindowAndOpensTheMenu();
    void undecodableImageWarnsAndKeepsTheIcon();

private:
    static void verifySingleQuitItem(const TrayIcon& tray, const QString& label);
    // The menu's entries as "text state", a separator as "-".
    static QStringList entries(const TrayIcon& tray);
};

QStringList TrayIconTest::entries(const TrayIcon& tray) {
    QStringList shown;
    for (const QAction* action : tray.menu()->actions()) {
        const QString state = action->isSeparator()  ? QStringLiteral("-")
                              : !action->isEnabled() ? QStringLiteral("off")
                              : action->isChecked()  ? QStringLiteral("checked")
                                                     : QStringLiteral("on");
        shown << (action->isSeparator() ? state : action->text() + QLatin1Char(' ') + state);
    }
    return shown;
}

void TrayIconTest::verifySingleQuitItem(const TrayIcon& tray, const QString& label) {
    QVERIFY(tray.menu());
    QCOMPARE(tray.icon()->contextMenu(), tray.menu());
    const QList<QAction*> actions = tray.menu()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions[0]->objectName(), QStringLiteral("quit"));
    QCOMPARE(actions[0]->text(), label);
    QVERIFY(actions[0]->isEnabled());
    QVERIFY(actions[0]->shortcut().isEmpty());
}

void TrayIconTest::quitLabel_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("label");

    QTest::newRow("en_US") << "en_US"
                           << "Quit";
    QTest::newRow("en") << "en"
                        << "Quit";
    QTest::newRow("upper case EN") << "EN" << Chinese;
    QTest::newRow("en_us") << "en_us" << Chinese;
    QTest::newRow("en-US") << "en-US" << Chinese;
    QTest::newRow("zh_CN") << "zh_CN" << Chinese;
    QTest::newRow("zh") << "zh" << Chinese;
    QTest::newRow("empty") << "" << Chinese;
    QTest::newRow("de_DE") << "de_DE" << Chinese;
}

void TrayIconTest::quitLabel() {
    QFETCH(QString, lang);
    QFETCH(QString, label);
    QCOMPARE(TrayIcon::quitLabelFor(lang), label);
}

void TrayIconTest::startsWithOneChineseQuitItem() {
    const TrayIcon tray;
    verifySingleQuitItem(tray, Chinese);
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("KRV512QX"));
    QVERIFY(!tray.icon()->icon().isNull());
    QVERIFY(tray.icon()->isVisible());
}

void TrayIconTest::showingContentFillsTheMenu() {
    TrayIcon tray;
    QSignalSpy chosen(&tray, &TrayIcon::profileChosen);
    QSignalSpy toggled(&tray, &TrayIcon::startAtLoginToggled);
    QSignalSpy quit(&tray, &TrayIcon::quitRequested);

    TrayMenuContent content;
    content.toolTip = QStringLiteral("KRV512QX\nKRV512QX: battery 80%");
    content.mice = {{QStringLiteral("KRV512QX"),
                     QStringLiteral("KRV512QX: battery 80%"),
                     {{QStringLiteral("Onboard configuration"), {u"id-0"_s, u"onboardConfig"_s}},
                      {QStringLiteral("Game"), {u"id-1"_s, u"Game"_s}}},
                     1,
                     false},
                    {QStringLiteral("USB DONGLE"),
                     QStringLiteral("USB DONGLE: battery unknown"),
                     {{QStringLiteral("Onboard configuration"), {u"id-2"_s, u"onboardConfig"_s}}},
                     0,
                     true}};
    content.noMouse = QStringLiteral("No mouse connected");
    content.startAtLogin = QStringLiteral("Start at login");
    content.startsAtLogin = true;
    content.quit = QStringLiteral("Quit");
    const QPointer<QMenu> before = tray.menu();
    tray.show(content);
    QCOMPARE(tray.menu(), before.data());
    QCOMPARE(tray.icon()->contextMenu(), tray.menu());
    QCOMPARE(tray.icon()->toolTip(), content.toolTip);

    QCOMPARE(entries(tray), (QStringList{u"KRV512QX: battery 80% off"_s, u"Onboard configuration on"_s,
                                         u"Game checked"_s, u"-"_s, u"USB DONGLE: battery unknown off"_s,
                                         // Its profile is being activated: nothing to choose meanwhile.
                                         u"Onboard configuration off"_s, u"-"_s, u"Start at login checked"_s,
                                         u"Quit on"_s}));

    const auto action = [&tray](const QString& id) { return tray.menu()->findChild<QAction*>(id); };
    action(TrayIcon::profileId(QStringLiteral("KRV512QX"), 0))->trigger();
    QCOMPARE(chosen.size(), 1);
    // The profile is named by its identity, not by its place in the menu.
    QCOMPARE(chosen.at(0), (QVariantList{QStringLiteral("KRV512QX"), u"id-0"_s, u"onboardConfig"_s}));
    action(TrayIcon::StartAtLoginId)->trigger();
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), false);
    action(TrayIcon::QuitId)->trigger();
    QCOMPARE(quit.size(), 1);

    // Without mice the menu says so.
    content.mice.clear();
    tray.show(content);
    QCOMPARE(tray.menu()->actions().at(0)->text(), content.noMouse);
    QVERIFY(!tray.menu()->actions().at(0)->isEnabled());
}

void TrayIconTest::anOpenMenuStaysOpenWhileItsEntriesChange() {
    TrayIcon tray;
    QSignalSpy chosen(&tray, &TrayIcon::profileChosen);
    TrayMenuContent content;
    content.mice = {
        {u"KRV512QX"_s,
         u"KRV512QX: battery 80%"_s,
         {{u"Onboard configuration"_s, {u"id-0"_s, u"onboardConfig"_s}}, {u"A&B"_s, {u"id-1"_s, u"A&B"_s}}},
         0,
         false}};
    content.quit = u"Quit"_s;
    tray.show(content);
    tray.menu()->popup(QPoint(0, 0));
    QTRY_VERIFY(tray.menu()->isVisible());
    QAction* profile = tray.menu()->actions().at(2);

    // A battery report, a rename, a profile added before it: the same menu, still open, the same entries.
    content.mice[0].heading = u"KRV512QX: battery 79%, charging"_s;
    content.mice[0].profiles[1].name = u"Aim & fire"_s;
    content.mice[0].profiles[1].ref.name = u"Aim & fire"_s;
    content.mice[0].profiles.insert(1, {u"Work"_s, {u"id-2"_s, u"Work"_s}});
    content.mice[0].activeProfile = 2;
    tray.show(content);
    QVERIFY(tray.menu()->isVisible());
    // A name's ampersand shows as one, not as the mark of a shortcut letter.
    QCOMPARE(entries(tray),
             (QStringList{u"KRV512QX: battery 79%, charging off"_s, u"Onboard configuration on"_s,
                          u"Work on"_s, u"Aim && fire checked"_s, u"-"_s, u"Quit on"_s}));
    QCOMPARE(tray.menu()->actions().at(3), profile);
    profile->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0), (QVariantList{u"KRV512QX"_s, u"id-1"_s, u"Aim & fire"_s}));

    // A mouse gone: its entries go, the menu stays open.
    content.mice.clear();
    content.noMouse = u"No mouse connected"_s;
    tray.show(content);
    QVERIFY(tray.menu()->isVisible());
    QCOMPARE(entries(tray), (QStringList{u"No mouse connected off"_s, u"-"_s, u"Quit on"_s}));
    tray.menu()->hide();
}

void TrayIconTest::primaryClickAsksForTheWindowAndOpensTheMenu_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("asks");

    // The platform opens the menu on a secondary click by itself; only the primary click is ours to open.
    QTest::newRow("primary click") << QSystemTrayIcon::Trigger << true;
    QTest::newRow("context") << QSystemTrayIcon::Context << false;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << false;
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << false;
}

void TrayIconTest::primaryClickAsksForTheWindowAndOpensTheMenu() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, asks);
    TrayIcon tray;
    QSignalSpy activation(&tray, &TrayIcon::activationRequested);
    QSignalSpy quit(&tray, &TrayIcon::quitRequested);

    emit tray.icon()->activated(reason);

    QCOMPARE(activation.size(), asks ? 1 : 0);
    QCOMPARE(tray.menu()->isVisible(), asks);
    QCOMPARE(quit.size(), 0);
    tray.menu()->hide();
}

void TrayIconTest::undecodableImageWarnsAndKeepsTheIcon() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile image(folder.filePath(QStringLiteral("favicon.png")));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write("\x89PNG\r\n\x1a\n truncated");
    image.close();

    StandardErrorCapture capture(folder.filePath(QStringLiteral("stderr")));
    const TrayIcon tray(image.fileName());
    const QByteArray written = capture.finish();

    QVERIFY2(written.contains("⚠️ 无法加载图标 icons/favicon.png\n"), written.constData());
    QVERIFY(tray.icon()->isVisible());
    const QImage shown = tray.icon()->icon().pixmap(16).toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(qAlpha(shown.pixel(x, y)), 0);
    QCOMPARE(tray.icon()->toolTip(), QStringLiteral("KRV512QX"));
    verifySingleQuitItem(tray, Chinese);
}

QTEST_MAIN(TrayIconTest)
#include "trayicontest.moc"
