#pragma once

#include "hid/completion.h"
#include "hid/hiddevice.h"
#include "hid/monotonicclock.h"
#include "sim/latencyline.h"
#include "sim/virtualmouse.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

// The vendor interface of a KRV512QX on a simulated bus. The virtual mouse answers the output reports;
// opens, write completions and replies all arrive later through the event loop, as they would from a
// device's I/O thread, so no caller can come to rely on a reply arriving inside its own call.
//
// Faults may be switched at any time. Each write meets the faults in force when it begins, so a test can
// change them between two writes without touching a write already under way.
class SimulatedHidDevice : public HidDevice {
    Q_OBJECT

public:
    static inline const QString NotOpen = QStringLiteral("the device is not open");

    // The clock stamps writes and reports; it must outlive the device.
    SimulatedHidDevice(VirtualMouse mouse, const MonotonicClock& clock, QObject* parent = nullptr);
    // The same mouse behind an interface described otherwise: its boot-mouse interface, or another
    // maker's device, for listings that must tell them apart.
    SimulatedHidDevice(VirtualMouse mouse, HidDeviceInfo info, const MonotonicClock& clock,
                       QObject* parent = nullptr);
    ~SimulatedHidDevice() override;

    VirtualMouse& mouse() { return m_mouse; }
    // A simulated bus exists in one process only, so no other program can open this interface.
    QString sharedIdentity() const override;

    QCoro::Task<QString> open() override;
    // The simulated interface keeps the last feature report sent under each id and gives it back.
    QCoro::Task<HidWriteResult> sendFeatureReport(quint8 reportId, QByteArray data) override;
    QCoro::Task<std::optional<QByteArray>> receiveFeatureReport(quint8 reportId) override;

    // Frames are lost before they reach the mouse: nothing replies and the mouse's state stays.
    void setSilent(bool silent);
    // Frames of this command still reach the mouse, but its replies are lost: a receiver whose mouse never
    // sends its battery report, for one.
    void setUnanswered(quint8 command, bool unanswered);
    // How long after its write a reply arrives; zero brings it on the next pass of the event loop.
    void setLatency(std::chrono::milliseconds latency);
    // A report (a notification, a late reply) that arrives just before the reply of every write that
    // reaches the mouse; an empty one stops it.
    void setForeignReport(QByteArray report);
    // The reply arrives before the write's completion instead of after it.
    void setReplyBeforeWriteCompletion(bool early);
    // Replies are kept back until releaseHeldReply(); their writes still complete.
    void setHoldingReplies(bool holding);
    // Delivers the oldest held reply on the next pass, stamped stampMs: a report read from the device in
    // time whose dispatch came late. False when no reply is held.
    bool releaseHeldReply(qint64 stampMs);
    // Writes fail with this error without reaching the mouse; an empty one lets them through again.
    void setWriteError(QString error);
    // Opens fail with this error; an empty one lets them succeed again.
    void setOpenError(QString error);

    // The mouse's own reports, arriving on the next pass of the event loop. As from a real interface,
    // reports that arrive while the device is not open are lost.
    void pressDpiButton();
    void reportBattery(quint8 level, bool charging);
    void reportLinkStatus(quint8 status);
    void reportMatch();
    void injectReport(QByteArray data);

    // The device leaves the bus (the access's unplug): pending and later writes fail, no report arrives
    // any more.
    void detach();

protected:
    QCoro::Task<HidWriteResult> writeReport(quint8 reportId, QByteArray data) override;
    // The reports that answer an output report at once; the virtual mouse's, unless another firmware answers.
    virtual QList<QByteArray> answer(quint8 reportId, const QByteArray& data);

private:
    struct PendingWrite {
        quint64 write = 0;
        Completion<HidWriteResult> done;
        qint64 startedMs = 0;
    };

    static HidDeviceInfo infoOf(const VirtualMouse& mouse);

    quint64 beginWrite(const Completion<HidWriteResult>& done);
    QString refusal() const;
    void completeWriteLater(quint64 write, QString error);
    void completeWrite(quint64 write, const QString& error);
    void failPendingWrites();
    void passToMouse(quint64 write, quint8 reportId, const QByteArray& data);
    void deliverLater(QList<QByteArray> reports, std::chrono::milliseconds delay, quint64 writeAfter = 0);
    void deliver(const QList<QByteArray>& reports);
    void deliver(const HidInputReport& report);
    void finishOpen(const Completion<QString>& opened, const QString& error);

    VirtualMouse m_mouse;
    const MonotonicClock& m_clock;
    bool m_detached = false;
    QSet<quint8> m_unanswered;
    // In the order the writes began; rarely more than one, so a search costs less than a map's nodes.
    std::vector<PendingWrite> m_pendingWrites;
    quint64 m_nextWrite = 1;
    std::deque<QByteArray> m_heldReplies;
    QHash<quint8, QByteArray> m_featureReports;

    bool m_silent = false;
    std::chrono::milliseconds m_latency{0};
    QByteArray m_foreignReport;
    bool m_replyBeforeCompletion = false;
    bool m_holdingReplies = false;
    QString m_writeError;
    QString m_openError;
    // Last, so that its thread has ended before anything it could post work about goes.
    std::unique_ptr<LatencyLine> m_latencyLine;
};
