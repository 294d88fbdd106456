/*
 * Pins down which links may leave the application. A table pairs each address with the verdict
 * expected from the static opensExternally check, and a separate case asks a real ShellCommands
 * object to open a file link and expects a refusal.
 */
#include "ui/shell/shellcommands.h"

#include <QtTest>

class ShellCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void opensExternally_data();
    void opensExternally();
    void refusedLinkIsNotOpened();
};

void ShellCommandsTest::opensExternally_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("external");

    QTest::newRow("https") << "https://example.com/manual" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("mailto") << "mailto:support@example.com" << true;
    QTest::newRow("tel") << "tel:+8612345678" << true;
    // QUrl lower-cases the scheme while parsing, so this row must get the same verdict as "https".
    QTest::newRow("scheme in capitals") << "HTTPS://example.com" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com" << false;
    // Without a scheme, the address matches none of the accepted ones.
    QTest::newRow("relative") << "detail/?productName=K512" << false;
    QTest::newRow("empty") << "" << false;
}

void ShellCommandsTest::opensExternally() {
    QFETCH(QString, url);
    QFETCH(bool, external);
    QCOMPARE(ShellCommands::opensExternally(QUrl(url)), external);
}

void ShellCommandsTest::refusedLinkIsNotOpened() {
    ShellCommands shell(nullptr);
    QVERIFY(!shell.openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
}

QTEST_MAIN(ShellCommandsTest)
#include "shellcommandstest.moc"
