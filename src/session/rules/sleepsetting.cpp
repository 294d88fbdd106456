#include "session/rules/sleepsetting.h"

#include "session/rules/performancesettings.h"

#include <algorithm>

void SleepSetting::adopt(int sleepLight) {
    m_value = sleepLight;
    // A mouse may hold up to 255 minutes; what unticking never-sleep brings back is what the slider can show
    // and the screen may write.
    if (m_remembered == InitialMinutes)
        m_remembered =
            sleepLight == 0 ? InitialMinutes : std::min(sleepLight, PerformanceSettings::MaxSleepMinutes);
    m_neverSleep = sleepLight == 0;
}

void SleepSetting::drag(int position) {
    m_value = position;
    m_neverSleep = position == 0;
}

int SleepSetting::release(int position) {
    drag(position);
    m_remembered = position == 0 ? InitialMinutes : position;
    return m_value;
}

int SleepSetting::toggleNeverSleep() {
    m_neverSleep = !m_neverSleep;
    m_value = m_neverSleep ? 0 : m_remembered;
    return m_value;
}
