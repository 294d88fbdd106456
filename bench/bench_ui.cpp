// What the home screen's star field costs per frame at the window's size in the software renderer, how long
// the program takes from main() (and from the process's start) to its first drawn frame on the demo bus, and
// how long the detail screen takes from a click on a tab to the first frame that shows it.
#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "ui/router.h"
#include "ui/starfieldpainter.h"
#include "ui/starfieldsimulation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Warmup = 30;
constexpr int Frames = 600;
const QSize WindowSize(1550, 810);

// How long ago the kernel started this process, loading of the libraries included; the kernel counts in
// clock ticks (10 ms here), so this is the coarser figure.
double msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which ends with the last ')': starttime is the 20th of them.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = double(boot.tv_sec) * 1000 + double(boot.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000 / double(sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double percentile95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() * 95 / 100];
}

// One frame as the item makes it: the simulation's step drawn onto the kept canvas, then the canvas painted
// into the item's texture image, which the software renderer then copies to the window.
void frameCost() {
    StarfieldSimulation simulation([] { return QRandomGenerator::global()->generateDouble(); }, 0);
    simulation.resize(WindowSize.width(), WindowSize.height());
    // The pointer in the middle of the field pulls its neighbours, as it would under a user's hand.
    simulation.movePointer(WindowSize.width() / 2.0, WindowSize.height() / 2.0, 0);
    StarfieldPainter painter;
    painter.resize(WindowSize, 1.0);
    QImage texture(WindowSize, QImage::Format_ARGB32_Premultiplied);

    std::vector<double> draw;
    std::vector<double> whole;
    double now = 0;
    for (int i = 0; i < Warmup + Frames; ++i) {
        now += 16.7;
        QElapsedTimer timer;
        timer.start();
        painter.drawFrame(simulation, now);
        const double drawn = double(timer.nsecsElapsed()) / 1e6;
        QPainter blit(&texture);
        blit.drawImage(QRectF(QPointF(0, 0), QSizeF(WindowSize)), painter.canvas());
        blit.end();
        const double total = double(timer.nsecsElapsed()) / 1e6;
        if (i >= Warmup) {
            draw.push_back(drawn);
            whole.push_back(total);
        }
    }
    std::printf("starfield frame (draw): %.2f ms\n", median(draw));
    std::printf("starfield frame (draw + texture): %.2f ms\n", median(whole));
    std::printf("starfield frame (draw + texture), 95th percentile: %.2f ms\n", percentile95(whole));
}

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// From the click on the tab to the first frame drawn after it, the key tab shown in between.
double clickToFirstFrame(QQuickWindow* window, const QString& tab) {
    constexpr int Rounds = 15;
    std::vector<double> samples;
    for (int round = 0; round < Rounds; ++round) {
        click(window, findItem(window->contentItem(), QStringLiteral("tab_mousekey")));
        runFor(400);
        QEventLoop loop;
        QElapsedTimer timer;
        const QMetaObject::Connection drawn =
            QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        timer.start();
        click(window, findItem(window->contentItem(), QStringLiteral("tab_") + tab));
        loop.exec();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        QObject::disconnect(drawn);
        runFor(400);
    }
    return median(samples);
}

// The receiver's detail screen, once its frame has sprung into place.
bool tabSwitches(Application& application, QQuickWindow* window) {
    application.router()->navigate(QStringLiteral("/detail?productName=USB DONGLE"));
    for (int waited = 0; waited < 5000 && !findItem(window->contentItem(), QStringLiteral("tab_mouseconfig"));
         waited += 50)
        runFor(50);
    if (!findItem(window->contentItem(), QStringLiteral("tab_mouseconfig")))
        return false;
    runFor(2000);
    std::printf("performance tab: click to first frame (goal < 30 ms): %.1f ms\n",
                clickToFirstFrame(window, QStringLiteral("mouseconfig")));
    std::printf("others tab: click to first frame (goal < 30 ms): %.1f ms\n",
                clickToFirstFrame(window, QStringLiteral("mousesetting")));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*.debug=false\nkrv.*.info=false"));

    Application::Options options;
    options.identity = ApplicationIdentity::demo();
    options.identity.instanceKey += QStringLiteral(".bench");
    options.trayAvailable = false;
    options.hidAccess = [](SettingsStore&) -> std::unique_ptr<HidAccess> { return DemoControls::makeBus(); };
    Application application(options);
    if (application.start()) {
        std::fputs("the program did not start\n", stderr);
        return 1;
    }
    QQuickWindow* window = application.mainWindow()->window();
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&sinceStart] {
        static bool first = true;
        if (std::exchange(first, false)) {
            std::printf("start to first frame: %.1f ms\n", double(sinceStart.nsecsElapsed()) / 1e6);
            std::printf("process start to first frame: %.0f ms\n", msSinceProcessStart());
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
    });
    if (QCoreApplication::exec() != 0)
        return 1;

    frameCost();
    if (!tabSwitches(application, window)) {
        std::fputs("the detail screen did not open\n", stderr);
        return 1;
    }
    return 0;
}
