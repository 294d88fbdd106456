#pragma once

#include "hid/linux/nodefactsreader.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A machine of the test's own: sysfs, /dev, udev's database and rule folders under one temporary folder,
// as NodeFactsReader reads the system's.
class FakeMachine {
public:
    // The mouse's command interface alone: the vendor collection 0xFF01/0x10 with its reports.
    static const QByteArray CommandDescriptor;
    // Its first interface, which the system keeps: a boot mouse.
    static const QByteArray PointerDescriptor;

    FakeMachine();

    NodeFactsReader::Roots roots() const;
    QString path(const QString& relative) const;

    // A hidraw node as the kernel lays it out: the class link to the node's folder under its HID device,
    // which sits under its USB interface and device. Its device node is a plain file of mode 0600.
    void plug(int number, int vendor, int interface, const QByteArray& descriptor,
              const QByteArray& usbProduct);
    void setMode(int number, unsigned mode);
    // udev's database entry of the node, with these lines ("G:uaccess").
    void tag(int number, const QByteArray& tags);
    void installRule();

    // Writes a file, making its folders.
    static void write(const QString& path, const QByteArray& bytes);
    // The kernel's bytes of "user::rw- user:UID:rw- group::--- mask::rw- other::---".
    static QByteArray aclNaming(unsigned uid);

private:
    QTemporaryDir m_dir;
    QString m_root;
};
