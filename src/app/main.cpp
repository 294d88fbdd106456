#include "app/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Application::Options options;
#ifdef KRV_DEMO
    options.identity = ApplicationIdentity::demo();
#endif
    options.trayAvailable = Application::platformHasTray();
    return Application(options).run();
}
