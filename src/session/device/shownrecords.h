#pragma once

#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"
#include "session/recordref.h"

#include <QList>
#include <QObject>

#include <optional>

struct ProfileRecord;

// What the session shows of the profile in use: which profile that is, and its configuration record and
// button list as the screens see them. An edit shows at once and gets a ticket; when its write ends it
// settles (shows what the mouse took) or is put back, each only while no later change replaced it.
class ShownRecords : public QObject {
    Q_OBJECT

public:
    explicit ShownRecords(QObject* parent = nullptr);

    // The profile the session shows, and the one its edits belong to.
    const RecordRef& profile() const { return m_profile; }
    // None while no configuration has been read.
    const std::optional<MouseConfig>& config() const { return m_config; }
    const QList<MouseKey>& keys() const { return m_keys; }

    void setProfile(const RecordRef& profile);
    // A record taken over whole (read from the mouse, a profile shown, an edit undone): the screens that
    // keep their own copy of it take it again.
    void replaceConfig(const MouseConfig& config);
    // A profile's records, shown whole.
    void show(const ProfileRecord& record);

    // Shown at once; the ticket names the change when the write of an edit ends.
    int show(const MouseConfig& config);
    int show(const QList<MouseKey>& keys);
    // The write ended with the mouse holding block: shown unless a later change replaced the edit.
    void settle(int ticket, const MouseConfig& block);
    void settle(int ticket, const QList<MouseKey>& block);
    // The write reached nothing: what was shown before the edit comes back, unless a later change replaced
    // the edit.
    void putBack(int ticket, const std::optional<MouseConfig>& before);
    void putBack(int ticket, const std::optional<QList<MouseKey>>& before);
    // The mouse's own buttons moved its level or rate: not a change of its own, so a write under way still
    // settles.
    void follow(const MouseConfig& config);

signals:
    void profileChanged();
    void configChanged();
    // The configuration was replaced whole, not edited.
    void configReplaced();
    void keysChanged();

private:
    RecordRef m_profile;
    std::optional<MouseConfig> m_config;
    QList<MouseKey> m_keys;
    // Count the changes of each block, so that a write shows its end only while its edit is the latest.
    int m_configChanges = 0;
    int m_keysChanges = 0;
};
