#include "i18n/languageselection.h"

LanguageSelection::LanguageSelection(Persistence persistence, QString catalogueFolder, QObject* parent)
    : QObject(parent), m_persistence(std::move(persistence)), m_folder(std::move(catalogueFolder)) {
    const std::optional<QString> stored = m_persistence.read ? m_persistence.read() : std::nullopt;
    select(stored && !stored->isEmpty() ? *stored : FallbackCode);
    catalogue(FallbackCode);
}

QString LanguageSelection::mapLanguageCode(const QString& code) {
    if (code == QLatin1String("en") || code == QLatin1String("en_US"))
        return QStringLiteral("en_US");
    return FallbackCode;
}

QString LanguageSelection::documentLanguageFor(const QString& code) {
    return code == QLatin1String("zh_CN") || code == QLatin1String("zh") ? QStringLiteral("zh")
                                                                         : QStringLiteral("en");
}

const TextCatalogue* LanguageSelection::catalogue(const QString& code) {
    auto it = m_catalogues.find(code);
    if (it == m_catalogues.end())
        it = m_catalogues.insert(
            code, TextCatalogue::load(m_folder + QLatin1Char('/') + code + QStringLiteral(".json")));
    return it->has_value() ? &**it : nullptr;
}

void LanguageSelection::select(const QString& code) {
    m_lang = mapLanguageCode(code);
    if (m_persistence.write)
        m_persistence.write(m_lang);
    catalogue(mapLanguageCode(m_lang));
    ++m_revision;
    emit languageChanged();
}

void LanguageSelection::changeLanguage(const QString& code) {
    select(code);
}

QString LanguageSelection::t(const QString& key, const QVariantMap& values, const QString&) const {
    QHash<QString, QString> texts;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        texts.insert(it.key(), it.value().toString());
    return t(key, texts);
}

QString LanguageSelection::t(const QString& key, const QHash<QString, QString>& values) const {
    for (const QString& code : {m_lang, FallbackCode}) {
        const auto it = m_catalogues.constFind(code);
        if (it == m_catalogues.constEnd() || !it->has_value())
            continue;
        if (const std::optional<QString> text = (*it)->text(key))
            return TextCatalogue::fill(*text, values);
    }
    return TextCatalogue::fill(key, values);
}
