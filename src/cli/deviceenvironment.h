#pragma once

#include "cli/frametrace.h"
#include "cli/machinefacts.h"
#include "cli/simulatedfaults.h"
#include "hid/hidaccess.h"
#include "keys/translate.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class DeviceSession;
class RecordedMouse;
class SessionRecorder;
class HidRegistry;
class LanguageSelection;
class SettingsStore;

// Everything a command works through, built as the configurator builds it: the HID access (the Linux
// backend granting every node the user may open, or the virtual mouse and receiver), the registry, the
// settings, the language the screens store names in, and one device session.
class DeviceEnvironment : public QObject {
    Q_OBJECT

public:
    struct Options {
        std::unique_ptr<HidAccess> access;
        QString settingsFile;                // empty: the configurator's own
        FrameTrace::Sink trace;              // empty: no trace
        SessionRecorder* recorder = nullptr; // must outlive the environment; null: no recording
        std::chrono::milliseconds replyBound{500};
        MachineFactsSource machine; // what diagnose judges; empty: the virtual bus's devices themselves
    };

    // The Linux backend, or a virtual mouse on its cable and a virtual receiver showing the faults.
    static std::unique_ptr<HidAccess> platformAccess(bool simulate, const SimulatedFaults& faults = {});
    // A bus with the recorded mouse alone; mismatched() of its device tells of a request it does not hold.
    static std::unique_ptr<SimulatedHidAccess> replayAccess(RecordedMouse mouse);

    explicit DeviceEnvironment(Options options, QObject* parent = nullptr);
    ~DeviceEnvironment() override;

    HidRegistry& registry() { return *m_registry; }
    SettingsStore& settings() { return *m_settings; }
    MachineFacts machineFacts(const QList<HidDeviceEntry>& present) const {
        return m_machine ? m_machine(present) : MachineFactsSources::ofVirtualBus(present);
    }
    DeviceSession& session() { return *m_session; }
    // The user's language, in which the screens store the names they give buttons.
    Translate translate() const;
    // What the command line shows: every text key in English.
    Translate english() const;

    // Starts tracing and recording the devices present now and those arriving later.
    QCoro::Task<void> start();

private:
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<LanguageSelection> m_language;
    std::unique_ptr<HidAccess> m_access;
    std::unique_ptr<HidRegistry> m_registry;
    void watch(HidDevice* device);

    FrameTrace* m_trace = nullptr;
    SessionRecorder* m_recorder = nullptr;
    std::unique_ptr<DeviceSession> m_session;
    MachineFactsSource m_machine;
};
