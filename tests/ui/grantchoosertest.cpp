/*
 * Checks the ways a choice in a GrantChooser can end: accepted, cancelled, displaced by a newer
 * request, or cut off when the chooser is destroyed. Each test plugs simulated mice into a bus,
 * starts a choice through a coroutine and looks at the answer without running the event loop, so
 * the answer has to be there as soon as the ending call returns. What the user would see is read
 * from the maps in candidates().
 */
#include "ui/home/grantchooser.h"

#include "hid/diagnosis/udevrule.h"
#include "hid/monotonicclock.h"
#include "sim/simulatedhidaccess.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using Connection = VirtualMouse::Connection;

namespace {

// Starts a choice and keeps its answer once it comes.
struct Choice {
    // The answer's default initializer has run before this body, so the coroutine gets a valid
    // pointer. It runs at once up to its co_await, which is why the chooser is already open when
    // the constructor returns.
    Choice(GrantChooser& chooser, QList<HidDeviceChooser::Candidate> candidates) {
        run(&chooser, std::move(candidates), answer);
    }

    // Static, with all it needs as parameters, so that the coroutine's frame holds its own share
    // of the answer and never refers to the Choice. The chooser may be gone when the wait ends, so
    // nothing after the co_await may touch it.
    static QCoro::Task<void> run(GrantChooser* chooser, QList<HidDeviceChooser::Candidate> candidates,
                                 std::shared_ptr<std::optional<QList<HidDevice*>>> into) {
        QList<HidDevice*> chosen = co_await chooser->choose(std::move(candidates));
        *into = chosen;
    }

    // An empty optional means still waiting; an optional holding an empty list means ended with
    // nothing chosen. The tests therefore check *answer before they look at the list.
    std::shared_ptr<std::optional<QList<HidDevice*>>> answer =
        std::make_shared<std::optional<QList<HidDevice*>>>();
};

} // namespace

class GrantChooserTest : public QObject {
    Q_OBJECT

private slots:
    void acceptsOnlyDevicesTheUserMayOpen();
    void aClosedDeviceTellsWhatOpensItAndCopiesTheCommand();
    void cancelAndASecondRequestEndTheFirst();
    void goingAwayCancelsTheWaitingRequest();
};

void GrantChooserTest::acceptsOnlyDevicesTheUserMayOpen() {
    SimulatedHidAccess bus(MonotonicClock::system());
    SimulatedHidDevice* cable = bus.plug(Connection::Cable);
    SimulatedHidDevice* receiver = bus.plug(Connection::Receiver);
    GrantChooser chooser;
    // The spy has to exist before the choice, which opens the chooser within its constructor.
    QSignalSpy opened(&chooser, &GrantChooser::openChanged);
    const Choice choice(chooser, {{cable, false}, {receiver, true}});
    QVERIFY(chooser.isOpen());
    QCOMPARE(opened.count(), 1);
    const QVariantList candidates = chooser.candidates();
    QCOMPARE(candidates.size(), 2);
    QCOMPARE(candidates.at(0).toMap().value(QStringLiteral("accessible")).toBool(), false);
    QCOMPARE(candidates.at(1).toMap().value(QStringLiteral("vendorId")).toInt(), 0xA8A5);

    // The first row may not be opened; row 7 does not exist.
    chooser.accept({0, 1, 7});
    QVERIFY(*choice.answer);
    QCOMPARE(**choice.answer, QList<HidDevice*>{receiver});
    QVERIFY(!chooser.isOpen());
    QVERIFY(chooser.candidates().isEmpty());
}

void GrantChooserTest::aClosedDeviceTellsWhatOpensItAndCopiesTheCommand() {
    SimulatedHidAccess bus(MonotonicClock::system());
    SimulatedHidDevice* cable = bus.plug(Connection::Cable);
    SimulatedHidDevice* receiver = bus.plug(Connection::Receiver);
    GrantChooser chooser;
    const AccessProblem missing{AccessProblem::Kind::RuleMissing,
                                UdevRule::installCommand(),
                                {{QStringLiteral("file"), UdevRule::FileName}}};
    const Choice choice(chooser, {{cable, false, missing}, {receiver, true}});
    const QVariantMap closed = chooser.candidates().at(0).toMap();
    QCOMPARE(closed.value(QStringLiteral("hintKey")).toString(), QStringLiteral("diagnoseRuleMissing"));
    QCOMPARE(closed.value(QStringLiteral("mendKey")).toString(), QStringLiteral("diagnoseRuleMissingMend"));
    QCOMPARE(closed.value(QStringLiteral("hintValues")).toMap().value(QStringLiteral("file")).toString(),
             UdevRule::FileName);
    QCOMPARE(closed.value(QStringLiteral("command")).toString(), UdevRule::installCommand());
    // A device without a problem has no hint key at all, not an empty one.
    QVERIFY(!chooser.candidates().at(1).toMap().contains(QStringLiteral("hintKey")));

    // A known text first, so that a clipboard left alone can be told from one that was emptied or
    // overwritten.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A row without a command, or none at all, leaves the clipboard as it was.
    chooser.copyCommand(1);
    chooser.copyCommand(5);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    chooser.copyCommand(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), UdevRule::installCommand());
    chooser.cancel();
}

void GrantChooserTest::cancelAndASecondRequestEndTheFirst() {
    SimulatedHidAccess bus(MonotonicClock::system());
    SimulatedHidDevice* cable = bus.plug(Connection::Cable);
    GrantChooser chooser;
    const Choice first(chooser, {{cable, true}});
    const Choice second(chooser, {{cable, true}});
    // The second request ends the first with an empty list, yet the chooser stays open, now for
    // the second.
    QVERIFY(*first.answer);
    QVERIFY((*first.answer)->isEmpty());
    QVERIFY(chooser.isOpen());
    chooser.cancel();
    QVERIFY(*second.answer);
    QVERIFY((*second.answer)->isEmpty());
    // Answers after the end change nothing.
    chooser.accept({0});
    QVERIFY(!chooser.isOpen());
}

void GrantChooserTest::goingAwayCancelsTheWaitingRequest() {
    SimulatedHidAccess bus(MonotonicClock::system());
    SimulatedHidDevice* cable = bus.plug(Connection::Cable);
    // Held by pointer so that the chooser can be destroyed while its request waits and the answer
    // is still in scope.
    auto chooser = std::make_unique<GrantChooser>();
    const Choice choice(*chooser, {{cable, true}});
    chooser.reset();
    QVERIFY(*choice.answer);
    QVERIFY((*choice.answer)->isEmpty());
}

// The clipboard needs a QGuiApplication, so the guiless main would not do.
QTEST_MAIN(GrantChooserTest)
#include "grantchoosertest.moc"
