#pragma once

// The sleep card's state: the value shown, whether never-sleep is ticked, and the last value other than
// 0, which unticking never-sleep brings back (at most the slider's end). Each user action returns the
// sleep_light to write.
class SleepSetting {
public:
    static constexpr int InitialMinutes = 10;

    int value() const { return m_value; }
    int remembered() const { return m_remembered; }
    bool neverSleep() const { return m_neverSleep; }

    // A record taken over. Only the initial remembered value follows the record, so that a value the user
    // chose survives records written by other tabs.
    void adopt(int sleepLight);
    void drag(int position);
    int release(int position);
    int toggleNeverSleep();

private:
    int m_value = InitialMinutes;
    int m_remembered = InitialMinutes;
    bool m_neverSleep = false;
};
