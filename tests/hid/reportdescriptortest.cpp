#include "hid/linux/reportdescriptor.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Items as a device sends them; fromHex skips the spaces and line breaks.
const QByteArray BootMouse = QByteArray::fromHex("05 01 09 02 A1 01" // desktop mouse
                                                 " 09 01 A1 00"      // pointer
                                                 " 05 09 19 01 29 03 15 00 25 01 95 03 75 01 81 02"
                                                 " 95 01 75 05 81 01" // padding
                                                 " 05 01 09 30 09 31 15 81 25 7F 75 08 95 02 81 06"
                                                 " C0 C0");

const QByteArray MouseWithVendorCollection =
    QByteArray::fromHex("05 01 09 02 A1 01 85 01"
                        " 09 01 A1 00 05 09 19 01 29 05 15 00 25 01 95 05 75 01 81 02 95 01 75 03 81 01"
                        " 05 01 09 30 09 31 16 01 80 26 FF 7F 75 10 95 02 81 06 C0 C0"
                        " 06 01 FF 09 10 A1 01 85 F0"             // vendor page 0xFF01, usage 0x10
                        " 09 11 15 00 26 FF 00 75 08 95 10 81 02" // input 0xF0
                        " 09 12 95 10 91 02"                      // output 0xF0
                        " 85 06 09 13 95 07 B1 02 C0");           // feature 6

const QByteArray VendorOnly = QByteArray::fromHex("06 01 FF 09 10 A1 01"
                                                  " 09 11 15 00 26 FF 00 75 08 95 40 81 02"
                                                  " 09 12 95 40 91 02 C0");

const QByteArray Keyboard =
    QByteArray::fromHex("05 01 09 06 A1 01"
                        " 05 07 19 E0 29 E7 15 00 25 01 75 01 95 08 81 02"
                        " 95 01 75 08 81 01"
                        " 05 08 19 01 29 05 95 05 75 01 91 02 95 01 75 03 91 01" // LEDs
                        " 05 07 19 00 29 65 15 00 25 65 95 06 75 08 81 00 C0");

const QByteArray ConsumerAndSystem =
    QByteArray::fromHex("05 0C 09 01 A1 01 85 03 15 00 26 FF 03 19 00 2A FF 03 75 10 95 01 81 00 C0"
                        " 05 01 09 80 A1 01 85 04 19 81 29 83 15 00 25 01 75 01 95 03 81 02 95 05 81 01 C0");

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

QString describeIds(const char* kind, const QList<int>& ids) {
    if (ids.isEmpty())
        return {};
    QStringList names;
    for (int id : ids)
        names.append(QString::number(id, 16));
    return QStringLiteral(" %1[%2]").arg(QLatin1String(kind), names.join(QLatin1Char(',')));
}

// "page:usage in[ids] out[ids] feature[ids]" in hex, collections separated by "; ".
QString describe(const ReportDescriptor& descriptor) {
    QStringList parts;
    for (const ReportDescriptor::Collection& c : descriptor.collections) {
        parts.append(QString::number(c.usage.usagePage, 16) + QLatin1Char(':') +
                     QString::number(c.usage.usage, 16) + describeIds("in", c.inputReportIds) +
                     describeIds("out", c.outputReportIds) + describeIds("feature", c.featureReportIds));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

Q_DECLARE_METATYPE(std::optional<HidCollection>)

class ReportDescriptorTest : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void findsTheCollectionOfAnInputReport_data();
    void findsTheCollectionOfAnInputReport();
    void deliversOnlyInputReportsOfUnprotectedCollections_data();
    void deliversOnlyInputReportsOfUnprotectedCollections();
    void rejectsMalformed_data();
    void rejectsMalformed();
    void survivesArbitraryBytes();
};

void ReportDescriptorTest::parses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("collections");
    QTest::addColumn<bool>("numbered");

    QTest::newRow("boot mouse") << BootMouse << "1:2 in[0]" << false;
    QTest::newRow("mouse with vendor collection")
        << MouseWithVendorCollection << "1:2 in[1]; ff01:10 in[f0] out[f0] feature[6]" << true;
    QTest::newRow("vendor only") << VendorOnly << "ff01:10 in[0] out[0]" << false;
    QTest::newRow("keyboard") << Keyboard << "1:6 in[0] out[0]" << false;
    QTest::newRow("consumer and system") << ConsumerAndSystem << "c:1 in[3]; 1:80 in[4]" << true;
    QTest::newRow("empty") << QByteArray() << "" << false;

    QTest::newRow("usage page declared after the usage reaches back to it")
        << hex("09 02 05 01 A1 01 C0") << "1:2" << false;
    QTest::newRow("a page after every usage reaches back to all of them")
        << hex("05 01 09 02 05 0C 09 01 05 09 A1 01 C0") << "9:2" << false;
    QTest::newRow("a later page stops at the last usage read under it")
        << hex("05 01 09 02 05 0C 09 01 05 01 09 06 A1 01 C0") << "1:2" << false;
    QTest::newRow("a later page leaves an extended usage alone")
        << hex("0B 02 00 01 00 05 0C A1 01 C0") << "1:2" << false;
    QTest::newRow("each usage keeps the page in force when it was read")
        << hex("05 01 09 02 05 0C 09 01 A1 01 85 01 81 02 C0") << "1:2 in[1]" << true;
    QTest::newRow("a page change before the first usage counts")
        << hex("05 01 05 0C 09 01 09 02 A1 01 C0") << "c:1" << false;
    QTest::newRow("usage range opens the list") << hex("05 01 19 02 29 03 09 05 A1 01 C0") << "1:2" << false;
    QTest::newRow("usage before a range comes first")
        << hex("05 01 09 05 19 02 29 03 A1 01 C0") << "1:5" << false;
    QTest::newRow("range without its maximum adds nothing") << hex("05 01 19 02 A1 01 C0") << "0:0" << false;
    QTest::newRow("empty range adds nothing") << hex("05 01 19 03 29 02 A1 01 C0") << "0:0" << false;
    QTest::newRow("extended usage brings its own page")
        << hex("05 01 0B 10 00 01 FF A1 01 C0") << "ff01:10" << false;
    QTest::newRow("four-byte usage page") << hex("07 0C 00 00 00 09 01 A1 01 C0") << "c:1" << false;
    QTest::newRow("collection takes its first usage") << hex("05 01 09 02 09 01 A1 01 C0") << "1:2" << false;
    QTest::newRow("usages do not outlive a main item")
        << hex("05 01 09 02 A1 01 C0 A1 01 C0 09 06 81 02 A1 01 C0") << "1:2; 0:0; 0:0" << false;
    QTest::newRow("pop restores usage page and report id")
        << hex("05 01 85 01 A4 05 0C 85 02 09 01 A1 01 81 02 C0 B4 09 02 A1 01 81 02 C0")
        << "c:1 in[2]; 1:2 in[1]" << true;
    QTest::newRow("nested collections report to their top level")
        << hex("05 01 09 02 A1 01 09 01 A1 00 85 02 81 02 A1 02 85 03 B1 02 C0 C0 91 02 C0")
        << "1:2 in[2] out[3] feature[3]" << true;
    QTest::newRow("report ids listed once, in order of use")
        << hex("09 02 A1 01 85 02 81 02 85 01 81 02 85 02 81 02 C0") << "0:2 in[2,1]" << true;
    QTest::newRow("reports outside every collection belong to none")
        << hex("85 05 81 02 09 02 A1 01 85 01 81 02 C0 85 07 81 02") << "0:2 in[1]" << true;
    QTest::newRow("report id after the last report still numbers")
        << hex("09 02 A1 01 81 02 C0 85 01") << "0:2 in[0]" << true;
    QTest::newRow("long items skipped")
        << hex("05 01 09 02 A1 01 FE 00 10 FE 03 11 A1 C0 C0 81 02 C0") << "1:2 in[0]" << false;
    QTest::newRow("reserved items and zero padding ignored")
        << hex("05 01 09 02 A1 01 0F A1 A1 A1 A1 81 02 C0 00 00") << "1:2 in[0]" << false;
    QTest::newRow("nesting at the cap")
        << hex("A1 01").repeated(32) + hex("C0").repeated(32) << "0:0" << false;
    QTest::newRow("pushes at the cap") << hex("A4").repeated(16) + hex("B4").repeated(16) << "" << false;
}

void ReportDescriptorTest::parses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, collections);
    QFETCH(bool, numbered);

    const ReportDescriptor descriptor = ReportDescriptor::parse(bytes);
    QCOMPARE(descriptor.error, QString());
    QCOMPARE(describe(descriptor), collections);
    QCOMPARE(descriptor.numbered, numbered);
}

void ReportDescriptorTest::findsTheCollectionOfAnInputReport_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reportId");
    QTest::addColumn<std::optional<HidCollection>>("collection");

    const std::optional<HidCollection> none;
    QTest::newRow("unnumbered, id 0") << BootMouse << 0 << std::optional(HidCollection{1, 2});
    QTest::newRow("unnumbered, other id") << BootMouse << 1 << none;
    QTest::newRow("unnumbered, first collection without input")
        << hex("09 01 A1 01 91 02 C0 09 02 A1 01 81 02 C0") << 0 << std::optional(HidCollection{0, 2});
    QTest::newRow("mouse report") << MouseWithVendorCollection << 1 << std::optional(HidCollection{1, 2});
    QTest::newRow("vendor report") << MouseWithVendorCollection << 0xF0
                                   << std::optional(HidCollection{0xFF01, 0x10});
    QTest::newRow("feature-only id") << MouseWithVendorCollection << 6 << none;
    QTest::newRow("numbered, id 0") << MouseWithVendorCollection << 0 << none;
    QTest::newRow("system control") << ConsumerAndSystem << 4 << std::optional(HidCollection{1, 0x80});
    QTest::newRow("malformed") << BootMouse.chopped(1) << 0 << none;
}

void ReportDescriptorTest::findsTheCollectionOfAnInputReport() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, reportId);
    QFETCH(std::optional<HidCollection>, collection);
    QCOMPARE(ReportDescriptor::parse(bytes).collectionOfInputReport(reportId), collection);
}

// The collections whose input the operating system keeps for itself, as a browser's HID access blocks
// them; their neighbours pass.
void ReportDescriptorTest::deliversOnlyInputReportsOfUnprotectedCollections_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("reportId");
    QTest::addColumn<bool>("delivered");

    // A top-level collection of the page and usage declaring input report 1.
    const auto collection = [](int page, int usage) {
        return hex("06") + QByteArray(1, char(page & 0xFF)) + QByteArray(1, char(page >> 8)) + hex("09") +
               QByteArray(1, char(usage)) + hex("A1 01 85 01 81 02 C0");
    };
    const struct {
        const char* name;
        int page;
        int usage;
        bool delivered;
    } usages[] = {
        {"pointer", 0x01, 0x01, false},
        {"mouse", 0x01, 0x02, false},
        {"reserved desktop usage", 0x01, 0x03, true},
        {"joystick", 0x01, 0x04, true},
        {"keyboard", 0x01, 0x06, false},
        {"keypad", 0x01, 0x07, false},
        {"multi-axis controller", 0x01, 0x08, true},
        {"last usage before system control", 0x01, 0x7F, true},
        {"system control", 0x01, 0x80, false},
        {"system power down", 0x01, 0x81, false},
        {"system warm restart", 0x01, 0x8F, false},
        {"d-pad up", 0x01, 0x90, true},
        {"last usage before system dock", 0x01, 0x9F, true},
        {"system dock", 0x01, 0xA0, false},
        {"system display swap", 0x01, 0xB7, false},
        {"system display toggle LCD autoscale", 0x01, 0xB8, true},
        {"keyboard page, no event", 0x07, 0x00, false},
        {"keyboard page, key a", 0x07, 0x04, false},
        {"LED page", 0x08, 0x01, true},
        {"button page", 0x09, 0x01, true},
        {"consumer control", 0x0C, 0x01, true},
        {"vendor page", 0xFF01, 0x10, true},
    };
    for (const auto& row : usages)
        QTest::newRow(row.name) << collection(row.page, row.usage) << 1 << row.delivered;

    QTest::newRow("mouse declared before a consumer usage")
        << hex("05 01 09 02 05 0C 09 01 A1 01 85 01 81 02 C0") << 1 << false;
    QTest::newRow("consumer declared before a mouse usage")
        << hex("05 0C 09 01 05 01 09 02 A1 01 85 01 81 02 C0") << 1 << true;
    QTest::newRow("extended mouse usage") << hex("05 0C 0B 02 00 01 00 A1 01 85 01 81 02 C0") << 1 << false;
    QTest::newRow("mouse opened by a usage range")
        << hex("05 01 19 02 29 02 A1 01 85 01 81 02 C0") << 1 << false;
    QTest::newRow("output and feature of a protected collection are no input")
        << hex("05 01 09 02 A1 01 85 01 91 02 85 02 B1 02 C0 06 01 FF 09 10 A1 01 85 02 81 02 C0") << 2
        << true;
    QTest::newRow("an id a protected collection also declares")
        << hex("06 01 FF 09 10 A1 01 85 01 81 02 C0 05 01 09 02 A1 01 85 01 81 02 C0") << 1 << false;
    QTest::newRow("vendor report beside the mouse") << MouseWithVendorCollection << 0xF0 << true;
    QTest::newRow("mouse report beside the vendor collection") << MouseWithVendorCollection << 1 << false;
    QTest::newRow("feature-only id") << MouseWithVendorCollection << 6 << false;
    QTest::newRow("unnumbered vendor report") << VendorOnly << 0 << true;
    QTest::newRow("unnumbered, other id") << VendorOnly << 1 << false;
    QTest::newRow("malformed") << VendorOnly.chopped(1) << 0 << false;
}

void ReportDescriptorTest::deliversOnlyInputReportsOfUnprotectedCollections() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, reportId);
    QFETCH(bool, delivered);
    QCOMPARE(ReportDescriptor::parse(bytes).deliversInputReport(reportId), delivered);
}

void ReportDescriptorTest::rejectsMalformed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("item cut in its data") << hex("05 01 09 02 A1 01 26 FF") << "truncated item at byte 6";
    QTest::newRow("four-byte item cut") << hex("05 01 0B 10 00") << "truncated item at byte 2";
    QTest::newRow("long item cut in its header") << hex("09 02 FE 05") << "truncated item at byte 2";
    QTest::newRow("long item cut in its data") << hex("FE 05 10 AA BB") << "truncated item at byte 0";
    QTest::newRow("end collection without collection")
        << hex("05 01 09 02 A1 01 C0 C0") << "end collection without an open collection at byte 7";
    QTest::newRow("collection left open") << BootMouse.chopped(1) << "collection left open at the end";
    QTest::newRow("pop without push") << hex("A4 B4 B4") << "pop without a push at byte 2";
    QTest::newRow("push beyond the cap") << hex("A4").repeated(17) << "push deeper than 16 at byte 16";
    QTest::newRow("nesting beyond the cap") << hex("A1 01").repeated(33) + hex("C0").repeated(33)
                                            << "collections nested deeper than 32 at byte 64";
    QTest::newRow("report id 0") << hex("09 02 A1 01 85 00 C0") << "report id 0 outside 1 to 255 at byte 4";
    QTest::newRow("report id without data") << hex("84") << "report id 0 outside 1 to 255 at byte 0";
    QTest::newRow("report id beyond a byte") << hex("86 00 01") << "report id 256 outside 1 to 255 at byte 0";
}

void ReportDescriptorTest::rejectsMalformed() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    const ReportDescriptor descriptor = ReportDescriptor::parse(bytes);
    QCOMPARE(descriptor.error, error);
    QVERIFY(!descriptor.ok());
    QVERIFY(descriptor.collections.isEmpty());
    QVERIFY(!descriptor.numbered);
}

// Run under the sanitizers, this is where an unchecked read or an unbounded stack would show.
void ReportDescriptorTest::survivesArbitraryBytes() {
    const auto check = [](const QByteArray& bytes) {
        const ReportDescriptor descriptor = ReportDescriptor::parse(bytes);
        if (!descriptor.ok())
            QVERIFY2(descriptor.collections.isEmpty() && !descriptor.numbered, bytes.toHex(' ').constData());
    };
    for (qsizetype length = 0; length <= MouseWithVendorCollection.size(); ++length)
        check(MouseWithVendorCollection.first(length));

    QRandomGenerator random(512);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(random.bounded(1, 96), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        check(bytes);
    }
}

QTEST_GUILESS_MAIN(ReportDescriptorTest)
#include "reportdescriptortest.moc"
