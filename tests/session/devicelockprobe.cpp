// Holds a device lock from its own process until it is killed:
//   devicelockprobe PATH    prints "held" once the lock is held

#include "session/devicelock.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: devicelockprobe PATH\n", stderr);
        return 2;
    }
    const std::optional<DeviceLock> lock = QCoro::waitFor(DeviceLock::acquire(app.arguments().at(1)));
    if (!lock || !lock->isHeld())
        return 1;
    std::puts("held");
    std::fflush(stdout);
    return app.exec();
}
