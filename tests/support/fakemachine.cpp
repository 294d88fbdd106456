/*
 * Builds a small imitation of a Linux machine's sys, dev, udev data and udev rules folders inside
 * a temporary directory. roots() hands these folders to a NodeFactsReader, and plug() lays out one
 * hidraw device, whose number links its sysfs folder, its dev file and the udev entry written by
 * tag(). The helpers check with QVERIFY, so a failure marks the running test as failed but returns
 * only from the helper.
 */
#include "fakemachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

// fromHex() skips characters that are not hex digits, so the spaces do not change the bytes.
const QByteArray FakeMachine::CommandDescriptor =
    QByteArray::fromHex("0601ff0910a10185f009011500 26ff007508953f8102 85f009019102c0");
const QByteArray FakeMachine::PointerDescriptor =
    QByteArray::fromHex("05010902a10109 01a1000509190129031500250195037501 8102 950175058101 c0c0");

// Members are initialised in declaration order, so m_dir has to be declared ahead of m_root.
FakeMachine::FakeMachine() : m_root(m_dir.path()) {}

void FakeMachine::write(const QString& path, const QByteArray& bytes) {
    // Opening a file does not create its folders. Writing to an existing path replaces its
    // content.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

NodeFactsReader::Roots FakeMachine::roots() const {
    return {path(QStringLiteral("sys")),
            path(QStringLiteral("dev")),
            path(QStringLiteral("run/udev/data")),
            {path(QStringLiteral("etc/udev/rules.d")), path(QStringLiteral("usr/lib/udev/rules.d"))}};
}

QString FakeMachine::path(const QString& relative) const {
    return m_root + QLatin1Char('/') + relative;
}

// With number 3, vendor 0x12 and interface 1 the HID folder is
// sys/devices/usb1/1-3/1-3:1.1/0003:0012:5120.0003, and hidraw/hidraw3 lies below it. A number can
// be plugged once per machine, because making a link that exists fails.
void FakeMachine::plug(int number, int vendor, int interface, const QByteArray& descriptor,
                       const QByteArray& usbProduct) {
    const QString vendorHex = QStringLiteral("%1").arg(vendor, 4, 16, QLatin1Char('0'));
    const QString usb = path(QStringLiteral("sys/devices/usb1/1-%1").arg(number));
    const QString usbInterface = usb + QStringLiteral("/1-%1:1.%2").arg(number).arg(interface);
    const QString hid = usbInterface + QStringLiteral("/0003:%1:5120.000%2").arg(vendorHex).arg(number);
    const QString node = hid + QStringLiteral("/hidraw/hidraw%1").arg(number);
    write(usb + QStringLiteral("/product"), usbProduct + '\n');
    write(usbInterface + QStringLiteral("/bInterfaceNumber"), "0" + QByteArray::number(interface) + '\n');
    // The number fills both places of %3, so device 3 gets a HID_PHYS ending in -3/input1 for
    // interface 1, and the serial SN3.
    write(hid + QStringLiteral("/uevent"),
          QStringLiteral("DRIVER=hid-generic\nHID_ID=0003:0000%1:00005120\n"
                         "HID_NAME=Maker %2\nHID_PHYS=usb-0000:00:14.0-%3/input%4\n"
                         "HID_UNIQ=SN%3\n")
              .arg(vendorHex, QString::fromLatin1(usbProduct))
              .arg(number)
              .arg(interface)
              .toUtf8());
    write(hid + QStringLiteral("/report_descriptor"), descriptor);
    write(node + QStringLiteral("/dev"), QStringLiteral("242:%1\n").arg(number).toUtf8());
    // Writing the dev file just before created the node's folder, which the link needs.
    QVERIFY(QFile::link(hid, node + QStringLiteral("/device")));
    QDir().mkpath(path(QStringLiteral("sys/class/hidraw")));
    QVERIFY(QFile::link(node, path(QStringLiteral("sys/class/hidraw/hidraw%1").arg(number))));
    write(path(QStringLiteral("dev/hidraw%1").arg(number)), {});
    // The mode is set explicitly, since that of a new file depends on the umask.
    setMode(number, 0600);
}

void FakeMachine::setMode(int number, unsigned mode) {
    QVERIFY(::chmod(QFile::encodeName(path(QStringLiteral("dev/hidraw%1").arg(number))).constData(), mode) ==
            0);
}

// The file name repeats the 242:number that plug() writes to dev. A second call replaces the
// earlier tags.
void FakeMachine::tag(int number, const QByteArray& tags) {
    write(path(QStringLiteral("run/udev/data/c242:%1").arg(number)),
          "I:5000000\nE:ID_VENDOR_ID=a8a5\n" + tags + "\n");
}

void FakeMachine::installRule() {
    write(path(QStringLiteral("usr/lib/udev/rules.d/70-krv512qx.rules")), "SUBSYSTEM==\"hidraw\"\n");
}

// Lays out a 4-byte header and five 8-byte entries, 44 bytes in all, little-endian on every host.
// The uid goes into entry 1, which starts at 4 + 8 = 12, so it stands at offset 16.
QByteArray FakeMachine::aclNaming(unsigned uid) {
    const quint32 entries[5][3] = {
        {0x01, 6, ~0u}, {0x02, 6, uid}, {0x04, 0, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    QByteArray bytes(4 + 5 * 8, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<quint32>(2, data);
    for (int i = 0; i < 5; ++i) {
        qToLittleEndian<quint16>(quint16(entries[i][0]), data + 4 + i * 8);
        qToLittleEndian<quint16>(quint16(entries[i][1]), data + 6 + i * 8);
        qToLittleEndian<quint32>(entries[i][2], data + 8 + i * 8);
    }
    return bytes;
}
