#include "session/device/modellayout.h"

ModelLayout::ModelLayout(QObject* parent) : QObject(parent) {}

void ModelLayout::take(const DefaultConfig& description) {
    m_factoryKeys = description.keys;
    if (m_keysLayout == description.keysLayout && m_dpiLevels == description.dpi &&
        m_dpiRange == description.dpiConfig)
        return;
    m_keysLayout = description.keysLayout;
    m_dpiLevels = description.dpi;
    m_dpiRange = description.dpiConfig;
    emit changed();
}
