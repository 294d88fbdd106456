/*
 * Runs the animation manager on plain items that stand in no window, and checks the pose an
 * element starts from, where it ends and when the manager lets go of it. Each test makes its own
 * manager, adds elements and waits on the event loop for the animation; signal spies tell when one
 * element, or the last of them, has left.
 */
#include "ui/controls/animemanager.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// Entrances and leaves on plain items; the content type animates opacity and scale, which every item has.
class AnimeManagerTest : public QObject {
    Q_OBJECT

private slots:
    void entranceStartsFromItsPoseAndEndsInPlace();
    void leaveSpringsBackThenForgetsTheElement();
    void hiddenElementsAreLeftAlone();
    void addingAgainReplacesTheInstance();
    void leaveAllTellsWhenTheLastHasLeft();
};

void AnimeManagerTest::entranceStartsFromItsPoseAndEndsInPlace() {
    AnimeManager manager;
    QQuickItem element;
    manager.add(&element, QStringLiteral("content"));
    // The starting pose is put on within add itself, before the event loop runs.
    QCOMPARE(element.opacity(), 0.0);
    QCOMPARE(element.scale(), 0.5);
    QTRY_COMPARE(element.scale(), 1.0);
    QCOMPARE(element.opacity(), 1.0);
    QCOMPARE(manager.availableElements(), QList<QQuickItem*>{&element});
}

void AnimeManagerTest::leaveSpringsBackThenForgetsTheElement() {
    AnimeManager manager;
    QQuickItem element;
    manager.add(&element, QStringLiteral("content"));
    QTRY_COMPARE(element.scale(), 1.0);
    QSignalSpy left(&manager, &AnimeManager::left);
    manager.leave(&element);
    // The signal marks the end of the leave, not its start, so it cannot have come yet.
    QVERIFY(left.isEmpty());
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(element.scale(), 0.5);
    QCOMPARE(element.opacity(), 0.0);
    QVERIFY(manager.availableElements().isEmpty());
}

void AnimeManagerTest::hiddenElementsAreLeftAlone() {
    AnimeManager manager;
    QQuickItem element;
    element.setVisible(false);
    manager.add(&element, QStringLiteral("content"));
    // The starting pose was never put on, so the scale is still an item's default of 1.
    QCOMPARE(element.scale(), 1.0);
    QVERIFY(manager.availableElements().isEmpty());

    QQuickItem shown;
    manager.add(&shown, QStringLiteral("content"));
    QTRY_COMPARE(shown.scale(), 1.0);
    shown.setVisible(false);
    // A hidden element finishes its leave at once, and drops out of the list.
    QSignalSpy left(&manager, &AnimeManager::left);
    manager.leave(&shown);
    // Compared without waiting, as no animation has to run first.
    QCOMPARE(left.count(), 1);
    QVERIFY(manager.availableElements().isEmpty());
}

void AnimeManagerTest::addingAgainReplacesTheInstance() {
    AnimeManager manager;
    auto element = std::make_unique<QQuickItem>();
    manager.add(element.get(), QStringLiteral("content"));
    manager.add(element.get(), QStringLiteral("content"));
    QCOMPARE(manager.availableElements().size(), 1);
    QTRY_COMPARE(element->scale(), 1.0);
    // An element that goes mid-animation takes its animation with it.
    manager.add(element.get(), QStringLiteral("content"));
    // Back at the starting scale at once: adding a settled element begins its entrance anew.
    QCOMPARE(element->scale(), 0.5);
    // Above 0.5 the animation is under way, so the element is destroyed in the middle of it.
    QTRY_VERIFY(element->scale() > 0.5);
    element.reset();
    QTRY_VERIFY(manager.availableElements().isEmpty());
}

void AnimeManagerTest::leaveAllTellsWhenTheLastHasLeft() {
    AnimeManager manager;
    QSignalSpy allLeft(&manager, &AnimeManager::allLeft);
    // Nothing on show: nothing to wait for.
    manager.leaveAll();
    QCOMPARE(allLeft.count(), 1);

    QQuickItem header;
    QQuickItem sidebar;
    manager.add(&header, QStringLiteral("header"));
    manager.add(&sidebar, QStringLiteral("content"));
    QTRY_COMPARE(sidebar.scale(), 1.0);
    QSignalSpy left(&manager, &AnimeManager::left);
    manager.leaveAll();
    // Still the one signal from the empty call above; the second comes when both elements have
    // left.
    QCOMPARE(allLeft.count(), 1);
    QTRY_COMPARE(allLeft.count(), 2);
    QCOMPARE(left.count(), 2);
    QCOMPARE(sidebar.scale(), 0.5);
    QVERIFY(manager.availableElements().isEmpty());
}

QTEST_MAIN(AnimeManagerTest)
#include "animemanagertest.moc"
