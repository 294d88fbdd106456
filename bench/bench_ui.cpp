// What the home screen's star field costs per frame at the window's size in the software renderer, and how
// long the program takes from main() (and from the process's start) to its first drawn frame on the demo bus;
// then, on the detail screen, how soon the DPI, performance and others tabs show after their click and what a
// frame of the DPI slider's drag costs, how soon the key settings panel and its tabs show, how long
// activating a profile takes, and what the macro editor costs on a macro that fills the mouse's macro memory:
// the click on its edit icon to the dialog's first frame, a frame while recording into it, and a save with
// its upload.
#include "app/application.h"
#include "app/demo/democontrols.h"
#include "app/mainwindow.h"
#include "memoryruntimefolder.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"
#include "session/rules/macrodraft.h"
#include "session/rules/macrorecorder.h"
#include "sim/simulatedhidaccess.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/detail/keys/keysettingsviewmodel.h"
#include "ui/detail/profiles/profilepanelviewmodel.h"
#include "ui/macro/macroeditorviewmodel.h"
#include "ui/shell/router.h"
#include "ui/starfield/starfieldpainter.h"
#include "ui/starfield/starfieldsimulation.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

constexpr int Warmup = 30;
constexpr int Frames = 600;
const QSize WindowSize(1550, 810);
// How long a step may wait for what it needs (an item made, an entrance ended, a frame drawn): long enough
// for a loaded machine, where these take many times their usual time. A step that takes longer has failed.
constexpr int PatienceMs = 30000;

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

// One frame as the item makes it: the simulation's step drawn onto the canvas, then the copy of that canvas
// (shared with the scene graph's texture) that the software renderer makes into the window. Two fields: one
// the pointer stirs from the start, timed over its first ten seconds; one left alone, timed once its stars
// have all but come to rest and twinkle (after six seconds, as the window benchmark times it).
void frameCost(bool stirred) {
    StarfieldSimulation simulation([] { return QRandomGenerator::global()->generateDouble(); }, 0);
    simulation.resize(WindowSize.width(), WindowSize.height());
    // The pointer in the middle of the field pulls its neighbours, as it would under a user's hand.
    if (stirred)
        simulation.movePointer(WindowSize.width() / 2.0, WindowSize.height() / 2.0, 0);
    const int warmup = stirred ? Warmup : 360;
    StarfieldPainter painter;
    painter.resize(WindowSize, 1.0);
    QImage window(WindowSize, QImage::Format_ARGB32_Premultiplied);

    std::vector<double> draw;
    std::vector<double> whole;
    double now = 0;
    for (int i = 0; i < warmup + Frames; ++i) {
        now += 16.7;
        QElapsedTimer timer;
        timer.start();
        painter.drawFrame(simulation, now);
        const double drawn = double(timer.nsecsElapsed()) / 1e6;
        QPainter blit(&window);
        blit.setCompositionMode(QPainter::CompositionMode_Source);
        blit.drawImage(QRectF(QPointF(0, 0), QSizeF(WindowSize)), painter.canvas());
        blit.end();
        const double total = double(timer.nsecsElapsed()) / 1e6;
        if (i >= warmup) {
            draw.push_back(drawn);
            whole.push_back(total);
        }
    }
    const char* field = stirred ? "starfield frame" : "starfield frame at rest";
    std::printf("%s (draw): %.2f ms\n", field, median(draw));
    std::printf("%s (draw + copy to window): %.2f ms\n", field, median(whole));
    std::printf("%s (draw + copy to window), 95th percentile: %.2f ms\n", field, percentile95(whole));
}

// Runs the event loop until done() holds or the time is up. QTest::qWaitFor would sleep 10 ms between its
// looks, which would be part of every figure measured through it.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = PatienceMs) {
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&expired] { expired = true; });
    guard.start(timeoutMs);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// Waits for the window's next frame; its time from the frame's start to its swap, or -1 when none came.
double nextFrame(QQuickWindow* window, int timeoutMs = PatienceMs) {
    QElapsedTimer frame;
    double ms = -1;
    const QMetaObject::Connection begin =
        QObject::connect(window, &QQuickWindow::beforeFrameBegin, window, [&frame] { frame.start(); });
    const QMetaObject::Connection swap = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (frame.isValid())
            ms = double(frame.nsecsElapsed()) / 1e6;
    });
    if (!waitUntil([&ms] { return ms >= 0; }, timeoutMs))
        ms = -1;
    QObject::disconnect(begin);
    QObject::disconnect(swap);
    return ms;
}

// Walks the item tree, as a repeater's delegates have no object parent to be found by.
QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

// The item of that name that is shown, not one inside a hidden tab, panel or dialog.
QQuickItem* findShown(QQuickWindow* window, const QString& name) {
    QList<QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Asks for a frame and waits until it is drawn: what the last step changed is on the screen.
bool drawn(QQuickWindow* window) {
    window->update();
    return nextFrame(window) >= 0;
}

// Where an item is drawn and how: its place and size in the window and its opacity with that of everything
// around it, which is what an entrance animates (a slide, a scale, a fade).
struct Pose {
    QRectF place;
    double opacity = 1;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const QQuickItem* item) {
    Pose pose{item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))};
    for (; item; item = item->parentItem())
        pose.opacity *= item->opacity();
    return pose;
}

// Waits until the named item is shown and at rest: drawn with the same pose for several frames and over
// several steps of an animation, so that an entrance not begun yet, or between two of its steps, is not taken
// for one that has ended. A window at rest draws nothing, so frames are asked for while it waits. The item,
// or null when it never came to rest.
QQuickItem* waitUntilAtRest(QQuickWindow* window, const QString& name) {
    constexpr int StillFrames = 3;
    constexpr qint64 StillMs = 50; // three steps of an animation at 60 Hz
    QPointer<QQuickItem> item;
    std::optional<Pose> pose;
    int stillFrames = 0;
    QElapsedTimer still;
    const auto look = [&] {
        QQuickItem* now = findShown(window, name);
        const std::optional<Pose> seen = now ? std::optional<Pose>(poseOf(now)) : std::nullopt;
        if (now == item && seen == pose) {
            ++stillFrames;
            return;
        }
        item = now;
        pose = seen;
        stillFrames = 0;
        still.start();
    };
    const QMetaObject::Connection frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        look();
        window->update();
    });
    look();
    window->update();
    const bool resting =
        waitUntil([&] { return item && stillFrames >= StillFrames && still.elapsed() >= StillMs; });
    QObject::disconnect(frames);
    // The frame last asked for is drawn before the step goes on, so that it does not stand in for the frame
    // the step measures.
    return resting && nextFrame(window) >= 0 ? item.data() : nullptr;
}

// Clicks the named item once it is at rest; false when it never came to rest.
bool clickAtRest(QQuickWindow* window, const QString& name) {
    QQuickItem* item = waitUntilAtRest(window, name);
    if (item)
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
    return item != nullptr;
}

// The time from a click on the item to the first frame after it; -1 when no frame came.
double clickToNextFrame(QQuickWindow* window, QQuickItem* item) {
    QElapsedTimer sinceClick;
    sinceClick.start();
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
    return nextFrame(window) < 0 ? -1 : double(sinceClick.nsecsElapsed()) / 1e6;
}

DetailViewModel* detailOf(QQuickWindow* window) {
    const QQuickItem* page = findItem(window, QStringLiteral("detailPage"));
    return page ? qobject_cast<DetailViewModel*>(page->property("model").value<QObject*>()) : nullptr;
}

void setLatency(SimulatedHidAccess& bus, std::chrono::milliseconds latency) {
    for (SimulatedHidDevice* device : bus.pluggedDevices())
        device->setLatency(latency);
}

void printBeyondLatency(const char* figure, double ms, double exchangesMs) {
    std::printf("%s, nothing drawn: beyond the exchanges' latency (goal within 5 %%): %.0f %%\n", figure,
                (ms - exchangesMs) / exchangesMs * 100);
}

// The time from a click on the tab to the first frame after it, from the first tab each time.
bool printClickToFirstFrame(QQuickWindow* window, const char* tab, const char* figure) {
    QQuickItem* first = waitUntilAtRest(window, QStringLiteral("tab_mousekey"));
    QQuickItem* chosen = waitUntilAtRest(window, QStringLiteral("tab_") + QString::fromLatin1(tab));
    if (!first || !chosen)
        return false;
    std::vector<double> shown;
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(first));
        // The first tab's panel on the screen, so that the click timed starts from it.
        if (!waitUntil([window] { return findShown(window, QStringLiteral("panel_mousekey")); }) ||
            !drawn(window))
            return false;
        const double ms = clickToNextFrame(window, chosen);
        if (ms < 0)
            return false;
        shown.push_back(ms);
    }
    std::printf("%s: click to first frame (goal < 30 ms): %.1f ms\n", figure, median(shown));
    return true;
}

// The detail screen of the cabled mouse: the time from a click on the DPI tab to the first frame after it,
// and the frame of every step of a drag along the DPI slider.
bool dpiTabCosts(Application& application, QQuickWindow* window) {
    application.router()->navigate(QStringLiteral("/detail?productName=KRV512QX"));
    if (!printClickToFirstFrame(window, "mousedpi", "dpi tab"))
        return false;
    QQuickItem* slider = waitUntilAtRest(window, QStringLiteral("dpiSlider"));
    if (!slider)
        return false;
    const auto at = [slider](double part) {
        return slider->mapToScene(QPointF(slider->width() * part, slider->height() / 2)).toPoint();
    };
    // A step that leaves the handle where it was draws nothing; a second tells it apart.
    constexpr int StepFrameMs = 1000;
    std::vector<double> drag;
    QTest::mousePress(window, Qt::LeftButton, {}, at(0.1));
    nextFrame(window, StepFrameMs);
    for (int step = 0; step < 200; ++step) {
        QElapsedTimer sinceMove;
        sinceMove.start();
        QTest::mouseMove(window, at(0.1 + 0.8 * (step % 100) / 100.0));
        const double eventMs = double(sinceMove.nsecsElapsed()) / 1e6;
        const double frameMs = nextFrame(window, StepFrameMs);
        if (frameMs >= 0)
            drag.push_back(eventMs + frameMs);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(0.5));
    if (drag.empty())
        return false;
    std::printf("dpi slider drag frame (goal < 4 ms, software renderer): %.2f ms\n", median(drag));
    std::printf("dpi slider drag frame (goal < 4 ms, software renderer), 95th percentile: %.2f ms\n",
                percentile95(drag));
    return true;
}

// Activating a profile from its row on the cabled mouse answering after 1 ms: from the click to the end of
// the activation (both writes answered, buttons then configuration, and the profile marked active in the
// settings file), and to the first frame of the list showing it.
bool profileActivationCosts(QQuickWindow* window, SimulatedHidAccess& bus) {
    constexpr std::chrono::milliseconds Latency{1};
    constexpr int Exchanges = 2;
    setLatency(bus, Latency);
    DetailViewModel* detail = detailOf(window);
    ProfilePanelViewModel* panel = detail ? detail->profilePanel() : nullptr;
    if (!panel || !panel->create(QStringLiteral("Bench")).isEmpty())
        return false;
    std::vector<double> answered;
    std::vector<double> redrawn;
    for (int i = 0; i < 20; ++i) {
        // The first time, the new profile's row as soon as it has come into the list.
        QQuickItem* row = waitUntilAtRest(window, QStringLiteral("profileRow_%1").arg(i % 2 == 0 ? 1 : 0));
        if (!row)
            return false;
        QElapsedTimer sinceClick;
        double answeredMs = -1;
        double redrawnMs = -1;
        const QMetaObject::Connection answer =
            QObject::connect(panel, &ProfilePanelViewModel::activatingChanged, panel, [&] {
                if (!panel->activating() && answeredMs < 0)
                    answeredMs = double(sinceClick.nsecsElapsed()) / 1e6;
            });
        const QMetaObject::Connection frame =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
                if (answeredMs >= 0 && redrawnMs < 0)
                    redrawnMs = double(sinceClick.nsecsElapsed()) / 1e6;
            });
        sinceClick.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(row));
        const bool shown = waitUntil([&redrawnMs] { return redrawnMs >= 0; });
        QObject::disconnect(answer);
        QObject::disconnect(frame);
        if (!shown)
            return false;
        answered.push_back(answeredMs);
        redrawn.push_back(redrawnMs);
    }
    // The program's own share: the same activations with nothing drawn, as the software renderer paces its
    // frames on the thread that also takes the mouse's answers.
    window->hide();
    std::vector<double> unseen;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer sinceCall;
        sinceCall.start();
        const RecordRef profile = detail->session()->profile()->refAt(i % 2 == 0 ? 1 : 0);
        panel->activate(profile.id, profile.name);
        if (!waitUntil([panel] { return !panel->activating(); }))
            return false;
        unseen.push_back(double(sinceCall.nsecsElapsed()) / 1e6);
    }
    window->show();
    const double exchanges = double(Exchanges * Latency.count());
    std::printf("profile activation, window shown: click to done (%d exchanges of %lld ms): %.2f ms\n",
                Exchanges, static_cast<long long>(Latency.count()), median(answered));
    std::printf("profile activation, window shown: click to the list redrawn: %.2f ms\n", median(redrawn));
    std::printf("profile activation, nothing drawn: call to done: %.2f ms\n", median(unseen));
    printBeyondLatency("profile activation", median(unseen), exchanges);
    return true;
}

// No button chosen: the key settings panel closed and off the screen.
bool closeKeySettings(QQuickWindow* window, DetailViewModel& detail) {
    detail.tab<KeyMapViewModel>()->deselect();
    return waitUntil([window] { return !findShown(window, QStringLiteral("keySettingsPanel")); }) &&
           drawn(window);
}

// The key tab of the cabled mouse with the whole catalogue: the time from a click on a button label to the
// first frame of the key settings panel beside the picture, and from a click on one of the panel's tabs to
// the first frame showing it.
bool keySettingsCosts(QQuickWindow* window) {
    DetailViewModel* detail = detailOf(window);
    if (!detail || !clickAtRest(window, QStringLiteral("tab_mousekey")))
        return false;
    std::vector<double> opened;
    for (int i = 0; i < 20; ++i) {
        if (!closeKeySettings(window, *detail))
            return false;
        // At rest: the first time the tab's entrance has ended, then the picture is back in its place.
        QQuickItem* label = waitUntilAtRest(window, QStringLiteral("keyLabel_%1").arg(2 + i % 3));
        if (!label)
            return false;
        const double ms = clickToNextFrame(window, label);
        if (ms < 0)
            return false;
        opened.push_back(ms);
    }
    std::vector<double> switched;
    for (int i = 1; i <= 40; ++i) {
        // At rest: the first time the panel's entrance has ended.
        QQuickItem* tab = waitUntilAtRest(window, QStringLiteral("keySettingsTab_%1").arg(i % 4));
        if (!tab)
            return false;
        const double ms = clickToNextFrame(window, tab);
        if (ms < 0)
            return false;
        switched.push_back(ms);
    }
    std::printf("key settings panel: label click to first frame (goal < 50 ms): %.1f ms\n", median(opened));
    std::printf("key settings panel: tab click to first frame (goal < 30 ms): %.1f ms\n", median(switched));
    return true;
}

// A list that fills the mouse's macro memory: all 32 macros of its directory, the first holding every event
// the memory has room for (key presses and releases as recorded, a delay between each two), the others
// none, as the room is shared by the whole list.
QList<MacroRecord> fullMacroMemory() {
    QList<MacroRecord> macros;
    MacroRecord full{QStringLiteral("Bench 1"), 0, {}};
    for (int event = 0; event < MacroMemoryImage::EventCapacity; ++event) {
        if (event > 0)
            full.actions.append({MacroRecorder::newId(), MacroAction::Delay, QString(), QString(), 50});
        const QString key = QStringLiteral("Key") + QChar(u'A' + event / 2 % 26);
        full.actions.append({MacroRecorder::newId(), MacroAction::Key, key,
                             event % 2 ? QStringLiteral("keyup") : QStringLiteral("keydown"), 0});
    }
    macros.append(full);
    for (int i = 2; i <= MacroStore::MaxMacros; ++i)
        macros.append({QStringLiteral("Bench %1").arg(i), 0, {}});
    return macros;
}

// The view model of the macro dialog that is open, made by the key settings panel; null when none is.
MacroEditorViewModel* openEditor(DetailViewModel& detail) {
    const auto editors = detail.tab<KeyMapViewModel>()->settings()->findChildren<MacroEditorViewModel*>();
    return editors.size() == 1 ? editors.first() : nullptr;
}

// Opens the dialog of the full macro from its edit icon; its view model once the dialog has risen into place.
MacroEditorViewModel* openMacroEditor(QQuickWindow* window, DetailViewModel& detail) {
    if (!clickAtRest(window, QStringLiteral("editMacro_0")) ||
        !waitUntilAtRest(window, QStringLiteral("macroExit")))
        return nullptr;
    return openEditor(detail);
}

// Exit, and "Exit directly" when it asks; done once the dialog has gone and its view model with it.
bool leaveMacroEditor(QQuickWindow* window, DetailViewModel& detail) {
    if (!clickAtRest(window, QStringLiteral("macroExit")))
        return false;
    const auto gone = [window] { return !findShown(window, QStringLiteral("macroExit")); };
    if (!waitUntil([&] { return gone() || findShown(window, QStringLiteral("macroDirectExit")); }))
        return false;
    if (!gone() && (!clickAtRest(window, QStringLiteral("macroDirectExit")) || !waitUntil(gone)))
        return false;
    return waitUntil([&detail] { return !openEditor(detail); });
}

// Saves of the edit dialog of the full macro, its type changed before each, on the cabled mouse answering
// each exchange after 1 ms: from the click on Save to the save's end (the list stored, the whole macro
// memory uploaded), and to the first frame after it; then the same saves with nothing drawn.
bool macroSaveCosts(QQuickWindow* window, SimulatedHidAccess& bus, DetailViewModel& detail) {
    constexpr std::chrono::milliseconds Latency{1};
    constexpr int Saves = 10;
    setLatency(bus, Latency);
    // Every reply the devices send while a save runs is one of its exchanges.
    int exchanges = 0;
    std::vector<QMetaObject::Connection> replies;
    for (SimulatedHidDevice* device : bus.pluggedDevices())
        replies.push_back(QObject::connect(device, &HidDevice::inputReport, device,
                                           [&exchanges](const HidInputReport&) { ++exchanges; }));
    const auto otherType = [](int i) { return i % 2 == 0 ? 3 : 2; };

    MacroEditorViewModel* editor = openMacroEditor(window, detail);
    QQuickItem* save = waitUntilAtRest(window, QStringLiteral("macroSave"));
    if (!editor || !save)
        return false;
    std::vector<double> done;
    std::vector<double> redrawn;
    std::vector<int> exchanged;
    for (int i = 0; i < Saves; ++i) {
        const int type = otherType(i);
        if (!clickAtRest(window, QStringLiteral("macroTypeButton_%1").arg(type)) ||
            !waitUntil([editor, type] { return editor->type() == type; }) || !drawn(window))
            return false;
        QElapsedTimer sinceClick;
        double doneMs = -1;
        double redrawnMs = -1;
        bool taken = false;
        const QMetaObject::Connection finish =
            QObject::connect(editor, &MacroEditorViewModel::saveFinished, editor, [&](bool ok) {
                taken = ok;
                doneMs = double(sinceClick.nsecsElapsed()) / 1e6;
            });
        const QMetaObject::Connection frame =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
                if (doneMs >= 0 && redrawnMs < 0)
                    redrawnMs = double(sinceClick.nsecsElapsed()) / 1e6;
            });
        exchanges = 0;
        sinceClick.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(save));
        const bool shown = waitUntil([&redrawnMs] { return redrawnMs >= 0; });
        QObject::disconnect(finish);
        QObject::disconnect(frame);
        if (!shown || !taken)
            return false;
        done.push_back(doneMs);
        redrawn.push_back(redrawnMs);
        exchanged.push_back(exchanges);
    }
    if (!leaveMacroEditor(window, detail))
        return false;

    // The program's own share, as with a profile's activation: the same saves with nothing drawn.
    window->hide();
    std::vector<double> unseen;
    std::vector<double> unseenStored;
    {
        MacroStore* store = detail.session()->macro();
        MacroEditorViewModel hidden(*detail.session(), nullptr,
                                    MacroDraft::editing(store->macroList().first()));
        QElapsedTimer sinceCall;
        double storedMs = -1;
        bool finished = false;
        bool taken = false;
        // The list is in the settings file before the upload's first exchange leaves.
        QObject::connect(store, &MacroStore::macroListChanged, &hidden, [&] {
            if (storedMs < 0)
                storedMs = double(sinceCall.nsecsElapsed()) / 1e6;
        });
        QObject::connect(&hidden, &MacroEditorViewModel::saveFinished, &hidden, [&](bool ok) {
            finished = true;
            taken = ok;
        });
        for (int i = 0; i < Saves; ++i) {
            hidden.chooseType(otherType(i));
            storedMs = -1;
            finished = false;
            exchanges = 0;
            sinceCall.start();
            hidden.save();
            if (!waitUntil([&finished] { return finished; }) || !taken || storedMs < 0)
                return false;
            unseen.push_back(double(sinceCall.nsecsElapsed()) / 1e6);
            unseenStored.push_back(storedMs);
            exchanged.push_back(exchanges);
        }
    }
    window->show();
    for (const QMetaObject::Connection& reply : replies)
        QObject::disconnect(reply);
    // Every save sends the same list of the same size, so each takes the same exchanges.
    if (std::adjacent_find(exchanged.begin(), exchanged.end(), std::not_equal_to<>()) != exchanged.end())
        return false;
    const double exchangesMs = double(exchanged.front() * Latency.count());
    std::printf("macro save and upload, window shown: click to done (%d exchanges of %lld ms): %.1f ms\n",
                exchanged.front(), static_cast<long long>(Latency.count()), median(done));
    std::printf("macro save and upload, window shown: click to the first frame after: %.1f ms\n",
                median(redrawn));
    std::printf("macro save and upload, nothing drawn: call to the list stored: %.1f ms\n",
                median(unseenStored));
    std::printf("macro save and upload, nothing drawn: call to done: %.1f ms\n", median(unseen));
    printBeyondLatency("macro save and upload", median(unseen), exchangesMs);
    return true;
}

// The macro editor on the cabled mouse's macro tab, the memory filled by one macro: the time from a click on
// the macro's edit icon to the first frame of its dialog, what a frame costs while a recording adds to that
// macro (the key's handling plus its frame), then its saves.
bool macroEditorCosts(QQuickWindow* window, SimulatedHidAccess& bus) {
    DetailViewModel* detail = detailOf(window);
    const QList<MacroRecord> macros = fullMacroMemory();
    if (!detail || !std::holds_alternative<QByteArray>(MacroMemoryImage::build(macros)))
        return false;
    if (QCoro::waitFor(detail->session()->macroSync().saveMacros(
            [macros](const QList<MacroRecord>&) { return macros; })))
        return false;

    if (!clickAtRest(window, QStringLiteral("tab_mousekey")) || !closeKeySettings(window, *detail) ||
        !clickAtRest(window, QStringLiteral("keyLabel_2")) ||
        !clickAtRest(window, QStringLiteral("keySettingsTab_3")))
        return false;

    std::vector<double> made;
    std::vector<double> opened;
    for (int i = 0; i < 10; ++i) {
        QQuickItem* edit = waitUntilAtRest(window, QStringLiteral("editMacro_0"));
        if (!edit)
            return false;
        QElapsedTimer sinceClick;
        sinceClick.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(edit));
        const double madeMs = double(sinceClick.nsecsElapsed()) / 1e6;
        if (nextFrame(window) < 0)
            return false;
        opened.push_back(double(sinceClick.nsecsElapsed()) / 1e6);
        // Looked for only now: a walk through the items would be part of the figure. The grid makes those in
        // sight, from the first.
        if (!findItem(window, QStringLiteral("macroAction_0")))
            return false;
        made.push_back(madeMs);
        if (!leaveMacroEditor(window, *detail))
            return false;
    }
    std::printf("macro editor: edit click handled (a macro of %lld items, those in sight made): %.1f ms\n",
                static_cast<long long>(macros.first().actions.size()), median(made));
    std::printf("macro editor: edit click to first frame of a %d-event macro (goal < 100 ms): %.1f ms\n",
                MacroMemoryImage::EventCapacity, median(opened));

    // Each press or release adds two items (the delay before it and the key), so a few dozen keep the macro
    // near its size.
    constexpr int KeyEvents = 40;
    MacroEditorViewModel* editor = openMacroEditor(window, *detail);
    QQuickItem* record = editor ? waitUntilAtRest(window, QStringLiteral("macroRecord")) : nullptr;
    if (!record)
        return false;
    // The click shows the end of the list, where the recording lands: every item in sight made anew, then
    // those it left deleted at the loop's next turn. A user's first key comes long after.
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    if (clickToNextFrame(window, record) < 0)
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double recordMs = double(sinceRecord.nsecsElapsed()) / 1e6;
    if (nextFrame(window) < 0)
        return false;
    std::vector<double> recorded;
    for (int i = 0; i < KeyEvents; ++i) {
        QKeyEvent key(i % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 30 + 8,
                      0, 0, QString(), false);
        QElapsedTimer sinceKey;
        sinceKey.start();
        QCoreApplication::sendEvent(window, &key);
        // The items a key replaces go at the event loop's next turn, before its frame: part of its cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double keyMs = double(sinceKey.nsecsElapsed()) / 1e6;
        const double frameMs = nextFrame(window);
        if (frameMs < 0)
            return false;
        recorded.push_back(keyMs + frameMs);
    }
    const QString last =
        QStringLiteral("macroAction_%1").arg(macros.first().actions.size() - 1 + 2 * KeyEvents);
    if (!clickAtRest(window, QStringLiteral("macroRecord")) ||
        !waitUntil([&] { return !editor->recording() && findShown(window, last); }) ||
        !leaveMacroEditor(window, *detail))
        return false;
    std::printf(
        "macro editor: record click to the end of the list shown, the items it left deleted: %.1f ms\n",
        recordMs);
    std::printf("macro editor: a frame while recording into the %d-event macro (goal < 4 ms, software "
                "renderer): %.2f ms\n",
                MacroMemoryImage::EventCapacity, median(recorded));
    std::printf("macro editor: a frame while recording into the %d-event macro (goal < 4 ms, software "
                "renderer), 95th percentile: %.2f ms\n",
                MacroMemoryImage::EventCapacity, percentile95(recorded));

    return macroSaveCosts(window, bus, *detail);
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    qputenv("QT_QUICK_BACKEND", "software");
    const MemoryRuntimeFolder runtime;
    // Profiles of its own, so that a run neither finds nor leaves any in the demo's folder.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*.debug=false\nkrv.*.info=false"));

    Application::Options options;
    options.identity = ApplicationIdentity::demo();
    options.identity.instanceKey += QStringLiteral(".bench");
    options.trayAvailable = false;
    // The designed window, whatever the screen the benchmark runs on offers.
    options.availableArea = WindowSize;
    SimulatedHidAccess* bus = nullptr;
    options.hidAccess = [&bus](SettingsStore&) -> std::unique_ptr<HidAccess> {
        auto made = DemoControls::makeBus();
        bus = made.get();
        return made;
    };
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

    frameCost(true);
    frameCost(false);
    if (!dpiTabCosts(application, window)) {
        std::fputs("the DPI tab did not show\n", stderr);
        return 1;
    }
    if (!printClickToFirstFrame(window, "mouseconfig", "performance tab") ||
        !printClickToFirstFrame(window, "mousesetting", "others tab")) {
        std::fputs("the performance or others tab did not show\n", stderr);
        return 1;
    }
    if (!keySettingsCosts(window)) {
        std::fputs("the key settings panel did not show\n", stderr);
        return 1;
    }
    if (!bus || !profileActivationCosts(window, *bus)) {
        std::fputs("the profile panel did not activate a profile\n", stderr);
        return 1;
    }
    if (!macroEditorCosts(window, *bus)) {
        std::fputs("the macro editor did not open, record or save\n", stderr);
        return 1;
    }
    return 0;
}
