#include "app/application.h"

#include "app/autostartentry.h"
#include "app/mainwindow.h"
#include "app/programswitcher.h"
#include "app/resourcetable.h"
#include "app/singleinstanceguard.h"
#include "app/traycontroller.h"
#include "app/trayicon.h"
#include "app/traymice.h"
#include "app/windowsize.h"
#include "hid/hidaccess.h"
#include "hid/hidhotplugmonitor.h"
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"
#include "i18n/languageselection.h"
#include "session/foreground/foregroundwatcher.h"
#include "session/settingsstore.h"
#include "ui/home/grantchooser.h"
#include "ui/shell/interfacefont.h"
#include "ui/shell/programiconprovider.h"
#include "ui/shell/router.h"
#include "ui/shell/screenfactory.h"
#include "ui/shell/settingsalerts.h"
#include "ui/shell/shellcommands.h"
#include "ui/shell/shellobjects.h"
#include "ui/shell/tintedsvgprovider.h"
#include "ui/shell/toastmodel.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Krv512qxPlugin)

Q_LOGGING_CATEGORY(lcApp, "krv.app")

Application::Application(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

Application::~Application() = default;

bool Application::platformHasTray() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

int Application::run() {
    if (const std::optional<int> status = start())
        return *status;
    return QCoreApplication::exec();
}

std::optional<int> Application::start() {
    m_options.identity.apply();

    m_guard = std::make_unique<SingleInstanceGuard>(m_options.identity.instanceKey);
    const SingleInstanceGuard::Notice notice{QDir::currentPath(), QCoreApplication::arguments(),
                                             qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
    if (m_guard->claim(notice) == SingleInstanceGuard::Role::HandedOver)
        return 0;

    QString error;
    setUpDevices();
    if (!setUp(error)) {
        std::fprintf(stderr, "Failed to setup app: %s\n", qPrintable(error));
        return 1;
    }
    return std::nullopt;
}

void Application::setUpDevices() {
    m_settings =
        std::make_unique<SettingsStore>(SettingsStore::defaultLocation(), SettingsStore::InteractiveLockWait);
    if (!m_options.hidAccess)
        return;
    m_hidAccess = m_options.hidAccess(*m_settings);
    m_registry = std::make_unique<HidRegistry>(*m_hidAccess, MonotonicClock::system());
    m_monitor = std::make_unique<HidHotplugMonitor>(*m_hidAccess);
    m_chooser = std::make_unique<GrantChooser>();
    m_hidAccess->setChooser(m_chooser.get());
}

void Application::setUpMice() {
    if (m_options.foregroundWatcher)
        m_watcher = m_options.foregroundWatcher();
    // The tray's sessions also carry the profiles that follow the program in front, tray or not.
    if (!m_registry || (!m_options.trayAvailable && !m_watcher))
        return;
    LanguageSelection* language = m_language.get();
    m_trayMice = std::make_unique<TrayMice>(*m_registry, *m_settings,
                                            [language](const QString& key) { return language->t(key); });
}

void Application::setUpSwitching() {
    if (!m_watcher || !m_trayMice)
        return;
    if (m_watcher->unavailableReason().isEmpty()) {
        startSwitching();
        return;
    }
    qCInfo(lcApp) << "profiles do not follow the program in front:" << m_watcher->unavailableReason();
    // A desktop session may start its window manager after the program.
    connect(m_watcher.get(), &ForegroundWatcher::changed, this, [this] {
        if (!m_switcher && m_watcher->unavailableReason().isEmpty())
            startSwitching();
    });
}

void Application::startSwitching() {
    m_switcher = std::make_unique<ProgramSwitcher>(*m_watcher, *m_trayMice, *m_settings);
    if (m_trayController)
        m_trayController->setSwitcher(m_switcher.get());
    connect(
        m_switcher.get(), &ProgramSwitcher::switchFailed, this,
        [this](const QString& device, const QString& profile, const QString& reasonKey) {
            qCWarning(lcApp) << "the profile" << profile << "did not load into" << device << ":" << reasonKey;
            if (m_tray)
                m_tray->notify(m_language->t(QStringLiteral("activateFail")), m_language->t(reasonKey), true);
        });
}

void Application::setUpTray() {
    m_tray = std::make_unique<TrayIcon>();
    connect(m_tray.get(), &TrayIcon::activationRequested, m_window.get(),
            [this] { m_window->bringToFront(); });
    connect(m_tray.get(), &TrayIcon::quitRequested, qApp, [] { QCoreApplication::exit(0); });
    const QString entryName = m_options.identity.applicationName.toLower() + QStringLiteral(".desktop");
    m_trayController = std::make_unique<TrayController>(*m_tray, m_trayMice.get(), *m_language,
                                                        AutostartEntry::forUser(entryName),
                                                        QCoreApplication::applicationFilePath());
    connect(m_shell.get(), &ShellCommands::trayLanguageRequested, m_trayController.get(),
            &TrayController::setQuitLanguage);
}

bool Application::setUp(QString& error) {
    const QString languageKey = QStringLiteral("language");
    m_language = std::make_unique<LanguageSelection>(LanguageSelection::Persistence{
        [this, languageKey] { return m_settings->get(languageKey); },
        [this, languageKey](const QString& code) { m_settings->set(languageKey, code); },
    });

    InterfaceFont::apply();
    // The style is the process's, chosen once before any QML loads; choosing it again only warns.
    const QString style = QStringLiteral("Basic");
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Qt 6.4 does not yet look for modules under the resource prefix its own build macros use.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->addImageProvider(TintedSvgProvider::Name, new TintedSvgProvider);
    m_engine->addImageProvider(ProgramIconProvider::Name, new ProgramIconProvider);
    m_router = std::make_unique<Router>(ResourceTable::embedded().pages());

    // Every image of the application icon, so the task bar and the window switcher each take their size.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/favicon.ico")));
    qApp->setQuitOnLastWindowClosed(!m_options.trayAvailable);
    m_window = std::make_unique<MainWindow>(*m_engine, m_options.trayAvailable);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = !m_options.availableArea.isEmpty() ? m_options.availableArea
                            : screen                           ? screen->availableGeometry().size()
                                                               : QSize();
    const QSize size = WindowSize::initial(available);
    QVariantMap window{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()},
                       {QStringLiteral("minimumWidth"), WindowSize::Least.width()},
                       {QStringLiteral("minimumHeight"), WindowSize::Least.height()}};
    if (m_options.hidden && m_options.trayAvailable)
        window.insert(QStringLiteral("visible"), false);
    m_engine->setInitialProperties(window);

    m_shell = std::make_unique<ShellCommands>(nullptr);
    setUpMice();
    if (m_options.trayAvailable)
        setUpTray();
    setUpSwitching();
    Router* router = m_router.get();
    m_screens = std::make_unique<ScreenFactory>(
        ScreenFactory::Devices{m_registry.get(), m_monitor.get(), m_settings.get(), m_watcher.get()},
        *m_language, m_chooser.get(), [router](const QString& target) { router->navigate(target); });
    ShellObjects::attach(*m_engine, {.i18n = m_language.get(),
                                     .router = m_router.get(),
                                     .shell = m_shell.get(),
                                     .screens = m_screens.get()});
    // The screens' language, as a page's language attribute would be: fonts and text shaping follow it.
    m_engine->setUiLanguage(m_language->documentLanguage());
    connect(m_language.get(), &LanguageSelection::languageChanged, m_engine.get(),
            [this] { m_engine->setUiLanguage(m_language->documentLanguage()); });

    error = m_window->load();
    if (m_trayMice)
        m_trayMice->start();
    if (!error.isEmpty())
        return false;
    // The screens' toasts tell what happened to the settings file, also what happened while it was opened.
    if (ToastModel* toasts = ToastModel::of(m_engine.get()))
        m_settingsAlerts = std::make_unique<SettingsAlerts>(*m_settings, *toasts);
    connect(m_guard.get(), &SingleInstanceGuard::laterInstanceStarted, m_window.get(),
            [this](const SingleInstanceGuard::Notice& notice) {
                // The notice's folder and arguments change nothing; the log tells that it arrived.
                qCInfo(lcApp) << "a later start handed over:" << notice.workingDirectory << notice.arguments;
                m_window->bringToFront(notice.activationToken);
            });
    return true;
}
