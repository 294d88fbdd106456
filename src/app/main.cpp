#include "app/application.h"
#include "hid/monotonicclock.h"
#include "session/settingsstore.h"

#include <QApplication>

#ifdef KRV_DEMO
#include "sim/simulatedhidaccess.h"
#else
#include "hid/linux/grantstore.h"
#include "hid/linux/hidrawaccess.h"
#include "hid/linux/udevhidrawenumerator.h"
#endif

namespace {

#ifdef KRV_DEMO
// A cabled mouse and a receiver, granted already, so that every screen can be tried without hardware.
std::unique_ptr<HidAccess> demoAccess(SettingsStore&) {
    auto access =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    access->plug(VirtualMouse::Connection::Cable);
    access->plug(VirtualMouse::Connection::Receiver);
    return access;
}
#else
std::unique_ptr<HidAccess> hidrawAccess(SettingsStore& settings) {
    const QString key = QStringLiteral("hidGrants");
    auto grants = std::make_unique<GrantStore>(GrantStore::Persistence{
        [&settings, key] { return settings.get(key).value_or(QString()); },
        [&settings, key](const QString& text) { settings.set(key, text); },
    });
    return std::make_unique<HidrawAccess>(std::make_unique<UdevHidrawEnumerator>(), MonotonicClock::system(),
                                          std::move(grants));
}
#endif

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Application::Options options;
#ifdef KRV_DEMO
    options.identity = ApplicationIdentity::demo();
    options.hidAccess = demoAccess;
#else
    options.hidAccess = hidrawAccess;
#endif
    options.trayAvailable = Application::platformHasTray();
    return Application(options).run();
}
