#include "app/application.h"

#include "app/mainwindow.h"
#include "app/singleinstanceguard.h"
#include "app/trayicon.h"
#include "app/windowsize.h"
#include "i18n/languageselection.h"
#include "session/settingsstore.h"
#include "ui/shell/toastmodel.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Every program started here gets its own instance key, so none hands over to an earlier one.
static ApplicationIdentity testIdentity() {
    return {QStringLiteral("KRV512QX-test"), QStringLiteral("KRV512QX-test"),
            QStringLiteral("com.example.krvtest.") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
}

// Ends an event loop that nothing else ended, so that a fault fails the test instead of hanging it.
class LoopDeadline {
public:
    static constexpr int FailedStatus = 99;
    LoopDeadline() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] { QCoreApplication::exit(FailedStatus); });
        m_timer.start(10000);
    }

private:
    QTimer m_timer;
};

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOpensAtItsInnerSize();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void closingHidesAndTheTrayBringsBackTheSamePage();
    void laterStartShowsTheHiddenWindow();
    void startedHiddenTheWindowWaitsInTheTray();
    void minimisedWindowStaysMinimised();
    void quitFromTheTrayEndsWithStatusZero_data();
    void quitFromTheTrayEndsWithStatusZero();
    void withoutATrayClosingEndsTheProgram();
    void settingsTroubleIsToldInToasts();
    void screensReachTheShellThroughItsSingletons_data();
    void screensReachTheShellThroughItsSingletons();

private:
    // available: the room the screen offers the window; a full-HD screen's unless given.
    std::unique_ptr<Application> start(bool trayAvailable, ApplicationIdentity identity = testIdentity(),
                                       bool hidden = false, QSize available = QSize(1920, 1080));
    static void clickTray(const Application& app);

    QTemporaryDir m_runtime;
    ApplicationIdentity m_lastIdentity;
};

void ApplicationTest::initTestCase() {
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

std::unique_ptr<Application> ApplicationTest::start(bool trayAvailable, ApplicationIdentity identity,
                                                    bool hidden, QSize available) {
    m_lastIdentity = std::move(identity);
    auto app = std::make_unique<Application>(
        Application::Options{m_lastIdentity, trayAvailable, {}, hidden, available});
    const std::optional<int> status = app->start();
    if (status) {
        QTest::qFail(qPrintable(QStringLiteral("the program ended at start with %1").arg(*status)), __FILE__,
                     __LINE__);
        return nullptr;
    }
    return app;
}

void ApplicationTest::clickTray(const Application& app) {
    emit app.trayIcon()->icon()->activated(QSystemTrayIcon::Trigger);
}

void ApplicationTest::windowOpensAtItsInnerSize() {
    const auto app = start(true);
    QVERIFY(app);
    QQuickWindow* window = app->mainWindow()->window();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("main"));
    QCOMPARE(window->title(), QStringLiteral("KRV512QX"));
    // The application icon, in each of its sizes, for the task bar and the window switcher.
    const QList<QSize> iconSizes = window->icon().availableSizes();
    for (const int side : {16, 32, 48, 64, 96, 128})
        QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(1550, 810));

    // The same inner size in logical pixels, whatever the display's scale factor.
    const QHash<QString, QSize> physicalByScale = {{QStringLiteral("1"), QSize(1550, 810)},
                                                   {QStringLiteral("1.5"), QSize(2325, 1215)}};
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    QVERIFY2(physicalByScale.contains(scale), qPrintable(scale));
    QCOMPARE(window->size() * window->devicePixelRatio(), physicalByScale.value(scale));
}

void ApplicationTest::windowFitsTheScreen_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    QTest::newRow("full HD: as designed") << QSize(1920, 1080) << QSize(1550, 810);
    QTest::newRow("1080p at 150 %") << QSize(1280, 720) << QSize(1280, 720);
    QTest::newRow("a budget laptop, less the panel") << QSize(1366, 738) << QSize(1366, 738);
    QTest::newRow("wide but low") << QSize(2560, 700) << QSize(1550, 700);
    QTest::newRow("smaller than the least size") << QSize(800, 600) << QSize(1024, 640);
}

void ApplicationTest::windowFitsTheScreen() {
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    const auto app = start(true, testIdentity(), false, available);
    QVERIFY(app);
    QQuickWindow* window = app->mainWindow()->window();
    QCOMPARE(window->size(), size);
    QCOMPARE(window->minimumSize(), QSize(1024, 640));
    QCOMPARE(WindowSize::initial({}), QSize(1550, 810));
}

void ApplicationTest::closingHidesAndTheTrayBringsBackTheSamePage() {
    const auto app = start(true);
    QVERIFY(app);
    const QPointer<QQuickWindow> window = app->mainWindow()->window();
    const QPointer<QQuickItem> page = window->findChild<QQuickItem*>(QStringLiteral("homePage"));
    QVERIFY(page);

    QVERIFY(!window->close());
    QCoreApplication::processEvents();
    QVERIFY(window);
    QVERIFY(!window->isVisible());

    clickTray(*app);
    QCOMPARE(app->mainWindow()->window(), window.data());
    QVERIFY(window->isVisible());
    QTRY_COMPARE(QGuiApplication::focusWindow(), window.data());
    QCOMPARE(window->findChild<QQuickItem*>(QStringLiteral("homePage")), page.data());
}

void ApplicationTest::startedHiddenTheWindowWaitsInTheTray() {
    const auto app = start(true, testIdentity(), true);
    QVERIFY(app);
    QQuickWindow* window = app->mainWindow()->window();
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());
    clickTray(*app);
    QVERIFY(window->isVisible());
    QVERIFY(window->findChild<QQuickItem*>(QStringLiteral("homePage")));
    app->trayIcon()->menu()->hide();

    // Without a tray nothing could bring it back, so it shows.
    const auto trayless = start(false, testIdentity(), true);
    QVERIFY(trayless);
    QVERIFY(trayless->mainWindow()->window()->isVisible());
}

void ApplicationTest::laterStartShowsTheHiddenWindow() {
    const auto app = start(true);
    QVERIFY(app);
    QQuickWindow* window = app->mainWindow()->window();
    window->close();
    QVERIFY(!window->isVisible());

    SingleInstanceGuard later(m_lastIdentity.instanceKey);
    QCOMPARE(later.claim({QDir::homePath(), {QStringLiteral("krv512qx"), QStringLiteral("--ignored")}, {}}),
             SingleInstanceGuard::Role::HandedOver);

    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(1550, 810));
}

void ApplicationTest::minimisedWindowStaysMinimised() {
    const auto app = start(true);
    QVERIFY(app);
    QQuickWindow* window = app->mainWindow()->window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWindow other;
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->showMinimized();

    clickTray(*app);
    QVERIFY(window->windowStates().testFlag(Qt::WindowMinimized));
    // The click opened the tray's menu too, which takes the focus; the minimised window never does.
    QVERIFY(app->trayIcon()->menu()->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(QGuiApplication::focusWindow() != window);

    // The offscreen platform focuses every window it shows, so here only the state tells.
    window->hide();
    clickTray(*app);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowStates().testFlag(Qt::WindowMinimized));
}

void ApplicationTest::quitFromTheTrayEndsWithStatusZero_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("window shown") << false;
    QTest::newRow("window hidden") << true;
}

void ApplicationTest::quitFromTheTrayEndsWithStatusZero() {
    QFETCH(bool, hidden);
    auto app = start(true);
    QVERIFY(app);
    if (hidden)
        app->mainWindow()->window()->close();

    QAction* quit = app->trayIcon()->menu()->findChild<QAction*>(QStringLiteral("quit"));
    QVERIFY(quit);
    QMetaObject::invokeMethod(quit, &QAction::trigger, Qt::QueuedConnection);
    const LoopDeadline deadline;
    QCOMPARE(QCoreApplication::exec(), 0);

    app.reset();
    SingleInstanceGuard next(m_lastIdentity.instanceKey);
    QCOMPARE(next.claim({}), SingleInstanceGuard::Role::First);
}

void ApplicationTest::withoutATrayClosingEndsTheProgram() {
    const auto app = start(false);
    QVERIFY(app);
    QVERIFY(!app->trayIcon());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    QMetaObject::invokeMethod(app->mainWindow()->window(), &QWindow::close, Qt::QueuedConnection);
    const LoopDeadline deadline;
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(lastClosed.size(), 1);
}

namespace {

// The row of the first toast on show with that title; -1 while there is none. Toasts close themselves after
// a few seconds, so a test looks for the one it waits for rather than counting them.
int toastTitled(const ToastModel& toasts, const QString& title) {
    for (int row = 0; row < toasts.rowCount(); ++row) {
        if (toasts.index(row).data(ToastModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

} // namespace

void ApplicationTest::settingsTroubleIsToldInToasts() {
    // A data folder of its own, so that no other test or run meets the files this one breaks.
    ApplicationIdentity identity = testIdentity();
    identity.applicationName += QStringLiteral("-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    identity.apply();
    const QString folder = SettingsStore::defaultLocation();
    const QString settingsPath = folder + QStringLiteral("/settings.json");
    const QString dataFolder = QFileInfo(folder).absolutePath();
    const auto removeFolder = qScopeGuard([dataFolder] { QDir(dataFolder).removeRecursively(); });
    QVERIFY(QDir().mkpath(folder));
    {
        QFile garbage(settingsPath);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(R"({"language": "en_US", "b": 5})");
    }
    const auto app = start(true, identity);
    QVERIFY(app);
    auto* toasts = ToastModel::of(app->engine());
    QVERIFY(toasts);
    QTRY_VERIFY(toastTitled(*toasts, QStringLiteral("settingsSetAside")) >= 0);
    const QModelIndex shown = toasts->index(toastTitled(*toasts, QStringLiteral("settingsSetAside")));
    QCOMPARE(shown.data(ToastModel::DescriptionRole).toString(), QStringLiteral("settingsSetAsideKept"));
    QCOMPARE(shown.data(ToastModel::StatusRole).toString(), QStringLiteral("error"));
    const QString keptAs =
        shown.data(ToastModel::ValuesRole).toMap().value(QStringLiteral("path")).toString();
    QVERIFY(QFileInfo(keptAs).isFile());

    // A change the disk does not take is kept, told once, and written once the file can be replaced again.
    QVERIFY(QFile::remove(settingsPath));
    QVERIFY(QDir().mkdir(settingsPath));
    app->languageSelection()->changeLanguage(QStringLiteral("zh_CN"));
    app->languageSelection()->changeLanguage(QStringLiteral("en_US"));
    QTRY_VERIFY(toastTitled(*toasts, QStringLiteral("settingsWriteFailed")) >= 0);
    QVERIFY(QDir().rmdir(settingsPath));
    app->languageSelection()->changeLanguage(QStringLiteral("zh_CN"));
    QTRY_VERIFY(toastTitled(*toasts, QStringLiteral("settingsWriteRecovered")) >= 0);
    QCOMPARE(SettingsStore(folder).get(QStringLiteral("language")), QStringLiteral("zh_CN"));
}

void ApplicationTest::screensReachTheShellThroughItsSingletons_data() {
    QTest::addColumn<bool>("trayAvailable");
    QTest::newRow("with a tray") << true;
    QTest::newRow("without a tray") << false;
}

void ApplicationTest::screensReachTheShellThroughItsSingletons() {
    QFETCH(bool, trayAvailable);
    const auto app = start(trayAvailable);
    QVERIFY(app);

    QQmlComponent component(app->engine());
    component.setData("import QtQml; import Krv512qx; QtObject { "
                      "property string lang: I18n.lang; property url page: Router.pageUrl; "
                      "property bool screens: Screens !== null; "
                      "Component.onCompleted: Shell.updateTrayLanguage(\"en\") }",
                      QUrl());
    const std::unique_ptr<QObject> screen(component.create());
    QVERIFY2(screen, qPrintable(component.errorString()));

    QCOMPARE(screen->property("lang").toString(), app->languageSelection()->lang());
    QCOMPARE(screen->property("page").toUrl(), QUrl(QStringLiteral("qrc:/qt/qml/Krv512qx/HomePage.qml")));
    QVERIFY(screen->property("screens").toBool());
    // The tray is relabelled where there is one; without one the request is no error.
    if (trayAvailable)
        QCOMPARE(app->trayIcon()->menu()->findChild<QAction*>(TrayIcon::QuitId)->text(),
                 QStringLiteral("Quit"));
}

QTEST_MAIN(ApplicationTest)
#include "applicationtest.moc"
