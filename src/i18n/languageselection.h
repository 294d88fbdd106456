#pragma once

#include "i18n/textcatalogue.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The interface language: which catalogue is active, remembered in the settings under "language".
// Lookups fall back to the Chinese catalogue, then to the key itself.
class LanguageSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang NOTIFY languageChanged)
    Q_PROPERTY(QString documentLanguage READ documentLanguage NOTIFY languageChanged)
    // Bumped whenever any text may have changed; bindings that read it are re-evaluated.
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)

public:
    // Where the choice is remembered; the application wires these to its settings store.
    struct Persistence {
        std::function<std::optional<QString>()> read;
        std::function<void(const QString&)> write;
    };

    static inline const QString FallbackCode = QStringLiteral("zh_CN");

    explicit LanguageSelection(Persistence persistence, QString catalogueFolder = QStringLiteral(":/i18n"),
                               QObject* parent = nullptr);

    // "zh" and "zh_CN" give "zh_CN", "en" and "en_US" give "en_US", anything else "zh_CN".
    static QString mapLanguageCode(const QString& code);
    // "zh" for the Chinese codes, "en" for every other.
    static QString documentLanguageFor(const QString& code);

    QString lang() const { return m_lang; }
    QString documentLanguage() const { return documentLanguageFor(m_lang); }
    int revision() const { return m_revision; }

    // The key's text in the active language with its {{placeholders}} filled. Every namespace gives the
    // same catalogue; the argument exists for callers that name one.
    Q_INVOKABLE QString t(const QString& key, const QVariantMap& values = {}, const QString& ns = {}) const;
    QString t(const QString& key, const QHash<QString, QString>& values) const;

    Q_INVOKABLE void changeLanguage(const QString& code);

    // The catalogue of a language code as loaded (nullptr when it could not be read).
    const TextCatalogue* catalogue(const QString& code);

signals:
    void languageChanged();

private:
    void select(const QString& code);

    Persistence m_persistence;
    QString m_folder;
    QString m_lang;
    int m_revision = 0;
    QHash<QString, std::optional<TextCatalogue>> m_catalogues;
};
