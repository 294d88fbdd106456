#include "session/foreground/foregroundwatcher.h"
#include "session/foreground/linux/x11foregroundwatcher.h"

std::unique_ptr<ForegroundWatcher> ForegroundWatcher::create(QObject* parent) {
    return std::make_unique<X11ForegroundWatcher>(qgetenv("DISPLAY"), parent);
}
