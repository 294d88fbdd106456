#include "protocol/jsontextwriter.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/macrorecord.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const MouseKey Backward{3, 3, u"backward"_s, u"107"_s, 32, 8, 0, 0};
const MacroRecord Combo{u"Combo"_s,
                        1,
                        {{u"k1"_s, MacroAction::Key, u"KeyA"_s, u"keydown"_s, 0},
                         {u"d1"_s, MacroAction::Delay, {}, u"time"_s, 50}}};

template <typename Record> QByteArray textOf(const Record& record) {
    return JsonTextWriter::object([&record](JsonFieldSink& sink) { record.writeFields(sink); });
}

} // namespace

class JsonTextWriterTest : public QObject {
    Q_OBJECT

private slots:
    void writesRecordsInFieldOrder_data();
    void writesRecordsInFieldOrder();
    void textAndObjectHoldTheSameMembers();
    void textsAreEscapedAsQJsonDocumentEscapesThem_data();
    void textsAreEscapedAsQJsonDocumentEscapesThem();
};

void JsonTextWriterTest::writesRecordsInFieldOrder_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("button") << textOf(Backward)
                            << QByteArray(R"({"index":3,"keyValue":3,"keyName":"backward","lang":"107",)"
                                          R"("type":32,"code1":8,"code2":0,"code3":0})");
    QTest::newRow("configuration")
        << textOf(MouseConfig::blankBlockDefaults())
        << QByteArray(R"({"light_mode":0,"report_rate":3,"dpi_index":2,"dpi_flag":6,"dpi_count":6,)"
                      R"("dpi1_value":800,"dpi2_value":1600,"dpi3_value":2400,"dpi4_value":3200,)"
                      R"("dpi5_value":5000,"dpi6_value":12000,"scroll_flag":0,"lod_value":1,)"
                      R"("sensor_flag":53,"key_respond":8,"sleep_light":10,"highspeed_mode":0,)"
                      R"("wakeup_flag":1,"move_light_flag":0})");
    QTest::newRow("macro with its steps")
        << textOf(Combo)
        << QByteArray(R"({"name":"Combo","type":1,"actions":[)"
                      R"({"id":"k1","type":1,"webCode":"KeyA","action":"keydown"},)"
                      R"({"id":"d1","type":2,"action":"time","delay":50}]})");
    QTest::newRow("a list of records, one empty")
        << JsonTextWriter::list(QList<MacroRecord>{Combo, MacroRecord{u"Empty"_s, 2, {}, u"m2"_s}})
        << QByteArray(R"([{"name":"Combo","type":1,"actions":[)"
                      R"({"id":"k1","type":1,"webCode":"KeyA","action":"keydown"},)"
                      R"({"id":"d1","type":2,"action":"time","delay":50}]},)"
                      R"({"name":"Empty","type":2,"actions":[],"id":"m2"}])");
    QTest::newRow("an empty list") << JsonTextWriter::list(QList<MacroRecord>{}) << QByteArray("[]");
    QTest::newRow("extreme numbers") << JsonTextWriter::object([](JsonFieldSink& sink) {
        sink.number(u"min"_s, std::numeric_limits<qint64>::min());
        sink.number(u"max"_s, std::numeric_limits<qint64>::max());
        sink.boolean(u"no"_s, false);
        sink.object(u"empty"_s, [](JsonFieldSink&) {});
    }) << QByteArray(R"({"min":-9223372036854775808,"max":9223372036854775807,"no":false,"empty":{}})");
}

void JsonTextWriterTest::writesRecordsInFieldOrder() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, text);

    QCOMPARE(written, text);
}

// The two forms come from one description of the members, so what the text reads back as is the object.
void JsonTextWriterTest::textAndObjectHoldTheSameMembers() {
    MouseConfig config = MouseConfig::blankBlockDefaults();
    config.report_rate = -1;
    QCOMPARE(QJsonDocument::fromJson(textOf(Backward)).object(), Backward.toJson());
    QCOMPARE(QJsonDocument::fromJson(textOf(config)).object(), config.toJson());
    QCOMPARE(QJsonDocument::fromJson(textOf(Combo)).object(), Combo.toJson());
    QCOMPARE(QJsonDocument::fromJson(JsonTextWriter::list(Combo.actions)).array(),
             (QJsonArray{Combo.actions.at(0).toJson(), Combo.actions.at(1).toJson()}));
}

void JsonTextWriterTest::textsAreEscapedAsQJsonDocumentEscapesThem_data() {
    QTest::addColumn<QString>("text");

    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    QTest::newRow("quotes and backslashes") << uR"(say "hi" \ C:\path\ "\u0041")"_s;
    QTest::newRow("every control character") << controls;
    QTest::newRow("slash, delete, non-ASCII") << u"a/b\u007f é 板载配置"_s;
    QTest::newRow("outside the basic plane") << u"\U0001F600\U00010348 x"_s;
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + u"x"_s;
    QTest::newRow("empty text") << QString();
}

// Member names and values alike, byte for byte, and the text reads back as the same value.
void JsonTextWriterTest::textsAreEscapedAsQJsonDocumentEscapesThem() {
    QFETCH(QString, text);

    const QByteArray written =
        JsonTextWriter::object([&text](JsonFieldSink& sink) { sink.text(text, text); });
    const QJsonObject object{{text, text}};
    QCOMPARE(written, QJsonDocument(object).toJson(QJsonDocument::Compact));
    QCOMPARE(QJsonDocument::fromJson(written).object(), object);
}

QTEST_GUILESS_MAIN(JsonTextWriterTest)
#include "jsontextwritertest.moc"
