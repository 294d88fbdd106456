#pragma once

class HidRegistry;
class SimulatedHidAccess;

// Whether the exchanges with the devices of a simulated bus have ended. A queue's worker keeps running
// after the object that queued the request has gone (a session closed while a silent mouse keeps it
// waiting), and reads the registry and its reply buffers until its last read ends: the bus may go only
// then.
class ExchangeWatch {
public:
    // Both must outlive the watch.
    ExchangeWatch(HidRegistry& registry, const SimulatedHidAccess& bus);

    // No request waits or runs, and no open is under way, on any device of the bus.
    bool settled() const;

    // Waits until settled, within a bound far beyond any reply bound, then lets the objects whose
    // deletion was deferred go; false when the exchanges did not end.
    bool waitUntilSettled() const;

private:
    HidRegistry& m_registry;
    const SimulatedHidAccess& m_bus;
};
