#include "session/rules/sleepsetting.h"

void SleepSetting::adopt(int sleepLight) {
    m_value = sleepLight;
    if (m_remembered == InitialMinutes)
        m_remembered = sleepLight == 0 ? InitialMinutes : sleepLight;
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
