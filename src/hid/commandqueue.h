#pragma once

#include "hid/commandline.h"
#include "hid/hidreply.h"

#include <QByteArray>
#include <QCoro/QCoroFwd>
#include <QString>

#include <memory>

class HidChannel;
class HidRegistry;

// Serialises all traffic to one device: requests go out one at a time, in the order they were queued,
// each taking as its reply the next input report that echoes its command byte, the frame's second (or an
// empty reply once the bound has passed). Queues
// made for the same present device, and copies of a queue, share one channel and one line of entries.
class CommandQueue {
public:
    static constexpr int FrameSize = 64;
    // The frame's byte after the report id, which the reply echoes first.
    static constexpr int CommandByte = 1;

    CommandQueue(HidRegistry& registry, QString address);

    QString address() const { return m_address; }
    HidChannel* getHID() const;
    int getVendorIdId() const;
    int getProductId() const;

    // Moves the queue to another address, always with a new channel for it.
    void refresh(QString address);

    // The exchange of one frame, padded with zeros to 64 bytes: the reply's data, empty when the device did
    // not answer in time; failed only when the address has no device to read from.
    QCoro::Task<HidReply> getDeviceData(QByteArray frame = {});
    QCoro::Task<HidReply> sendDeviceData(QByteArray frame = {});
    // A pause of its own in the line.
    QCoro::Task<void> timeout(int milliseconds);
    // One raw output report, sized by its report id, without a read.
    QCoro::Task<HidReply> sendReport(QByteArray bytes = {});

    static QByteArray padFrame(QByteArray frame);

private:
    Completion<HidReply> enqueue(CommandLine::Entry entry);
    static QCoro::Task<void> flushQueue(std::shared_ptr<CommandLine> line, QPointer<HidRegistry> registry);
    // The task that carries out one entry. It is no coroutine of its own, so that an exchange costs one
    // coroutine frame fewer.
    static QCoro::Task<HidReply> process(QPointer<HidChannel> channel, QPointer<HidRegistry> registry,
                                         CommandLine::Kind kind, QByteArray bytes, int delayMs);
    static QCoro::Task<HidReply> replied(HidReply reply);
    static QCoro::Task<HidReply> pause(QPointer<HidRegistry> registry, int milliseconds);
    static QCoro::Task<HidReply> webhid_write_command(QPointer<HidChannel> channel,
                                                      QPointer<HidRegistry> registry, QByteArray frame);
    static QCoro::Task<HidReply> webhid_send_report(QPointer<HidChannel> channel, QString address,
                                                    QByteArray bytes);

    HidRegistry& m_registry;
    QString m_address;
    std::shared_ptr<CommandLine> m_line;
};
