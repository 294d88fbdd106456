// Starts the program headless and saves its window as a PNG, for the pictures under docs/.
// Usage: krv512qx-screenshot OUTPUT.png [LANGUAGE] [ROUTE] [WIDTHxHEIGHT]
// Runs with an identity and folders of its own, so it never touches a user's settings or instance, on the
// demo's bus: a cabled mouse and a receiver.
#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "app/router.h"
#include "i18n/languageselection.h"
#include "sim/simulatedhidaccess.h"

#include <QApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QTemporaryDir runtime;
    QTemporaryDir data;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());

    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: krv512qx-screenshot OUTPUT.png [LANGUAGE] [ROUTE] [WIDTHxHEIGHT]\n", stderr);
        return 1;
    }
    Application::Options options;
    options.identity = ApplicationIdentity::demo();
    options.identity.instanceKey += QStringLiteral(".screenshot");
    options.trayAvailable = false;
    options.hidAccess = [](SettingsStore&) -> std::unique_ptr<HidAccess> { return DemoControls::makeBus(); };
    Application application(options);
    if (const std::optional<int> status = application.start())
        return *status;
    if (args.size() > 2)
        application.languageSelection()->changeLanguage(args.at(2));
    if (args.size() > 3)
        application.router()->navigate(args.at(3));

    QQuickWindow* window = application.mainWindow()->window();
    if (args.size() > 4) {
        const QStringList sides = args.at(4).split(u'x');
        const QSize size = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize();
        if (size.isEmpty()) {
            std::fputs("the window size is WIDTHxHEIGHT, e.g. 800x500\n", stderr);
            return 1;
        }
        window->resize(size);
    }
    // A few frames let images load and entrance animations settle before the grab.
    QTimer::singleShot(1500, window, [window, output = args.at(1)] {
        const bool saved = window->grabWindow().save(output);
        QCoreApplication::exit(saved ? 0 : 2);
    });
    return QCoreApplication::exec();
}
