#include "protocol/orderedjson.h"

#include "protocol/macrorecord.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class OrderedJsonTest : public QObject {
    Q_OBJECT

private slots:
    void writesRecordsInFieldOrder_data();
    void writesRecordsInFieldOrder();
    void unnamedMembersFollowInSortedOrder();
    void nestedLayoutsApplyOnlyWhereNamed();
    void scalarsAreWrittenAsQJsonDocumentWritesThem_data();
    void scalarsAreWrittenAsQJsonDocumentWritesThem();
};

void OrderedJsonTest::writesRecordsInFieldOrder_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<const JsonLayout*>("layout");
    QTest::addColumn<QByteArray>("text");

    const MouseKey backward{3, 3, u"backward"_s, u"107"_s, 32, 8, 0, 0};
    QTest::newRow("button") << QJsonValue(backward.toJson()) << &MouseKey::jsonLayout()
                            << QByteArray(R"({"index":3,"keyValue":3,"keyName":"backward","lang":"107",)"
                                          R"("type":32,"code1":8,"code2":0,"code3":0})");

    QTest::newRow("configuration")
        << QJsonValue(MouseConfig::blankBlockDefaults().toJson()) << &MouseConfig::jsonLayout()
        << QByteArray(R"({"light_mode":0,"report_rate":3,"dpi_index":2,"dpi_flag":6,"dpi_count":6,)"
                      R"("dpi1_value":800,"dpi2_value":1600,"dpi3_value":2400,"dpi4_value":3200,)"
                      R"("dpi5_value":5000,"dpi6_value":12000,"scroll_flag":0,"lod_value":1,)"
                      R"("sensor_flag":53,"key_respond":8,"sleep_light":10,"highspeed_mode":0,)"
                      R"("wakeup_flag":1,"move_light_flag":0})");

    const MacroRecord macro{u"Combo"_s,
                            1,
                            {{u"k1"_s, MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0},
                             {u"d1"_s, MacroAction::Delay, {}, u"time"_s, 50}}};
    QTest::newRow("macro with its steps")
        << QJsonValue(macro.toJson()) << &MacroRecord::jsonLayout()
        << QByteArray(R"({"name":"Combo","type":1,"actions":[)"
                      R"({"id":"k1","type":1,"webCode":"KeyA","action":"keydown"},)"
                      R"({"id":"d1","type":2,"action":"time","delay":50}]})");

    QTest::newRow("a list of records")
        << QJsonValue(QJsonArray{macro.toJson(), MacroRecord{u"Empty"_s, 2, {}}.toJson()})
        << &MacroRecord::jsonLayout()
        << QByteArray(R"([{"name":"Combo","type":1,"actions":[)"
                      R"({"id":"k1","type":1,"webCode":"KeyA","action":"keydown"},)"
                      R"({"id":"d1","type":2,"action":"time","delay":50}]},)"
                      R"({"name":"Empty","type":2,"actions":[]}])");
}

void OrderedJsonTest::writesRecordsInFieldOrder() {
    QFETCH(QJsonValue, value);
    QFETCH(const JsonLayout*, layout);
    QFETCH(QByteArray, text);

    QCOMPARE(OrderedJson::compact(value, *layout), text);
}

void OrderedJsonTest::unnamedMembersFollowInSortedOrder() {
    const JsonLayout layout{{u"b"_s, u"missing"_s, u"a"_s}, {}};
    const QJsonObject object{{u"z"_s, 1}, {u"a"_s, 2}, {u"c"_s, 3}, {u"b"_s, 4}};

    QCOMPARE(OrderedJson::compact(object, layout), QByteArray(R"({"b":4,"a":2,"c":3,"z":1})"));
    QCOMPARE(OrderedJson::compact(QJsonObject{}, layout), QByteArray("{}"));
}

void OrderedJsonTest::nestedLayoutsApplyOnlyWhereNamed() {
    const JsonLayout inner{{u"y"_s, u"x"_s}, {}};
    const JsonLayout outer{{u"items"_s, u"one"_s}, {{u"items"_s, &inner}, {u"one"_s, &inner}}};
    const QJsonObject yx{{u"x"_s, 1}, {u"y"_s, 2}};
    const QJsonObject object{{u"items"_s, QJsonArray{yx, QJsonArray{yx}}}, {u"one"_s, yx}, {u"other"_s, yx}};

    QCOMPARE(OrderedJson::compact(object, outer),
             QByteArray(R"({"items":[{"y":2,"x":1},[{"y":2,"x":1}]],"one":{"y":2,"x":1},)"
                        R"("other":{"x":1,"y":2}})"));
}

void OrderedJsonTest::scalarsAreWrittenAsQJsonDocumentWritesThem_data() {
    QTest::addColumn<QJsonValue>("value");

    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    QTest::newRow("quotes and backslashes") << QJsonValue(uR"(say "hi" \ C:\path\ "\u0041")"_s);
    QTest::newRow("every control character") << QJsonValue(controls);
    QTest::newRow("slash, delete, non-ASCII") << QJsonValue(u"a/b\u007f é 板载配置"_s);
    QTest::newRow("outside the basic plane") << QJsonValue(u"\U0001F600\U00010348 x"_s);
    QTest::newRow("empty text") << QJsonValue(u""_s);
    QTest::newRow("whole numbers") << QJsonValue(
        QJsonArray{0, -1, 255, 65535, std::numeric_limits<int>::min(), qint64(1) << 53, qint64(1) << 60});
    QTest::newRow("fractions and large numbers") << QJsonValue(QJsonArray{1.5, -0.25, 1e300, 0.1, 12000.0});
    QTest::newRow("booleans and null") << QJsonValue(QJsonArray{true, false, QJsonValue::Null});
    QTest::newRow("empty containers") << QJsonValue(QJsonArray{QJsonArray{}, QJsonObject{}});
}

// Without a layout the writer must give QJsonDocument's bytes exactly, for values and member names alike;
// the text must also read back as the same value.
void OrderedJsonTest::scalarsAreWrittenAsQJsonDocumentWritesThem() {
    QFETCH(QJsonValue, value);
    const QString name = value.isString() ? value.toString() : u"name"_s;
    const QJsonArray list{value, QJsonObject{{name, value}, {u"other"_s, value}}};

    const QByteArray text = OrderedJson::compact(list, {});
    QCOMPARE(text, QJsonDocument(list).toJson(QJsonDocument::Compact));
    QCOMPARE(QJsonDocument::fromJson(text).array(), list);
}

QTEST_GUILESS_MAIN(OrderedJsonTest)
#include "orderedjsontest.moc"
