#include "hid/linux/udevhidrawenumerator.h"

#include "hid/hidregistry.h"

#include <QTest>

class UdevHidrawEnumeratorTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheDeviceByItsUsbProductString_data();
    void namesTheDeviceByItsUsbProductString();
};

// What udev tells of a node: the product attribute of its USB device (none when the HID device does not
// sit on USB), and HID_NAME, which the kernel builds from the maker's and the product's strings.
void UdevHidrawEnumeratorTest::namesTheDeviceByItsUsbProductString_data() {
    QTest::addColumn<QString>("usbProduct");
    QTest::addColumn<QString>("hidName");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("listedAs");

    QTest::newRow("mouse on its cable") << "KRV512QX"
                                        << "Maker KRV512QX"
                                        << "KRV512QX"
                                        << "KRV512QX";
    QTest::newRow("receiver") << "2.4G USB DONGLE"
                              << "Maker 2.4G USB DONGLE"
                              << "2.4G USB DONGLE"
                              << "USB DONGLE";
    QTest::newRow("no USB device above it") << QString() << "Maker KRV512QX"
                                            << "Maker KRV512QX"
                                            << "Maker KRV512QX";
    QTest::newRow("USB device without a product string") << ""
                                                         << "HID a8a4:5120"
                                                         << "HID a8a4:5120"
                                                         << "HID a8a4:5120";
    QTest::newRow("nothing told") << QString() << QString() << QString() << QString();
}

void UdevHidrawEnumeratorTest::namesTheDeviceByItsUsbProductString() {
    QFETCH(QString, usbProduct);
    QFETCH(QString, hidName);
    QFETCH(QString, productName);
    QFETCH(QString, listedAs);

    const QString chosen = UdevHidrawEnumerator::productName(usbProduct, hidName);
    QCOMPARE(chosen, productName);
    QCOMPARE(HidRegistry::normalizeProductName(chosen), listedAs);
}

QTEST_GUILESS_MAIN(UdevHidrawEnumeratorTest)
#include "udevhidrawenumeratortest.moc"
