#pragma once

#include "session/settingsstore.h"
#include "session/storedrecordlist.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcStores)

// One product's list of records as a store holds it: read from its settings key, every change applied to the
// list as it is stored at that moment (other programs share the file), an unreadable stored text kept aside
// before anything replaces it, and the list read back when another program writes it. Until a key is bound,
// changes stay in memory.
template <typename Record> class SharedRecordList {
public:
    using Stored = StoredRecordList<Record>;
    using Edit = std::function<std::optional<QList<Record>>(QList<Record> stored)>;

    struct Policy {
        typename Stored::Reading reading;
        QList<Record> defaults; // what a product with nothing readable stored starts with
        // Whether a change from before to after may be stored.
        std::function<bool(const QList<Record>& before, const QList<Record>& after)> allows;
        QString whatIsStored; // "profiles", named in the warning about an unreadable text
        QString fallback;     // what the warning says is used instead
    };

    // changed runs whenever the list held here changes.
    SharedRecordList(SettingsStore& settings, Policy policy, std::function<void()> changed)
        : m_settings(settings), m_policy(std::move(policy)), m_changed(std::move(changed)) {}

    const QList<Record>& records() const { return m_records; }
    QString productName() const { return m_productName; }

    void bind(const QString& key, const QString& productName) {
        m_key = key;
        m_productName = productName;
        m_keptAside.reset();
        load();
    }

    bool apply(const Edit& edit) {
        const auto allowed = [&](const QList<Record>& stored) -> std::optional<QList<Record>> {
            std::optional<QList<Record>> next = edit(stored);
            if (next && !m_policy.allows(stored, *next))
                return std::nullopt;
            return next;
        };
        if (m_key.isEmpty()) {
            const std::optional<QList<Record>> next = allowed(m_records);
            if (next)
                adopt(*next);
            return next.has_value();
        }
        const auto changed = Stored::change(
            m_settings, m_key, m_policy.reading, m_policy.defaults, m_keptAside, allowed,
            [this](const QString& text, const QString& problem) { setAside(text, problem); }, m_loaded);
        m_loaded = changed.known;
        adopt(changed.stored);
        return changed.applied;
    }

    // Reads the list as the file holds it at this moment, for a step that must not act on a copy another
    // program has replaced since (the change notice from the file comes later, through the event loop).
    void catchUp() {
        apply([](const QList<Record>&) -> std::optional<QList<Record>> { return std::nullopt; });
    }

    // A text equal to the one last read or written here holds nothing new, so a list's own change coming
    // back costs no parsing.
    void reloadIfChanged(const QStringList& keys) {
        if (!m_key.isEmpty() && keys.contains(m_key) && m_settings.get(m_key) != m_loaded.source)
            load();
    }

private:
    void load() {
        const std::optional<QString> text = m_settings.get(m_key);
        m_loaded = Stored::read(text, m_policy.reading);
        if (m_loaded.kind == Stored::Unreadable && text != m_keptAside)
            setAside(*text, m_loaded.problem);
        adopt(m_loaded.recordsOr(m_policy.defaults));
    }

    void setAside(const QString& text, const QString& problem) {
        m_keptAside = text;
        const QString asideKey = m_settings.keepAside(m_key, text, problem);
        qCWarning(lcStores).noquote()
            << QStringLiteral("The stored %1 of %2 cannot be read (%3). They are kept under \"%4\"; %5")
                   .arg(m_policy.whatIsStored, m_productName, problem, asideKey, m_policy.fallback);
    }

    void adopt(const QList<Record>& records) {
        if (records == m_records)
            return;
        m_records = records;
        m_changed();
    }

    SettingsStore& m_settings;
    Policy m_policy;
    std::function<void()> m_changed;
    QString m_productName;
    QString m_key; // empty until bound
    QList<Record> m_records;
    std::optional<QString> m_keptAside; // an unreadable stored text that may now be replaced
    // The stored text last read or written here, parsed: a change finding it unchanged parses nothing.
    Stored m_loaded;
};
