#include "apprig.h"

#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "exchangewatch.h"
#include "hid/monotonicclock.h"
#include "i18n/languageselection.h"
#include "session/foreground/foregroundwatcher.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/shell/router.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUuid>

#include <functional>
#include <optional>

AppRig::AppRig(Menu menu, Bus bus, Tray tray, std::function<std::unique_ptr<ForegroundWatcher>()> watcher) {
    // Settings of their own for each rig: a language chosen in one test must not carry over.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    Application::Options options;
    options.identity = {QStringLiteral("KRV512QX-test"), QStringLiteral("KRV512QX-test"),
                        QStringLiteral("com.example.krvtest.") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces)};
    options.trayAvailable = tray == Tray::With;
    options.foregroundWatcher = std::move(watcher);
    // The screens as they are designed; a test of a smaller window resizes it.
    options.availableArea = QSize(1920, 1080);
    options.hidAccess = [this, bus](SettingsStore&) -> std::unique_ptr<HidAccess> {
        std::unique_ptr<SimulatedHidAccess> access =
            bus == Bus::Demo ? DemoControls::makeBus()
                             : std::make_unique<SimulatedHidAccess>(
                                   MonotonicClock::system(), SimulatedHidAccess::Grants::ThroughChooser);
        m_bus = access.get();
        return access;
    };
    m_app = std::make_unique<Application>(options);
    if (m_app->start())
        return;
    if (menu == Menu::Demo) {
        m_demo = std::make_unique<DemoControls>(*m_bus);
        if (!m_demo->showIn(*m_app->engine(), window()).isEmpty())
            return;
    }
    m_started = QTest::qWaitForWindowExposed(window());
}

AppRig::~AppRig() {
    // Members would otherwise be destroyed in reverse order of declaration, m_demo before m_app,
    // while the window's menu could still read it.
    m_app.reset();
    m_demo.reset();
}

bool AppRig::settle() const {
    return !m_app->hidRegistry() || ExchangeWatch(*m_app->hidRegistry(), *m_bus).waitUntilSettled();
}

QQuickWindow* AppRig::window() const {
    return m_app->mainWindow()->window();
}

// Depth first, parent before children, hidden items included; the first match wins when a name
// occurs twice.
QQuickItem* AppRig::findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* AppRig::item(const QString& name) const {
    return findItem(window()->contentItem(), name);
}

QQuickItem* AppRig::shown(const QString& name) const {
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* root) -> QQuickItem* {
        // A hidden item ends the search of its whole branch, so a later visible item of the same
        // name can still be found.
        if (!root->isVisible())
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = find(child))
                return found;
        }
        return nullptr;
    };
    return find(window()->contentItem());
}

void AppRig::click(QQuickItem* item) const {
    // An item 80 by 30 whose corner is at (100, 40) in the scene is clicked at (140, 55).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

namespace {

// How long an item must keep its place to count as at rest: a few frames, so that a spring that has not yet
// started or is between two steps is not taken for a resting one.
constexpr qint64 RestMs = 50;

} // namespace

bool AppRig::waitUntilAtRest(const QQuickItem* target, bool insideWindow) const {
    // The item may go while it is waited for (a list made anew): then it never comes to rest.
    const QPointer<const QQuickItem> guard(target);
    std::optional<QPointF> place;
    QElapsedTimer still;
    return target && QTest::qWaitFor([&] {
               if (!guard)
                   return true;
               const QPointF now = target->mapToScene({});
               if (now != place) {
                   place = now;
                   still.start();
               }
               return still.elapsed() >= RestMs &&
                      (!insideWindow || now.x() + target->width() < window()->width());
           });
}

bool AppRig::clickAtRest(const QString& name) const {
    // An item made anew while it was waited for is looked up again, never clicked where it was.
    constexpr int Lookups = 3;
    for (int lookup = 0; lookup < Lookups; ++lookup) {
        QQuickItem* target = item(name);
        const QPointer<QQuickItem> guard(target);
        if (!waitUntilAtRest(target, true))
            return false;
        if (guard) {
            click(target);
            return true;
        }
    }
    return false;
}

bool AppRig::openDetailInEnglish(const QString& productName) {
    m_app->languageSelection()->changeLanguage(QStringLiteral("en_US"));
    window()->requestActivate();
    m_app->router()->navigate(QStringLiteral("/detail?productName=") + productName);
    // The page may not exist in the first polls, hence the null check; exchanges are waited for
    // only once the mouse is connected.
    return QTest::qWaitFor([this] { return detail() && detail()->mouseConnected(); }) && settle();
}

DetailViewModel* AppRig::detail() const {
    QQuickItem* page = item(QStringLiteral("detailPage"));
    return page ? page->property("model").value<DetailViewModel*>() : nullptr;
}
