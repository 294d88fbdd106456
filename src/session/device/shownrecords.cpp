#include "session/device/shownrecords.h"

#include "session/profilerecord.h"

ShownRecords::ShownRecords(QObject* parent) : QObject(parent) {}

void ShownRecords::setProfile(const RecordRef& profile) {
    if (m_profile == profile)
        return;
    m_profile = profile;
    emit profileChanged();
}

int ShownRecords::show(const MouseConfig& config) {
    ++m_configChanges;
    if (m_config != config) {
        m_config = config;
        emit configChanged();
    }
    return m_configChanges;
}

int ShownRecords::show(const QList<MouseKey>& keys) {
    ++m_keysChanges;
    if (m_keys != keys) {
        m_keys = keys;
        emit keysChanged();
    }
    return m_keysChanges;
}

void ShownRecords::replaceConfig(const MouseConfig& config) {
    show(config);
    emit configReplaced();
}

void ShownRecords::show(const ProfileRecord& record) {
    replaceConfig(record.defaultConfig);
    show(record.mouseKeys);
}

void ShownRecords::settle(int ticket, const MouseConfig& block) {
    if (ticket == m_configChanges)
        show(block);
}

void ShownRecords::settle(int ticket, const QList<MouseKey>& block) {
    if (ticket == m_keysChanges)
        show(block);
}

void ShownRecords::putBack(int ticket, const std::optional<MouseConfig>& before) {
    if (before && ticket == m_configChanges)
        replaceConfig(*before);
}

void ShownRecords::putBack(int ticket, const std::optional<QList<MouseKey>>& before) {
    if (before && ticket == m_keysChanges)
        show(*before);
}

void ShownRecords::follow(const MouseConfig& config) {
    if (m_config == config)
        return;
    m_config = config;
    emit configChanged();
}
