#include "hid/commandqueue.h"

#include "hid/hidchannel.h"
#include "hid/hidregistry.h"
#include "hid/monotonicclock.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcHid)

CommandQueue::CommandQueue(HidRegistry& registry, QString address)
    : m_registry(registry), m_address(address), m_line(registry.commandLine(address)) {
    if (!m_line->channel)
        m_line->channel = new HidChannel(registry, address, &registry);
}

HidChannel* CommandQueue::getHID() const {
    return m_line->channel;
}

int CommandQueue::getVendorIdId() const {
    const HidChannel* channel = getHID();
    return channel ? channel->vendorId() : -1;
}

int CommandQueue::getProductId() const {
    const HidChannel* channel = getHID();
    return channel ? channel->productId() : -1;
}

void CommandQueue::refresh(QString address) {
    m_address = address;
    m_line = m_registry.commandLine(address);
    m_line->replaceChannel(new HidChannel(m_registry, address, &m_registry));
}

QByteArray CommandQueue::padFrame(QByteArray frame) {
    if (frame.size() < FrameSize)
        frame.append(FrameSize - frame.size(), '\0');
    return frame;
}

QCoro::Task<HidReply> CommandQueue::getDeviceData(QByteArray frame) {
    const Completion<HidReply> done = enqueue({CommandLine::Kind::Exchange, frame, 0, {}});
    co_return co_await done;
}

QCoro::Task<HidReply> CommandQueue::sendDeviceData(QByteArray frame) {
    return getDeviceData(frame);
}

QCoro::Task<> CommandQueue::timeout(int milliseconds) {
    const Completion<HidReply> done = enqueue({CommandLine::Kind::Delay, {}, milliseconds, {}});
    co_await done;
}

QCoro::Task<HidReply> CommandQueue::sendReport(QByteArray bytes) {
    const Completion<HidReply> done = enqueue({CommandLine::Kind::RawReport, bytes, 0, {}});
    co_return co_await done;
}

Completion<HidReply> CommandQueue::enqueue(CommandLine::Entry entry) {
    const Completion<HidReply> done = entry.done;
    m_line->entries.push_back(std::move(entry));
    if (!m_line->isFlushing)
        flushQueue(m_line, &m_registry);
    return done;
}

QCoro::Task<> CommandQueue::flushQueue(std::shared_ptr<CommandLine> line, QPointer<HidRegistry> registry) {
    if (line->isFlushing)
        co_return;
    line->isFlushing = true;
    while (!line->entries.empty()) {
        CommandLine::Entry entry = std::move(line->entries.front());
        line->entries.pop_front();
        const HidReply reply =
            co_await process(line->channel, registry, entry.kind, entry.bytes, entry.delayMs);
        entry.done.complete(reply);
    }
    line->isFlushing = false;
}

QCoro::Task<HidReply> CommandQueue::process(QPointer<HidChannel> channel, QPointer<HidRegistry> registry,
                                            CommandLine::Kind kind, QByteArray bytes, int delayMs) {
    // The registry may go while a queue still flushes (the program ending during an exchange): nothing is
    // sent any more, and nothing waits for a timer that went with it.
    if (!registry)
        return replied(HidReply{{}, QStringLiteral("no channel")});
    switch (kind) {
    case CommandLine::Kind::Delay:
        return pause(registry, delayMs);
    case CommandLine::Kind::RawReport: {
        const QString address = channel ? channel->address() : QString();
        return webhid_send_report(channel, address, bytes);
    }
    case CommandLine::Kind::Exchange:
        break;
    }
    return webhid_write_command(channel, registry, bytes);
}

QCoro::Task<HidReply> CommandQueue::replied(HidReply reply) {
    co_return reply;
}

QCoro::Task<HidReply> CommandQueue::pause(QPointer<HidRegistry> registry, int milliseconds) {
    const Completion<HidReply> waited;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, registry, [waited] { waited.complete({}); });
    const HidReply nothing = co_await waited;
    co_return nothing;
}

QCoro::Task<HidReply> CommandQueue::webhid_write_command(QPointer<HidChannel> channel,
                                                         QPointer<HidRegistry> registry, QByteArray frame) {
    if (!channel)
        co_return HidReply{{}, QStringLiteral("no channel")};
    QByteArray padded = padFrame(frame);
    const auto command = static_cast<quint8>(padded.at(CommandByte));
    const HidWriteResult written = co_await channel->hid_write(std::move(padded));
    if (!written.ok())
        qCWarning(lcHid) << written.error;
    if (!channel || !registry)
        co_return HidReply{{}, QStringLiteral("no channel")};
    // The reply is what arrived since the write began; a write that never began reads from now on.
    const qint64 since = written.ok() ? written.startedMs : registry->clock().nowMs();
    co_return co_await channel->readP(since, command);
}

QCoro::Task<HidReply> CommandQueue::webhid_send_report(QPointer<HidChannel> channel, QString address,
                                                       QByteArray bytes) {
    const auto reportId = static_cast<quint8>(bytes.isEmpty() ? 0 : bytes.at(0));
    const qsizetype length = reportId == 0x52 ? 64 : reportId == 0x51 ? 20 : 1000;
    QByteArray buffer = bytes;
    if (buffer.size() < length)
        buffer.append(length - buffer.size(), '\0');
    if (!channel)
        co_return HidReply{{}, QStringLiteral("no channel")};
    const QByteArray data = buffer.mid(1);
    const HidWriteResult sent = co_await channel->sendRawReport(reportId, data);
    qCDebug(lcHid) << "Command for " << address << bytes.toHex(' ')
                   << (sent.ok() ? QStringLiteral("success") : sent.error);
    co_return HidReply{{}, sent.error};
}
