#pragma once

#include "sim/simulatedhidaccess.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QQmlEngine;
class QQuickWindow;

// The demo program's bus: a cabled mouse and a receiver, granted already, and the menu that unplugs and
// replugs each and presses the mouse's DPI button, so every screen can be tried without the hardware.
class DemoControls : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool cablePlugged READ cablePlugged NOTIFY pluggedChanged)
    Q_PROPERTY(bool receiverPlugged READ receiverPlugged NOTIFY pluggedChanged)

public:
    // The simulated bus with both devices plugged in.
    static std::unique_ptr<SimulatedHidAccess> makeBus();

    explicit DemoControls(SimulatedHidAccess& bus, QObject* parent = nullptr);

    bool cablePlugged() const { return m_cable != nullptr; }
    bool receiverPlugged() const { return m_receiver != nullptr; }

    // Puts the demo menu into the window's corner; an error text when it could not be made.
    QString showIn(QQmlEngine& engine, QQuickWindow* window);

public slots:
    void toggleCable();
    void toggleReceiver();
    // On the cabled mouse, or on the receiver's mouse when the cable is out.
    void pressDpiButton();

signals:
    void pluggedChanged();

private:
    void toggle(QPointer<SimulatedHidDevice>& device, bool cable);

    SimulatedHidAccess& m_bus;
    QPointer<SimulatedHidDevice> m_cable;
    QPointer<SimulatedHidDevice> m_receiver;
};
