#include "session/foreground/foregroundwatcher.h"
#include "session/foreground/linux/swayforegroundwatcher.h"
#include "session/foreground/linux/x11foregroundwatcher.h"

std::unique_ptr<ForegroundWatcher> ForegroundWatcher::create(QObject* parent) {
    // sway's IPC also tells its XWayland windows, so under sway it sees all that the X11 watcher would and
    // the Wayland-native windows besides.
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        auto sway = std::make_unique<SwayForegroundWatcher>(qgetenv("SWAYSOCK"), parent);
        if (sway->unavailableReason().isEmpty())
            return sway;
    }
    return std::make_unique<X11ForegroundWatcher>(qgetenv("DISPLAY"), parent);
}
