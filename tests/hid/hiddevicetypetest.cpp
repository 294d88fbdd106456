#include "hid/hiddevicetype.h"

#include "hid/hidregistry.h"

#include <QTest>

Q_DECLARE_METATYPE(HidDeviceInfo)

class HidDeviceTypeTest : public QObject {
    Q_OBJECT

private slots:
    void classifies_data();
    void classifies();
    void normalisesTheReceiversName_data();
    void normalisesTheReceiversName();
};

void HidDeviceTypeTest::classifies_data() {
    QTest::addColumn<HidDeviceInfo>("info");
    QTest::addColumn<QString>("type");

    const HidCollection mouse{1, 2};
    const HidCollection keyboard{1, 6};
    const HidCollection gamepad{1, 5};
    const HidCollection joystick{1, 4};
    const HidCollection command{0xFF01, 0x10};
    const HidCollection vendorLow{0xFF00, 1};
    const auto info = [](int vendorId, QList<HidCollection> collections) {
        return HidDeviceInfo{vendorId, 1, QStringLiteral("device"), {}, 1, collections, {}};
    };

    QTest::newRow("no collection list")
        << HidDeviceInfo{0xA8A4, 1, QStringLiteral("x"), {}, 1, std::nullopt, {}} << "unknown";
    QTest::newRow("empty collection list") << info(0x1234, {}) << "unknown";
    QTest::newRow("desktop mouse") << info(0x1234, {mouse}) << "mouse";
    QTest::newRow("button page") << info(0x1234, {{9, 1}}) << "mouse";
    QTest::newRow("keyboard page") << info(0x1234, {{7, 0}}) << "keyboard";
    QTest::newRow("mouse and keyboard is a mouse") << info(0x1234, {keyboard, mouse}) << "mouse";
    QTest::newRow("gamepad") << info(0x1234, {gamepad}) << "gamepad";
    QTest::newRow("joystick") << info(0x1234, {joystick}) << "joystick";
    QTest::newRow("consumer page") << info(0x1234, {{12, 1}}) << "unknown";
    QTest::newRow("foreign vendor collection") << info(0x1234, {command}) << "unknown";
    QTest::newRow("cable, vendor collection only") << info(0xA8A4, {command}) << "mouse";
    QTest::newRow("receiver, vendor collection only") << info(0xA8A5, {command}) << "mouse";
    QTest::newRow("maker's keyboard") << info(0xA8A6, {command}) << "keyboard";
    QTest::newRow("combined receiver") << info(0x3837, {vendorLow}) << "mouse";
    QTest::newRow("maker's id, no vendor collection") << info(0xA8A4, {{12, 1}}) << "unknown";
    QTest::newRow("vendor page just below the range") << info(0xA8A4, {{0xFEFF, 1}}) << "unknown";
}

void HidDeviceTypeTest::classifies() {
    QFETCH(HidDeviceInfo, info);
    QFETCH(QString, type);
    QCOMPARE(hidDeviceTypeName(classifyHidDevice(info)), type);
}

void HidDeviceTypeTest::normalisesTheReceiversName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("listed");
    QTest::newRow("receiver with more words") << "2.4G USB DONGLE Receiver"
                                              << "USB DONGLE";
    QTest::newRow("exact") << "USB DONGLE"
                           << "USB DONGLE";
    QTest::newRow("case differs") << "usb dongle"
                                  << "usb dongle";
    QTest::newRow("cable") << "KRV512QX"
                           << "KRV512QX";
    QTest::newRow("none") << ""
                          << "";
}

void HidDeviceTypeTest::normalisesTheReceiversName() {
    QFETCH(QString, name);
    QFETCH(QString, listed);
    QCOMPARE(HidRegistry::normalizeProductName(name), listed);
}

QTEST_GUILESS_MAIN(HidDeviceTypeTest)
#include "hiddevicetypetest.moc"
