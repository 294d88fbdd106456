/*
 * Checks the two steps that turn FIELD=VALUE texts into a changed mouse record, with no device
 * involved. FieldAssignment::parse yields either an error text or an assignment, and
 * ConfigEditor::apply takes the parsed assignments and yields either a new MouseConfig or a
 * CommandFailure. Two of the tests are table-driven: a _data slot fills rows and the slot of the
 * same name runs once for each of them. The editor gets its levels, DPI range and connection from
 * contextFor, so a row chooses only the connection and the number of shown levels.
 */
#include "cli/configeditor.h"

#include "protocol/deviceinfo.h"

#include <QJsonObject>
#include <QTest>

using Qt::StringLiterals::operator""_s;

namespace {

// The supported model's six levels and range.
ConfigEditor::Context contextFor(ConnectionKind connection) {
    // The index is the list's size before the append, so 800 gets 0 and 12000 gets 5.
    QList<DpiLevel> levels;
    for (const int value : {800, 1200, 1600, 3200, 6400, 12000})
        levels.append(DpiLevel{u"dpi"_s, int(levels.size()), value, u"#ff0000"_s, u"#ff00001a"_s});
    return {levels, DpiRange{200, 12000, 6, 1, {}}, connection};
}

} // namespace

class ConfigEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name, so a slot and its _data slot must be renamed
    // together.
    void readsAssignments_data();
    void readsAssignments();
    void editsThroughTheTabsRules_data();
    void editsThroughTheTabsRules();
    void takesEveryFieldItLists();
};

// A row has one of three outcomes: an error (empty field), a field with a number, or a field whose
// number does not fit (invalid QVariant).
void ConfigEditorTest::readsAssignments_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");  // empty: an error is expected
    QTest::addColumn<QVariant>("value"); // invalid when the number is beyond every field

    QTest::newRow("plain") << u"dpi3_value=5000"_s << u"dpi3_value"_s << QVariant(5000);
    QTest::newRow("spaces around") << u" sleep_light = 0 "_s << u"sleep_light"_s << QVariant(0);
    QTest::newRow("negative") << u"scroll_flag=-1"_s << u"scroll_flag"_s << QVariant(-1);
    // In rows with an empty field the third column is only a filler, as the test returns before it
    // compares values.
    QTest::newRow("no equals") << u"sleep_light"_s << QString() << QVariant(0);
    QTest::newRow("no field") << u"=4"_s << QString() << QVariant(0);
    QTest::newRow("not a number") << u"sleep_light=ten"_s << QString() << QVariant(0);
    QTest::newRow("fraction") << u"dpi1_value=800.5"_s << QString() << QVariant(0);
    QTest::newRow("plus sign") << u"sleep_light=+5"_s << u"sleep_light"_s << QVariant(5);
    // 99999999999 is above 2147483647, the largest 32-bit int. Parsing still succeeds but leaves
    // the value empty, so that the editor can refuse it later with the range of the field.
    QTest::newRow("beyond any field") << u"dpi1_value=99999999999"_s << u"dpi1_value"_s << QVariant();
}

void ConfigEditorTest::readsAssignments() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QVariant, value);

    const auto parsed = FieldAssignment::parse(text);
    if (field.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(parsed));
        return;
    }
    // QVERIFY returns from the test when the pointer is null, so the comparisons below never
    // dereference it.
    const auto* assignment = std::get_if<FieldAssignment>(&parsed);
    QVERIFY(assignment);
    QCOMPARE(assignment->field, field);
    // A missing value and a real 0 both compare as 0 in the next line; only this check tells them
    // apart.
    QCOMPARE(assignment->value.has_value(), value.isValid());
    QCOMPARE(assignment->value.value_or(0), value.toInt());
}

// Rows list just the fields that must differ. In the first row level 3 goes from 2400 to 4000,
// giving 800, 1600, 4000, 3200, 5000, 12000; sorting swaps the middle pair, so dpi3 is 3200, dpi4
// is 4000 and the level in use follows the value to index 3.
void ConfigEditorTest::editsThroughTheTabsRules_data() {
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<bool>("cable");
    QTest::addColumn<int>("dpiCount");
    QTest::addColumn<QJsonObject>("changed"); // fields that differ from the record edited
    QTest::addColumn<QString>("refusal");     // part of the message, empty when none

    // The record edited holds 800, 1600, 2400, 3200, 5000, 12000 with level 3 (index 2) in use.
    QTest::newRow("a level's value: sorted, and the level moves into use")
        << QStringList{u"dpi3_value=4000"_s} << false << 6
        << QJsonObject{{u"dpi3_value"_s, 3200}, {u"dpi4_value"_s, 4000}, {u"dpi_index"_s, 3}} << QString();
    // 50 becomes 200 before sorting, so it passes 800 and lands on level 1, with index 0 in use.
    QTest::newRow("below the model's range: clamped")
        << QStringList{u"dpi2_value=50"_s} << false << 6
        << QJsonObject{{u"dpi1_value"_s, 200}, {u"dpi2_value"_s, 800}, {u"dpi_index"_s, 0}} << QString();
    // 99999 becomes 12000 and the other values move down one place. Level 6 held 12000 already, so
    // it is not listed as changed. Of the two equal levels the first, index 4, is the one in use.
    QTest::newRow("above the model's range: clamped")
        << QStringList{u"dpi1_value=99999"_s} << false << 6
        << QJsonObject{{u"dpi1_value"_s, 1600}, {u"dpi2_value"_s, 2400},  {u"dpi3_value"_s, 3200},
                       {u"dpi4_value"_s, 5000}, {u"dpi5_value"_s, 12000}, {u"dpi_index"_s, 4}}
        << QString();
    // Messages count levels from 1, while dpi_index counts from 0: with four shown, level 5 is
    // refused here and index 4 in the row after next.
    QTest::newRow("a hidden level") << QStringList{u"dpi5_value=900"_s} << false << 4 << QJsonObject()
                                    << u"level 5 is not shown; the mouse shows levels 1 to 4"_s;
    QTest::newRow("level in use") << QStringList{u"dpi_index=0"_s} << true << 6
                                  << QJsonObject{{u"dpi_index"_s, 0}} << QString();
    QTest::newRow("level in use beyond the shown ones")
        << QStringList{u"dpi_index=4"_s} << false << 4 << QJsonObject() << u"must be 0 to 3"_s;
    QTest::newRow("polling rate through the receiver")
        << QStringList{u"report_rate=1"_s} << false << 6 << QJsonObject{{u"report_rate"_s, 1}} << QString();
    // The same assignment as in the row before; only the connection makes it a refusal.
    QTest::newRow("polling rate on the cable")
        << QStringList{u"report_rate=1"_s} << true << 6 << QJsonObject() << u"1000 Hz"_s;
    QTest::newRow("polling rate out of range")
        << QStringList{u"report_rate=4"_s} << false << 6 << QJsonObject() << u"allowed: 0 to 3"_s;
    QTest::newRow("never sleep") << QStringList{u"sleep_light=0"_s} << true << 6
                                 << QJsonObject{{u"sleep_light"_s, 0}} << QString();
    QTest::newRow("sleep out of range") << QStringList{u"sleep_light=101"_s} << true << 6 << QJsonObject()
                                        << u"sleep_light=101: out of range"_s;
    QTest::newRow("switches") << QStringList{u"scroll_flag=1"_s, u"wakeup_flag=0"_s, u"move_light_flag=1"_s}
                              << true << 6
                              << QJsonObject{{u"scroll_flag"_s, 1},
                                             {u"wakeup_flag"_s, 0},
                                             {u"move_light_flag"_s, 1}}
                              << QString();
    QTest::newRow("a switch out of range")
        << QStringList{u"move_light_flag=2"_s} << true << 6 << QJsonObject() << u"allowed: 0 or 1"_s;
    // The first assignment is valid, yet the result is a failure and no half-changed record.
    QTest::newRow("a field no screen edits") << QStringList{u"sleep_light=5"_s, u"lod_value=2"_s} << true << 6
                                             << QJsonObject() << u"lod_value cannot be set"_s;
    QTest::newRow("unknown field") << QStringList{u"colour=1"_s} << true << 6 << QJsonObject()
                                   << u"unknown field colour"_s;
    // Whole numbers too large for any field are refused with the field's range, not clamped.
    QTest::newRow("a level's value beyond every range")
        << QStringList{u"dpi1_value=99999999999"_s} << true << 6 << QJsonObject()
        << u"dpi1_value=99999999999: out of range; the model's DPI range is 200 to 12000"_s;
    QTest::newRow("a level's value far below every range")
        << QStringList{u"dpi2_value=-99999999999999999999999"_s} << true << 6 << QJsonObject()
        << u"dpi2_value=-99999999999999999999999: out of range; the model's DPI range is 200 to 12000"_s;
    // 4294967296 is 2 to the power 32. Cut to 32 bits it would be 0, a valid sleep_light, so this
    // row catches a silent wrap.
    QTest::newRow("sleep beyond every range")
        << QStringList{u"sleep_light=4294967296"_s} << true << 6 << QJsonObject()
        << u"sleep_light=4294967296: out of range, allowed: 0 to 100"_s;
    QTest::newRow("level in use beyond every range")
        << QStringList{u"dpi_index=99999999999"_s} << true << 6 << QJsonObject()
        << u"dpi_index=99999999999: the level in use must be 0 to 5"_s;
}

void ConfigEditorTest::editsThroughTheTabsRules() {
    QFETCH(QStringList, assignments);
    QFETCH(bool, cable);
    QFETCH(int, dpiCount);
    QFETCH(QJsonObject, changed);
    QFETCH(QString, refusal);

    MouseConfig record;
    // Both members take the same number, so 4 leaves levels 5 and 6 hidden.
    record.dpi_count = record.dpi_flag = dpiCount;
    QList<FieldAssignment> parsed;
    // std::get throws when a text does not parse, so the rows may hold only texts that parse. An
    // unknown name such as colour=1 does: names are judged by the editor.
    for (const QString& text : assignments)
        parsed.append(std::get<FieldAssignment>(FieldAssignment::parse(text)));
    const ConfigEditor editor(contextFor(cable ? ConnectionKind::Cable : ConnectionKind::Receiver));

    const auto edited = editor.apply(record, parsed);
    if (!refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<CommandFailure>(edited));
        const CommandFailure& failure = std::get<CommandFailure>(edited);
        QCOMPARE(failure.code, ExitCode::Refused);
        // Only a part has to match, so a row can give just the words that set its refusal apart.
        QVERIFY2(failure.message.contains(refusal), qPrintable(failure.message));
        return;
    }
    const auto* failure = std::get_if<CommandFailure>(&edited);
    QVERIFY2(!failure, qPrintable(failure ? failure->message : QString()));
    // The whole record is compared, so a field that changes without being listed in the row fails
    // the test.
    QJsonObject expected = record.toJson();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        expected.insert(it.key(), it.value());
    QCOMPARE(std::get<MouseConfig>(edited).toJson(), expected);
}

// Guards against a field that is listed as settable but refused by apply. Zero suits the fields
// tried in the table above: DPI values are clamped up to 200, and the other ranges start at 0. The
// receiver is used because report_rate is refused on the cable.
void ConfigEditorTest::takesEveryFieldItLists() {
    const ConfigEditor editor(contextFor(ConnectionKind::Receiver));
    for (const QString& field : ConfigEditor::settableFields()) {
        const auto edited = editor.apply(MouseConfig(), {FieldAssignment{field, 0, u"0"_s}});
        const auto* failure = std::get_if<CommandFailure>(&edited);
        QVERIFY2(!failure, qPrintable(failure ? failure->message : QString()));
    }
}

// Makes a main with a QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ConfigEditorTest)
#include "configeditortest.moc"
