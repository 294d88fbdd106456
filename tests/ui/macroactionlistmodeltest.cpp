/*
 * Feeds a list model one macro's actions and then a second version of them, and checks which row
 * signal the second call sends. The data function builds each edited list with the editor's own
 * edit functions and names the signal and rows expected. The test function fills a fresh model,
 * attaches its spies, sets the edited list and compares. The same starting list must serve both
 * functions, since the expected row numbers are counted from it.
 */
#include "ui/macro/macroactionlistmodel.h"

#include "macrofill.h"
#include "session/rules/macroactionedit.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// The macro editor's items follow each edit with the least the view must rebuild: a long macro stays quick to
// record into and edit, and an item being worked on keeps its delegate (and the keyboard focus).
class MacroActionListModelTest : public QObject {
    Q_OBJECT

private slots:
    void editsTouchOnlyTheirRows_data();
    void editsTouchOnlyTheirRows();

private:
    const QList<MacroAction> m_before = pressesOfA(6); // 11 rows
};

// A signal name that matches no spy, such as the empty one of "the same", means that silence is
// expected. The -1 rows are placeholders that are not compared.
void MacroActionListModelTest::editsTouchOnlyTheirRows_data() {
    QTest::addColumn<QList<MacroAction>>("after");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    const QList<MacroAction> before = m_before;
    // mid(3) leaves the last two of the five rows, a delay and an event, so the 11 rows numbered 0
    // to 10 gain rows 11 and 12.
    QTest::newRow("an event recorded") << before + pressesOfA(3).mid(3) << "inserted" << 11 << 12;
    QTest::newRow("a delay inserted") << MacroActionEdit::insert(before, 4, MacroActionEdit::Side::Before,
                                                                 MacroActionEdit::NewAction::Delay)
                                      << "inserted" << 4 << 4;
    QTest::newRow("an item removed") << MacroActionEdit::remove(before, 3) << "removed" << 3 << 3;
    // Moving row 2 to 6 shifts the rows between them too, so one change covers 2 to 6 and no row
    // is inserted or removed.
    QTest::newRow("an item moved") << MacroActionEdit::move(before, 2, 6) << "changed" << 2 << 6;
    QTest::newRow("an edge switched") << MacroActionEdit::toggleEdge(before, 10) << "changed" << 10 << 10;
    QTest::newRow("emptied") << QList<MacroAction>{} << "removed" << 0 << 10;
    QTest::newRow("another list") << pressesOfA(3) << "reset" << -1 << -1;
    QTest::newRow("the same") << before << "" << -1 << -1;
}

void MacroActionListModelTest::editsTouchOnlyTheirRows() {
    QFETCH(QList<MacroAction>, after);
    QFETCH(QString, signal);
    QFETCH(int, first);
    QFETCH(int, last);

    MacroActionListModel model;
    model.setActions(m_before);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies come after the first fill, so its signals are not counted.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setActions(after);

    QCOMPARE(model.actions(), after);
    const QList<std::pair<QString, QSignalSpy*>> spies{
        {u"inserted"_s, &inserted}, {u"removed"_s, &removed}, {u"changed"_s, &changed}, {u"reset"_s, &reset}};
    for (const auto& [name, spy] : spies)
        QCOMPARE(spy->size(), name == signal ? 1 : 0);
    if (signal == u"inserted" || signal == u"removed") {
        QSignalSpy& spy = signal == u"inserted" ? inserted : removed;
        // rowsInserted and rowsRemoved carry the parent first, so the row numbers are arguments 1
        // and 2; dataChanged carries two indexes at 0 and 1.
        QCOMPARE(spy.first().at(1).toInt(), first);
        QCOMPARE(spy.first().at(2).toInt(), last);
    } else if (signal == u"changed") {
        QCOMPARE(changed.first().at(0).toModelIndex().row(), first);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), last);
    }
}

QTEST_GUILESS_MAIN(MacroActionListModelTest)
#include "macroactionlistmodeltest.moc"
