#include "protocol/configurationblock.h"
#include "protocol/datafiletable.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The members of every object of a JSON text in the order the text writes them, by path ("" for the root,
// "dpi[2]", "DefaultProfile.defaultConfig"). QJsonObject sorts its members and keeps only one of two with
// the same name, so neither order nor repetition shows through it. The text must be valid JSON.
class MemberOrder {
public:
    explicit MemberOrder(const QByteArray& json) : m_json(json) { value({}); }

    QStringList of(const QString& path) const { return m_orders.value(path); }
    QStringList paths() const { return m_orders.keys(); }

private:
    void value(const QString& path) {
        skipSpace();
        const char first = m_json.at(m_at);
        if (first == '{')
            object(path);
        else if (first == '[')
            array(path);
        else if (first == '"')
            string();
        else
            while (m_at < m_json.size() && !QByteArrayView(",]} \t\r\n").contains(m_json.at(m_at)))
                ++m_at;
    }

    void object(const QString& path) {
        QStringList members;
        ++m_at;
        skipSpace();
        while (m_json.at(m_at) != '}') {
            skipSpace();
            const QString member = string();
            members.append(member);
            skipSpace();
            ++m_at; // ':'
            value(path.isEmpty() ? member : path + u'.' + member);
            skipSpace();
            if (m_json.at(m_at) == ',')
                ++m_at;
        }
        ++m_at;
        m_orders.insert(path, members);
    }

    void array(const QString& path) {
        ++m_at;
        skipSpace();
        for (int index = 0; m_json.at(m_at) != ']'; ++index) {
            value(u"%1[%2]"_s.arg(path).arg(index));
            skipSpace();
            if (m_json.at(m_at) == ',')
                ++m_at;
            skipSpace();
        }
        ++m_at;
    }

    // The text between the quotes; escapes are kept as written, which is enough to tell names apart.
    QString string() {
        const qsizetype start = ++m_at;
        while (m_json.at(m_at) != '"')
            m_at += m_json.at(m_at) == '\\' ? 2 : 1;
        return QString::fromUtf8(m_json.mid(start, m_at++ - start));
    }

    void skipSpace() {
        while (m_at < m_json.size() && QByteArrayView(" \t\r\n").contains(m_json.at(m_at)))
            ++m_at;
    }

    QByteArray m_json;
    qsizetype m_at = 0;
    QHash<QString, QStringList> m_orders;
};

const QStringList RootMembers{u"name"_s,      u"type"_s,  u"keysLayout"_s, u"dpi"_s,
                              u"dpiConfig"_s, u"light"_s, u"reportRate"_s, u"DefaultProfile"_s};
const QStringList KeyLayoutMembers{u"keyLeft"_s,    u"keyRight"_s,    u"keyTop"_s,     u"line1Left"_s,
                                   u"line1Top"_s,   u"line1Width"_s,  u"line2Left"_s,  u"line2Top"_s,
                                   u"line2Width"_s, u"line2Rotate"_s, u"keyDotLeft"_s, u"keyDotTop"_s};
const QStringList DpiLevelMembers{u"key"_s, u"dpiIndex"_s, u"dpiValue"_s, u"dpiColor"_s, u"dpiBgColor"_s};
const QStringList DpiRangeMembers{u"min"_s, u"max"_s, u"defaultCount"_s, u"defaultSelected"_s,
                                  u"sliderMarks"_s};
const QStringList LightMembers{u"name"_s, u"lang"_s, u"value"_s, u"brightness"_s, u"speed"_s, u"color"_s};
const QStringList MouseKeyMembers{u"index"_s, u"keyValue"_s, u"keyName"_s, u"lang"_s,
                                  u"type"_s,  u"code1"_s,    u"code2"_s,   u"code3"_s};
const QStringList MouseConfigMembers{
    u"light_mode"_s,  u"report_rate"_s,    u"dpi_index"_s,   u"dpi_flag"_s,       u"dpi_count"_s,
    u"dpi1_value"_s,  u"dpi2_value"_s,     u"dpi3_value"_s,  u"dpi4_value"_s,     u"dpi5_value"_s,
    u"dpi6_value"_s,  u"scroll_flag"_s,    u"lod_value"_s,   u"sensor_flag"_s,    u"key_respond"_s,
    u"sleep_light"_s, u"highspeed_mode"_s, u"wakeup_flag"_s, u"move_light_flag"_s};

// Checks a model description file against its documented shape and collects every problem with its place,
// so that a failing run lists all of them at once.
class ModelShapeChecker {
public:
    explicit ModelShapeChecker(const QByteArray& file)
        : m_order(file), m_root(QJsonDocument::fromJson(file).object()) {}

    QStringList check() {
        members({}, RootMembers);
        nonEmptyText(m_root, u"name"_s, {});
        nonEmptyText(m_root, u"type"_s, {});
        const QJsonObject range = m_root.value(u"dpiConfig"_s).toObject();
        checkDpiRange(range);
        m_minDpi = range.value(u"min"_s).toInt();
        m_maxDpi = range.value(u"max"_s).toInt();
        forEach(u"keysLayout"_s, 5, [this](const QJsonObject& entry, const QString& place, int) {
            checkKeyLayout(entry, place);
        });
        forEach(u"dpi"_s, 6, [this](const QJsonObject& entry, const QString& place, int level) {
            checkDpiLevel(entry, place, level);
        });
        forEach(u"light"_s, -1,
                [this](const QJsonObject& entry, const QString& place, int) { checkLight(entry, place); });
        checkReportRates(m_root.value(u"reportRate"_s).toObject());
        checkDefaultProfile(m_root.value(u"DefaultProfile"_s).toObject());
        return m_problems;
    }

private:
    void problem(const QString& place, const QString& what) { m_problems.append(place + u": "_s + what); }

    // Every documented member, each once and in the documented order, and nothing else.
    void members(const QString& place, const QStringList& expected) {
        if (m_order.of(place) != expected)
            problem(place, u"members %1, expected %2"_s.arg(m_order.of(place).join(u", "_s),
                                                            expected.join(u", "_s)));
    }

    template <typename Check> void forEach(const QString& list, qsizetype size, Check check) {
        const QJsonValue value = m_root.value(list);
        if (!value.isArray() || (size >= 0 && value.toArray().size() != size)) {
            problem(list, size < 0 ? u"expected a list"_s : u"expected a list of %1 entries"_s.arg(size));
            return;
        }
        const QJsonArray entries = value.toArray();
        for (int i = 0; i < entries.size(); ++i) {
            const QString place = u"%1[%2]"_s.arg(list).arg(i);
            if (!entries.at(i).isObject())
                problem(place, u"expected an object"_s);
            check(entries.at(i).toObject(), place, i);
        }
    }

    void checkKeyLayout(const QJsonObject& entry, const QString& place) {
        members(place, KeyLayoutMembers);
        const bool left = entry.value(u"keyLeft"_s).isDouble();
        const bool right = entry.value(u"keyRight"_s).isDouble();
        const QString other = left ? u"keyRight"_s : u"keyLeft"_s;
        if (left == right || !entry.value(other).isNull())
            problem(place, u"expected a number in exactly one of keyLeft and keyRight, null in the other"_s);
        for (const QString& member : KeyLayoutMembers.mid(2))
            number(entry, member, place);
        for (const QString& width : {u"line1Width"_s, u"line2Width"_s}) {
            if (entry.value(width).toDouble() < 0)
                problem(place + u'.' + width, u"expected no negative width"_s);
        }
    }

    void checkDpiLevel(const QJsonObject& entry, const QString& place, int level) {
        members(place, DpiLevelMembers);
        if (entry.value(u"key"_s) != QJsonValue(QString::number(level)))
            problem(place + u".key"_s, u"expected \"%1\""_s.arg(level));
        if (entry.value(u"dpiIndex"_s) != QJsonValue(level))
            problem(place + u".dpiIndex"_s, u"expected %1"_s.arg(level));
        wholeNumber(entry, u"dpiValue"_s, place, m_minDpi, m_maxDpi);
        static const QRegularExpression colour(u"^#[0-9a-fA-F]{6}$"_s);
        const QString dpiColor = entry.value(u"dpiColor"_s).toString();
        if (!colour.match(dpiColor).hasMatch())
            problem(place + u".dpiColor"_s, u"expected # and six hexadecimal digits"_s);
        if (entry.value(u"dpiBgColor"_s) != QJsonValue(dpiColor + u"1a"_s))
            problem(place + u".dpiBgColor"_s, u"expected the colour followed by 1a"_s);
    }

    void checkDpiRange(const QJsonObject& range) {
        const QString place = u"dpiConfig"_s;
        members(place, DpiRangeMembers);
        // The slider must not offer values that a configuration block cannot carry.
        const int min =
            wholeNumber(range, u"min"_s, place, ConfigurationBlock::MinDpi, ConfigurationBlock::MaxDpi);
        const int max =
            wholeNumber(range, u"max"_s, place, ConfigurationBlock::MinDpi, ConfigurationBlock::MaxDpi);
        if (min >= max)
            problem(place, u"expected min below max"_s);
        const int count = wholeNumber(range, u"defaultCount"_s, place, 1, 6);
        wholeNumber(range, u"defaultSelected"_s, place, 0, count - 1);
        const QJsonArray marks = range.value(u"sliderMarks"_s).toArray();
        if (marks.isEmpty())
            problem(place + u".sliderMarks"_s, u"expected a list of marks"_s);
        int previous = min - 1;
        for (int i = 0; i < marks.size(); ++i) {
            const QString markPlace = u"%1.sliderMarks[%2]"_s.arg(place).arg(i);
            const int mark = wholeNumber(marks.at(i), markPlace, min, max);
            if (mark <= previous)
                problem(markPlace, u"expected marks in ascending order"_s);
            previous = mark;
        }
    }

    void checkLight(const QJsonObject& entry, const QString& place) {
        members(place, LightMembers);
        nonEmptyText(entry, u"name"_s, place);
        nonEmptyText(entry, u"lang"_s, place);
        wholeNumber(entry, u"value"_s, place, 0, INT_MAX);
        for (const QString& setting : LightMembers.mid(3)) {
            if (!entry.value(setting).isBool())
                problem(place + u'.' + setting, u"expected true or false"_s);
        }
    }

    void checkReportRates(const QJsonObject& rates) {
        members(u"reportRate"_s, {u"USB"_s, u"2.4G"_s});
        for (auto it = rates.constBegin(); it != rates.constEnd(); ++it) {
            const QString place = u"reportRate."_s + it.key();
            if (!it->isArray() || it->toArray().isEmpty())
                problem(place, u"expected a list of rates"_s);
            const QJsonArray list = it->toArray();
            for (int i = 0; i < list.size(); ++i)
                wholeNumber(list.at(i), u"%1[%2]"_s.arg(place).arg(i), 1, INT_MAX);
        }
    }

    void checkDefaultProfile(const QJsonObject& profile) {
        const QString place = u"DefaultProfile"_s;
        members(place, {u"mouseKeys"_s, u"defaultConfig"_s});
        const QJsonArray keys = profile.value(u"mouseKeys"_s).toArray();
        if (keys.size() != 5)
            problem(place + u".mouseKeys"_s, u"expected a list of 5 entries"_s);
        for (int i = 0; i < keys.size(); ++i)
            checkMouseKey(keys.at(i).toObject(), u"%1.mouseKeys[%2]"_s.arg(place).arg(i), i);
        checkMouseConfig(profile.value(u"defaultConfig"_s).toObject(), place + u".defaultConfig"_s);
    }

    void checkMouseKey(const QJsonObject& key, const QString& place, int button) {
        members(place, MouseKeyMembers);
        for (const QString& member : {u"index"_s, u"keyValue"_s}) {
            if (key.value(member) != QJsonValue(button))
                problem(place + u'.' + member, u"expected %1"_s.arg(button));
        }
        nonEmptyText(key, u"keyName"_s, place);
        nonEmptyText(key, u"lang"_s, place);
        for (const QString& member : MouseKeyMembers.mid(4))
            wholeNumber(key, member, place, 0, 255);
    }

    void checkMouseConfig(const QJsonObject& config, const QString& place) {
        members(place, MouseConfigMembers);
        const QHash<QString, std::pair<int, int>> bounds{
            {u"report_rate"_s, {0, 3}},  {u"dpi_count"_s, {1, 6}},        {u"scroll_flag"_s, {0, 1}},
            {u"wakeup_flag"_s, {0, 15}}, {u"move_light_flag"_s, {0, 15}},
        };
        for (const QString& member : MouseConfigMembers) {
            const auto [min, max] = bounds.value(member, {0, 255});
            if (!member.endsWith(u"_value"_s))
                wholeNumber(config, member, place, min, max);
        }
        for (int level = 1; level <= 6; ++level)
            wholeNumber(config, u"dpi%1_value"_s.arg(level), place, m_minDpi, m_maxDpi);
        const int count = config.value(u"dpi_count"_s).toInt();
        if (config.value(u"dpi_flag"_s) != QJsonValue(count))
            problem(place + u".dpi_flag"_s, u"expected the same value as dpi_count"_s);
        wholeNumber(config, u"dpi_index"_s, place, 0, count - 1);
    }

    void number(const QJsonObject& object, const QString& member, const QString& place) {
        if (!object.value(member).isDouble())
            problem(place + u'.' + member, u"expected a number"_s);
    }

    void nonEmptyText(const QJsonObject& object, const QString& member, const QString& place) {
        if (!object.value(member).isString() || object.value(member).toString().isEmpty())
            problem(place.isEmpty() ? member : place + u'.' + member, u"expected a text that is not empty"_s);
    }

    int wholeNumber(const QJsonObject& object, const QString& member, const QString& place, int min,
                    int max) {
        return wholeNumber(object.value(member), place + u'.' + member, min, max);
    }

    int wholeNumber(const QJsonValue& value, const QString& place, int min, int max) {
        const double number = value.toDouble(NAN);
        if (!value.isDouble() || number != std::floor(number) || number < min || number > max)
            problem(place, u"expected a whole number from %1 to %2"_s.arg(min).arg(max));
        return int(number);
    }

    MemberOrder m_order;
    QJsonObject m_root;
    QStringList m_problems;
    int m_minDpi = 0;
    int m_maxDpi = 0;
};

QByteArray modelFile(const QString& name) {
    return DataFileTable::read(u"./"_s + name + u".json"_s).value_or(QByteArray());
}

QByteArray readResource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The model description files and the text catalogues against their documented shapes. The readers are
// tolerant by design, so a damaged file would otherwise show only as wrong pictures or labels.
class ModelDataShapeTest : public QObject {
    Q_OBJECT

private slots:
    void modelFilesHaveTheDocumentedShape_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("supported model") << u"mouse_info_k512"_s;
        QTest::newRow("other model") << u"mouse_info_r215"_s;
    }

    void modelFilesHaveTheDocumentedShape() {
        QFETCH(QString, name);
        const QByteArray file = modelFile(name);
        QJsonParseError error{};
        QVERIFY2(QJsonDocument::fromJson(file, &error).isObject(), qPrintable(error.errorString()));
        const QStringList problems = ModelShapeChecker(file).check();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void damagedModelFilesAreCaught_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("problem");
        QTest::newRow("members swapped") << QByteArray("\"name\": \"KRV512\",\n  \"type\": \"V1\",")
                                         << QByteArray("\"type\": \"V1\",\n  \"name\": \"KRV512\",")
                                         << u": members type, name, keysLayout"_s;
        QTest::newRow("member repeated")
            << QByteArray("\"type\": \"V1\",") << QByteArray("\"type\": \"V1\", \"type\": \"V1\",")
            << u": members name, type, type,"_s;
        QTest::newRow("both label positions") << QByteArray("\"keyLeft\": null,\n      \"keyRight\": 295,")
                                              << QByteArray("\"keyLeft\": 3,\n      \"keyRight\": 295,")
                                              << u"keysLayout[0]: expected a number in exactly one"_s;
        QTest::newRow("label position as text")
            << QByteArray("\"keyRight\": 295,") << QByteArray("\"keyRight\": \"295\",")
            << u"keysLayout[0]: expected a number in exactly one"_s;
        QTest::newRow("background without alpha")
            << QByteArray("\"#ff00001a\"") << QByteArray("\"#ff0000\"")
            << u"dpi[0].dpiBgColor: expected the colour followed by 1a"_s;
        QTest::newRow("level key out of order")
            << QByteArray("\"key\": \"1\"") << QByteArray("\"key\": \"0\"")
            << u"dpi[1].key: expected \"1\""_s;
        QTest::newRow("selection past the count")
            << QByteArray("\"defaultSelected\": 1") << QByteArray("\"defaultSelected\": 6")
            << u"dpiConfig.defaultSelected: expected a whole number"_s;
        QTest::newRow("marks out of order")
            << QByteArray("[\n      200,\n      1000,") << QByteArray("[\n      1000,\n      200,")
            << u"dpiConfig.sliderMarks[1]: expected marks in ascending order"_s;
        QTest::newRow("mark past the range")
            << QByteArray("11000,\n      12000") << QByteArray("11000,\n      12001")
            << u"dpiConfig.sliderMarks[12]: expected a whole number"_s;
        QTest::newRow("button byte too large")
            << QByteArray("\"code1\": 16,") << QByteArray("\"code1\": 256,")
            << u"DefaultProfile.mouseKeys[4].code1: expected a whole"_s;
        QTest::newRow("configuration member missing") << QByteArray("\"dpi3_value\": 1600,") << QByteArray()
                                                      << u"DefaultProfile.defaultConfig: members"_s;
        QTest::newRow("level outside the range")
            << QByteArray("\"dpiValue\": 800,") << QByteArray("\"dpiValue\": 100,")
            << u"dpi[0].dpiValue: expected a whole number from 200"_s;
    }

    // The checker itself: each damage is found and named at its place.
    void damagedModelFilesAreCaught() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, problem);
        QByteArray file = modelFile(u"mouse_info_k512"_s);
        const qsizetype at = file.indexOf(from);
        QVERIFY2(at >= 0, from.constData());
        file.replace(at, from.size(), to);
        QVERIFY(QJsonDocument::fromJson(file).isObject());
        const QStringList problems = ModelShapeChecker(file).check();
        const auto named = [&problem](const QString& found) { return found.contains(problem); };
        QVERIFY2(std::any_of(problems.begin(), problems.end(), named), qPrintable(problems.join(u'\n')));
    }

    void textCataloguesNameEachKeyOnce_data() {
        QTest::addColumn<QString>("code");
        for (const char* code :
             {"zh_CN", "en_US", "de_DE", "es_ES", "fr_FR", "ja_JP", "ko_KR", "pl_PL", "ru_RU"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    // A key written twice silently loses one of its texts when the catalogue is read.
    void textCataloguesNameEachKeyOnce() {
        QFETCH(QString, code);
        const QByteArray json = readResource(u":/i18n/"_s + code + u".json"_s);
        QVERIFY(QJsonDocument::fromJson(json).isObject());
        QStringList keys = MemberOrder(json).of({});
        QVERIFY(!keys.isEmpty());
        const qsizetype all = keys.size();
        QCOMPARE(keys.removeDuplicates(), 0);
        QCOMPARE(keys.size(), all);
    }

    void memberOrderSeesRepeatedAndNestedMembers() {
        const MemberOrder order("{\"b\": [1, {\"x\": \"a\\\"}\", \"y\": null}], \"a\": {}, \"b\": -1.5e3}");
        QCOMPARE(order.of({}), (QStringList{u"b"_s, u"a"_s, u"b"_s}));
        QCOMPARE(order.of(u"b[1]"_s), (QStringList{u"x"_s, u"y"_s}));
        QCOMPARE(order.of(u"a"_s), QStringList());
        QCOMPARE(order.paths().size(), 3);
    }
};

QTEST_GUILESS_MAIN(ModelDataShapeTest)
#include "modeldatashapetest.moc"
