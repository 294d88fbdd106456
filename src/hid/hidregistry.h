#pragma once

#include "hid/hiddeviceentry.h"
#include "hid/hidtypes.h"

#include <QCoro/QCoroFwd>
#include <QHash>
#include <QList>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

struct CommandLine;
class HidAccess;
class MonotonicClock;
class ReplyBuffer;

// The directory of the granted interfaces that are the mouse's command interface. Everything above it
// names a device by its address, which stays the same for as long as the device object lives. It also
// keeps the tables every channel and queue of an address share: the address's reply buffer and its
// command line. It holds them for present devices only: a removed device's entry, buffer and line are
// dropped, since every replug is a new address.
class HidRegistry : public QObject {
    Q_OBJECT

public:
    static inline const HidFilter CommandInterface{0xFF01, 0x10};

    static constexpr std::chrono::milliseconds DefaultReplyBound{500};

    // replyBound: how long an exchange waits for its reply on every channel of this registry.
    HidRegistry(HidAccess& access, const MonotonicClock& clock,
                std::chrono::milliseconds replyBound = DefaultReplyBound, QObject* parent = nullptr);
    ~HidRegistry() override;

    HidAccess& access() const { return m_access; }
    const MonotonicClock& clock() const { return m_clock; }
    std::chrono::milliseconds replyBound() const { return m_replyBound; }

    // The listing of the screens and the session: the granted mouse command interfaces, asking for a grant
    // first when there are none or when forced (only a user's action can make that ask the user).
    QCoro::Task<QList<HidDeviceEntry>> devices(bool force = false, QList<HidFilter> filters = {},
                                               bool userAction = false);

    struct GrantOutcome {
        bool failed = false;
        std::optional<HidDeviceEntry> device; // the granted device with the lowest vendor id
    };
    QCoro::Task<GrantOutcome> requestDevice(QList<HidFilter> filters, bool userAction);

    // The granted devices classified as a mouse that carry the command collection; empty on any failure.
    QCoro::Task<QList<HidDevice*>> getFilteredDevices();

    HidDeviceEntry registerDevice(HidDevice* device);
    std::optional<HidDeviceEntry> entry(const QString& address) const;

    // The present device's reply buffer; null for any other address.
    ReplyBuffer* replyBuffer(const QString& address);
    // The present device's line; any other address gets a line of its own, which the registry does not keep.
    std::shared_ptr<CommandLine> commandLine(const QString& address);

    // A name containing "USB DONGLE" becomes exactly that: the receiver is always listed so.
    static QString normalizeProductName(const QString& name);

private:
    void forget(const HidDevice* device);

    HidAccess& m_access;
    const MonotonicClock& m_clock;
    std::chrono::milliseconds m_replyBound;
    QHash<QString, HidDeviceEntry> m_cache;
    QHash<QString, ReplyBuffer*> m_replyBuffers;
    QHash<QString, std::shared_ptr<CommandLine>> m_commandLines;
};
