#include "keys/shippedkeydata.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeyData, "krv.keys.data")

const ShippedKeyData& ShippedKeyData::get() {
    static const ShippedKeyData data;
    return data;
}

ShippedKeyData::ShippedKeyData() {
    QString error;
    m_catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath, &error);
    if (!m_catalogue)
        m_error = error;
    m_systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath, &error);
    if (!m_systemKeys)
        m_error = m_error.isEmpty() ? error : m_error + QLatin1Char('\n') + error;
    if (!m_error.isEmpty())
        qCWarning(lcKeyData).noquote() << m_error;
}

const FunctionCatalogue& ShippedKeyData::catalogueOrEmpty() const {
    static const FunctionCatalogue empty;
    return m_catalogue ? *m_catalogue : empty;
}

QList<SystemKeyEntry> ShippedKeyData::translatedSystemKeys(const Translate& translate) const {
    return m_systemKeys ? m_systemKeys->translated(translate) : QList<SystemKeyEntry>{};
}
