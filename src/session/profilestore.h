#pragma once

#include "session/profilerecord.h"
#include "session/sharedrecordlist.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsStore;

// The user's named profiles of one product, kept in the settings store under a key of the product's name.
// Profiles are addressed by their position in the list. Other programs may share the settings file, so
// every change is applied to the list as it is stored at that moment, never to the copy held here, and a
// change written by another program is read back as soon as the settings store reports it.
class ProfileStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName NOTIFY productNameChanged)
    Q_PROPERTY(QJsonArray profiles READ profilesJson NOTIFY profilesChanged)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY profilesChanged)

public:
    static constexpr int MaxProfiles = 6;

    // Runs while the settings file is locked, so it must not write to a settings store of the same file.
    using Change = std::function<QList<ProfileRecord>(QList<ProfileRecord> stored)>;

    explicit ProfileStore(SettingsStore& settings, QObject* parent = nullptr);

    static QString storageKey(const QString& productName);
    // What a product with no stored list starts with: the onboard profile alone, active.
    static QList<ProfileRecord> defaultProfiles();

    QString productName() const { return m_list.productName(); }
    const QList<ProfileRecord>& profiles() const { return m_list.records(); }
    QJsonArray profilesJson() const;
    // The first profile marked active, or 0 when none is: where a session's current profile starts, so
    // that its first reading of the mouse goes into the profile the user last activated.
    int activeIndex() const;

    // Reads the product's list; until then changes stay in memory.
    void initProfiles(const QString& productName);

    // Each change answers whether it was made. Refused: positions outside the list, a list that would be
    // empty, and growing the list beyond MaxProfiles.
    bool setProfiles(const QList<ProfileRecord>& profiles);
    bool setProfiles(const Change& change);
    // Appends an inactive copy of the profile at the source position under the new name.
    bool createProfile(const QString& name, int sourcePosition);
    bool renameProfile(int position, const QString& name);
    // Deleting the active profile first activates its neighbour: the one after it at position 0, otherwise
    // the one before it. The only profile is never deleted.
    bool delProfile(int position);
    // Replaces the profile at the position with the record, made the only active one.
    bool changeProfile(int position, const ProfileRecord& record);
    bool activeProfile(int position);
    // The first active profile; with none active, position 0 is activated and answered. Nothing before
    // initProfiles.
    std::optional<ProfileRecord> currentProfile();
    bool updateMouseKeys(int position, const QList<MouseKey>& keys);
    bool updateMouseConfig(int position, const MouseConfig& config);
    // Keeps every profile's buttons pointing at the macros they were given after the macro at the index
    // was deleted; buttons that called the deleted macro get back their factory function.
    void followMacroDeletion(int deletedIndex, const QList<MouseKey>& factoryKeys);

    // A profile load the mouse may have taken only in part (it left, or stopped answering, between the
    // blocks): until the active profile has been written to the mouse again, what the mouse holds belongs
    // to no profile and must not be read into one. Kept in the settings file, so that whichever program
    // connects next knows it too. Nothing is kept before initProfiles.
    bool loadInterrupted() const;
    void setLoadInterrupted(bool interrupted);

signals:
    void productNameChanged();
    void profilesChanged();

private:
    using Edit = SharedRecordList<ProfileRecord>::Edit;

    bool apply(const Edit& edit) { return m_list.apply(edit); }

    QString interruptedLoadKey() const;

    SettingsStore& m_settings;
    SharedRecordList<ProfileRecord> m_list;
    bool m_bound = false;
};
