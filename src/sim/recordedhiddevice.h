#pragma once

#include "sim/recordedmouse.h"
#include "sim/simulatedhiddevice.h"

// The vendor interface of a recorded mouse on the simulated bus: it opens and takes writes as the virtual
// mouse's interface does (its faults included), but a recording answers. The virtual mouse the base keeps is
// never asked.
class RecordedHidDevice : public SimulatedHidDevice {
    Q_OBJECT

public:
    RecordedHidDevice(RecordedMouse mouse, const MonotonicClock& clock, QObject* parent = nullptr);

    const RecordedMouse& recording() const { return m_recording; }

signals:
    // The first request the recording does not hold; it goes unanswered.
    void mismatched(const QString& mismatch);

protected:
    QList<QByteArray> answer(quint8 reportId, const QByteArray& data) override;

private:
    static HidDeviceInfo infoOf(const Recording::Facts& facts);

    RecordedMouse m_recording;
};
