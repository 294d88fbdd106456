// Starts the program headless and saves its window as a PNG, for the pictures under docs/.
// Usage: krv512qx-screenshot OUTPUT.png [LANGUAGE] [ROUTE] [STEP ...]
// A step acts on the window as a user would before the picture is taken, one after another:
//   click:NAME   a click at the centre of the item whose objectName is NAME (a card, a tab, a button
//                that opens a dialog or a pop-over)
//   hover:NAME   the pointer moved to the centre of that item (a label's pop-over)
//   key:KEY      a key press, named as QKeySequence names it (Tab, Shift+Tab, Return, Escape, Down)
//   type:TEXT    the text typed into the focused field, a character at a time
//   wait:MS      a pause, for an animation or a reply of the virtual mouse
//   size:WxH     the window resized, to show how the screens fit a small one
//   macro:NAME   a macro of that name added to the list of the device whose screen is shown
//   events:N     the last macro of that list given N events (A pressed and released in turn, 50 ms apart)
//   scan:CODE    a key pressed and released with that native scan code, as this platform's keyboard sends
//                it (X11 and Wayland: the evdev code + 8), so that a recording macro editor names the key
//   tray         the tray's menu opened; the picture is then of the menu instead of the window
//   blocked-chooser
//                the grant chooser opened on the demo's devices, the receiver closed to this user for a
//                missing udev rule, as on a machine without the rule
//   window:INSTANCE=NAME
//                before the program starts: a window on an X desktop of the tool's own (Xvfb and openbox),
//                of that WM_CLASS instance, with a desktop entry that names it NAME (underscores for spaces)
//                and gives it an icon, so the link dialog has programs to list
// Runs on the tests' rig: an identity and folders of its own, so it never touches a user's settings or
// instance, on the demo's bus (a cabled mouse and a receiver).
#include "app/application.h"
#include "app/trayicon.h"
#include "apprig.h"
#include "hid/diagnosis/udevrule.h"
#include "i18n/languageselection.h"
#include "macrofill.h"
#include "session/device/devicesession.h"
#include "session/foreground/linux/x11foregroundwatcher.h"
#include "session/macrostore.h"
#include "sim/simulatedhidaccess.h"
#include "sim/simulatedhiddevice.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/home/grantchooser.h"
#include "ui/shell/router.h"
#include "ui/shell/screenfactory.h"
#include "ui/shell/shellobjects.h"
#include "virtualdesktop.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Enough for images to load, a reply of the virtual mouse to arrive and an entrance animation to settle.
constexpr int SettleMs = 1500;
constexpr int StepPauseMs = 400;

// The programs of the window steps: an X desktop with their windows, and their desktop entries in a data
// folder of their own, which the program reads the entries from.
class ProgramWindows {
public:
    // An error line when the desktop or a window did not come up.
    QString show(const QStringList& steps) {
        const QString applications = m_data.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications);
        int number = 0;
        for (const QString& step : steps) {
            if (!step.startsWith(u"window:"))
                continue;
            const QString instance = step.mid(7).section(u'=', 0, 0);
            const QString name = step.section(u'=', 1).replace(u'_', u' ');
            if (m_desktop.display().isEmpty() &&
                (!m_desktop.startServer() || !m_desktop.startWindowManager()))
                return QStringLiteral("the X desktop did not start (Xvfb and openbox are needed)");
            const QString icon = m_data.filePath(QStringLiteral("icon-%1.png").arg(++number));
            picture(name, number).save(icon);
            QFile entry(QDir(applications).filePath(QStringLiteral("shot-%1.desktop").arg(number)));
            if (!entry.open(QIODevice::WriteOnly))
                return QStringLiteral("no desktop entry written for %1").arg(instance);
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nIcon=%2\nExec=%3\n"
                                       "StartupWMClass=%3\n")
                            .arg(name, icon, instance)
                            .toUtf8());
            m_desktop.showMessage(instance, name);
            if (!m_desktop.waitForWindow(instance))
                return QStringLiteral("the window %1 did not appear").arg(instance);
        }
        if (number > 0)
            qputenv("XDG_DATA_DIRS", m_data.path().toUtf8());
        return {};
    }

    // None without window steps.
    std::function<std::unique_ptr<ForegroundWatcher>()> watcher() const {
        if (m_desktop.display().isEmpty())
            return {};
        const QByteArray display = m_desktop.display();
        return [display] { return std::make_unique<X11ForegroundWatcher>(display); };
    }

private:
    // A game's icon as a launcher shows one: a coloured square with the name's initial.
    static QImage picture(const QString& name, int number) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((number * 97) % 360, 170, 210));
        painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(34);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, name.left(1).toUpper());
        return image;
    }

    VirtualDesktop m_desktop;
    QTemporaryDir m_data;
};

// Carries out one step; an error line when it cannot, so a picture of the wrong state is never saved.
QString perform(const AppRig& rig, const QString& step) {
    QQuickWindow* window = rig.window();
    const QString what = step.section(u':', 0, 0);
    const QString argument = step.section(u':', 1);
    if (what == u"tray") {
        rig.app().trayIcon()->menu()->popup(QPoint(0, 0));
        return {};
    }
    if (what == u"window")
        return {};
    if (what == u"blocked-chooser") {
        QList<HidDeviceChooser::Candidate> candidates;
        for (SimulatedHidDevice* device : rig.bus().pluggedDevices()) {
            HidDeviceChooser::Candidate candidate{device};
            if (device->info().vendorId == 0xA8A5) {
                candidate.accessible = false;
                candidate.problem =
                    AccessProblem{AccessProblem::Kind::RuleMissing,
                                  UdevRule::installCommand(),
                                  {{QStringLiteral("product"), device->info().productName},
                                   {QStringLiteral("devnode"), QStringLiteral("/dev/hidraw3")},
                                   {QStringLiteral("file"), UdevRule::FileName}}};
            }
            candidates.append(candidate);
        }
        ShellObjects::of(rig.app().engine()).screens->chooser()->choose(candidates);
        return {};
    }
    if (what == u"click" || what == u"hover") {
        QQuickItem* item = AppRig::findItem(window->contentItem(), argument);
        if (!item)
            return QStringLiteral("no visible item named %1").arg(argument);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (what == u"click")
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
        else
            QTest::mouseMove(window, centre);
        return {};
    }
    if (what == u"key") {
        const QKeySequence sequence(argument);
        if (sequence.isEmpty() || sequence.count() != 1)
            return QStringLiteral("not a key: %1").arg(argument);
        const QKeyCombination key = sequence[0];
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        return {};
    }
    if (what == u"type") {
        for (const QChar typed : argument)
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        return {};
    }
    if (what == u"wait") {
        bool ok = false;
        const int ms = argument.toInt(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("not a pause in milliseconds: %1").arg(argument);
        QTest::qWait(ms);
        return {};
    }
    if (what == u"size") {
        const QStringList sides = argument.split(u'x');
        const QSize size = sides.size() == 2 ? QSize(sides.at(0).toInt(), sides.at(1).toInt()) : QSize();
        if (size.isEmpty())
            return QStringLiteral("the window size is WIDTHxHEIGHT, e.g. size:800x500");
        window->resize(size);
        return {};
    }
    if (what == u"macro") {
        DetailViewModel* detail = rig.detail();
        if (!detail || !detail->session()->macro()->createMacro(argument))
            return QStringLiteral("no macro %1 added: no device's screen is shown, or its list is full")
                .arg(argument);
        return {};
    }
    if (what == u"events") {
        DetailViewModel* detail = rig.detail();
        MacroStore* store = detail ? detail->session()->macro() : nullptr;
        bool ok = false;
        const int count = argument.toInt(&ok);
        if (!store || !ok || count < 0 ||
            !store->changeMacroAction(int(store->macroList().size()) - 1, pressesOfA(count)))
            return QStringLiteral("events:N needs a count and a macro added before it");
        return {};
    }
    if (what == u"scan") {
        bool ok = false;
        const quint32 code = argument.toUInt(&ok);
        if (!ok)
            return QStringLiteral("not a scan code: %1").arg(argument);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, code, 0, 0);
            QCoreApplication::sendEvent(window, &event);
        }
        return {};
    }
    return QStringLiteral(
               "unknown step %1; steps are click:NAME, hover:NAME, key:KEY, type:TEXT, wait:MS, "
               "size:WxH, macro:NAME, events:N, scan:CODE, tray, window:INSTANCE=NAME and blocked-chooser")
        .arg(step);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs(
            "usage: krv512qx-screenshot OUTPUT.png [LANGUAGE] [ROUTE] [click:NAME | hover:NAME | key:KEY | "
            "type:TEXT | wait:MS | size:WxH | macro:NAME | events:N | scan:CODE | tray | "
            "window:INSTANCE=NAME ...]\n",
            stderr);
        return 1;
    }
    const QStringList steps = args.mid(4);
    const bool tray = steps.contains(QStringLiteral("tray"));
    ProgramWindows windows;
    if (const QString error = windows.show(steps); !error.isEmpty()) {
        std::fprintf(stderr, "krv512qx-screenshot: %s\n", qPrintable(error));
        return 3;
    }
    const AppRig rig(AppRig::Menu::Without, AppRig::Bus::Demo,
                     tray ? AppRig::Tray::With : AppRig::Tray::Without, windows.watcher());
    if (!rig.started())
        return 1;
    if (args.size() > 2)
        rig.app().languageSelection()->changeLanguage(args.at(2));
    if (args.size() > 3)
        rig.app().router()->navigate(args.at(3));

    QQuickWindow* window = rig.window();
    QTimer::singleShot(SettleMs, window, [&rig, window, steps, tray, output = args.at(1)] {
        for (const QString& step : steps) {
            if (const QString error = perform(rig, step); !error.isEmpty()) {
                std::fprintf(stderr, "krv512qx-screenshot: %s\n", qPrintable(error));
                QCoreApplication::exit(3);
                return;
            }
            QTest::qWait(StepPauseMs);
        }
        QTest::qWait(steps.isEmpty() ? 0 : SettleMs);
        const bool saved =
            tray ? rig.app().trayIcon()->menu()->grab().save(output) : window->grabWindow().save(output);
        QCoreApplication::exit(saved ? 0 : 2);
    });
    return QCoreApplication::exec();
}
