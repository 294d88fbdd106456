#pragma once

#include "hid/hiddeviceentry.h"
#include "hid/hidtypes.h"
#include "protocol/mouseprotocol.h"
#include "session/devicelock.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class HidRegistry;

// Which mouse a session talks to: choosing it among the granted devices, opening it, forgetting it, and the
// lock every program takes before it changes that mouse. A connection replaced while its initial reads run
// stays alive until they end, then goes.
class DeviceConnection : public QObject {
    Q_OBJECT

public:
    explicit DeviceConnection(HidRegistry& registry, QObject* parent = nullptr);

    // The device a connect opens: a single one whatever its name; with several, the one of that name, or
    // the lowest vendor id (the cabled mouse before the receiver) when no name is asked for.
    static std::optional<HidDeviceEntry> chooseDevice(QList<HidDeviceEntry> devices,
                                                      const QString& productName);

    // True from the moment a mouse was chosen until it is forgotten.
    bool isOpen() const { return m_open; }
    // The mouse of the current connection; none before the first and after close.
    MouseProtocol* mouse() const { return m_mouse; }

    // Chooses among the granted devices that match the filters and opens the choice, which becomes the
    // current connection. Nothing when none was chosen.
    QCoro::Task<MouseProtocol*> open(QList<HidFilter> filters, QString productName);
    // Forgets the mouse without telling it anything; its channel stays open.
    void close();

    // A connection whose initial reads run is kept until endReading, even when it is replaced meanwhile.
    void beginReading(MouseProtocol* mouse);
    void endReading(MouseProtocol* mouse);

    // Waits for the mouse's lock across programs; nothing when the mouse has gone or another program kept
    // it for the whole wait.
    QCoro::Task<std::optional<DeviceLock>> lock(QPointer<MouseProtocol> mouse) const;

signals:
    void openChanged();
    void mouseChanged();

private:
    void replace(MouseProtocol* mouse);
    void retire(MouseProtocol* mouse);

    HidRegistry& m_registry;
    bool m_open = false;
    QPointer<MouseProtocol> m_mouse;
    QSet<MouseProtocol*> m_reading;
    mutable QString m_lockFolder; // where the mice's locks live, found at the first lock
};
