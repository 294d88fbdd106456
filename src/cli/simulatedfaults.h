#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The faults the virtual mouse and receiver of --simulate show, each chosen by one --fault option, so
// that a script can see how the program behaves when a device misbehaves. They apply to both devices.
struct SimulatedFaults {
    static constexpr int MaxLatencyMs = 60000;

    // One form a --fault value takes, as the help lists it, and what the devices then do.
    struct Form {
        QString value; // "latency=MS"
        QString effect;
    };
    static const QList<Form>& forms();

    bool silent = false;                  // frames never reach the mouse, so nothing answers
    std::chrono::milliseconds latency{0}; // each reply arrives this long after its request
    bool foreign = false;                 // a report that is not the reply arrives just before each reply
    std::optional<int> unplugAfter;       // the device leaves as the output report after this many goes out

    // Adds the fault a --fault value names, as "silent", "latency=MS", "foreign" or "unplug-after=N";
    // why the value is refused otherwise.
    std::optional<QString> add(const QString& value);

    friend bool operator==(const SimulatedFaults&, const SimulatedFaults&) = default;
};
