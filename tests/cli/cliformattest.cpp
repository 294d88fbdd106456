#include "cli/commandoutput.h"
#include "cli/recordviews.h"
#include "cli/terminaltext.h"
#include "cli/texttable.h"
#include "protocol/deviceinfo.h"
#include "recording/reportline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Qt::StringLiterals::operator""_s;

class CliFormatTest : public QObject {
    Q_OBJECT

private slots:
    void alignsColumns();
    void escapesControlCharacters_data();
    void escapesControlCharacters();
    void tracesReportsAsHexLines();
    void showsRecordsAsTextAndJson();
};

void CliFormatTest::alignsColumns() {
    TextTable table;
    table.addRow({u"INDEX"_s, u"NAME"_s, u"LAST"_s});
    table.addRow({u"10"_s, u"Onboard configuration"_s, u"x"_s});
    table.addRow({u"2"_s, QString(), u"yz"_s});
    QCOMPARE(table.render(), u"INDEX  NAME                   LAST\n"
                             "10     Onboard configuration  x\n"
                             "2                             yz\n"_s);
}

void CliFormatTest::escapesControlCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain text stays") << u"Game 2 \\ \"x\" ~"_s << u"Game 2 \\ \"x\" ~"_s;
    QTest::newRow("text beyond ASCII stays")
        << u"\u914d\u7f6e \u00e9\u00a0\u2028"_s << u"\u914d\u7f6e \u00e9\u00a0\u2028"_s;
    QTest::newRow("terminal title and clear screen")
        << u"\x1b]0;owned\x07\x1b[2J"_s << u"\\x1b]0;owned\\x07\\x1b[2J"_s;
    QTest::newRow("C0 bounds, DEL") << u"\0\x1f\x20\x7f"_s << u"\\x00\\x1f \\x7f"_s;
    QTest::newRow("line breaks and tab") << u"a\r\nb\tc"_s << u"a\\x0d\\x0ab\\x09c"_s;
    QTest::newRow("C1 bounds") << u"\x80\x9b\x9f"_s << u"\\x80\\x9b\\x9f"_s;
}

void CliFormatTest::escapesControlCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QCOMPARE(TerminalText::escaped(text), shown);
    // Every table cell, so the columns line up on what the terminal shows.
    TextTable table;
    table.addRow({text, u"|"_s});
    table.addRow({QString(), u"|"_s});
    QCOMPARE(table.render(), shown + u"  |\n"_s + QString(shown.size() + 2, u' ') + u"|\n"_s);
}

void CliFormatTest::tracesReportsAsHexLines() {
    QByteArray frame(63, '\0');
    frame[0] = char(0x0f);
    frame[62] = char(0xab);
    const QString output = ReportLine::output(0xf0, frame);
    QVERIFY(output.startsWith(u"> f0 0f 00 "_s));
    QVERIFY(output.endsWith(u" 00 ab"_s));
    QCOMPARE(output.size(), 2 + 64 * 3 - 1);
    QCOMPARE(ReportLine::input(QByteArray("\x0e\xa5\x0B", 3)), u"< 0e a5 0b"_s);
}

void CliFormatTest::showsRecordsAsTextAndJson() {
    const QList<ProfileRecord> profiles{{u"onboardConfig"_s, false, {}, {}}, {u"Game"_s, true, {}, {}}};
    const Translate english = [](const QString& key) {
        return key == u"onboardConfig"_s ? u"Onboard configuration"_s : key;
    };
    const CommandOutput listed = RecordViews::profiles(profiles, 1, english);
    QCOMPARE(listed.text, u"INDEX  ACTIVE  NAME\n"
                          "0              Onboard configuration\n"
                          "1      *       Game\n"_s);
    const QJsonArray json = listed.json.toArray();
    QCOMPARE(json.at(0).toObject().value(u"name"_s).toString(), u"onboardConfig"_s);
    QCOMPARE(json.at(1).toObject().value(u"current"_s).toBool(), true);
    QCOMPARE(QJsonDocument::fromJson(listed.render(true).toUtf8()).array(), json);
    QCOMPARE(listed.render(false), listed.text);

    QCOMPARE(RecordViews::usbId(0xa8a4, 0x1f), u"a8a4:001f"_s);
    QCOMPARE(RecordViews::connectionName(ConnectionKind::Cable), u"cable"_s);
    QCOMPARE(RecordViews::connectionName(ConnectionKind::Receiver), u"receiver"_s);
    QCOMPARE(RecordViews::connectionName(ConnectionKind::NotRead), u"unknown"_s);
}

QTEST_GUILESS_MAIN(CliFormatTest)
#include "cliformattest.moc"
