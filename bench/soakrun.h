#pragma once

#include "devicerig.h"
#include "hid/hidhotplugmonitor.h"
#include "protocol/failure.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <random>

class ConfigWriter;
class DeviceSession;
class SimulatedHidDevice;

// Random user operations on the virtual mouse through the program's own session, profile actions, settings
// writer and command line, from one seed, each followed by the checks of what must hold between the mouse,
// the session and the stored lists. The mouse is unplugged and plugged in again along the program's
// hot-plug path, keeping what it holds on board as a real mouse does.
class SoakRun {
public:
    explicit SoakRun(quint32 seed);
    ~SoakRun();

    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Plugs the mouse in and connects the session; why it did not connect.
    std::optional<QString> start();
    // One operation and the checks after it; why something failed.
    std::optional<QString> step();
    // The checks, the settings file's lists included.
    std::optional<QString> checkAll();
    // The operation step() made last, as a line of the run's log.
    QString lastOperation() const { return m_operation; }

private:
    using Failure = std::optional<QString>;

    int pick(int low, int high);
    bool chance(int percent);
    QString t(const QString& key) const;
    QString nextName(const QString& prefix);

    Failure checkConnected();
    Failure settle();

    Failure editConfig();
    MouseConfig editedConfig();
    Failure assignButton();
    QList<MouseKey> assignedKeys();
    Failure resetOneButton();
    Failure resetAllButtons();
    Failure restoreFactory();
    Failure burst();
    // A button write, and whether it was kept.
    QCoro::Task<Outcome> writeButtons(QList<MouseKey> keys);
    Failure silentWrite();
    Failure createProfile();
    Failure renameProfile();
    Failure activateProfile();
    Failure removeProfile();
    Failure exportAndImport();
    Failure saveMacro();
    Failure deleteMacro();
    Failure batteryReport();
    Failure dpiButton();
    Failure linkStatus();
    Failure replug();
    Failure commandLine();
    QStringList commandLineArguments();
    Failure connectAgain();

    DeviceRig m_rig;
    std::unique_ptr<DeviceSession> m_session;
    ConfigWriter* m_writer;
    SimulatedHidDevice* m_device = nullptr;
    std::mt19937 m_random;
    HidHotplugMonitor::Listener m_onConnect;
    HidHotplugMonitor::Listener m_onRemove;
    std::optional<QCoro::Task<bool>> m_connecting;
    int m_names = 0;
    QString m_operation;
};
