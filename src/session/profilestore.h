#pragma once

#include "protocol/failure.h"
#include "session/profilerecord.h"
#include "session/recordref.h"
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
// A change names its profile by identity (RecordRef), never by position: other programs may share the
// settings file and reorder the list meanwhile, so every change is applied to the list as it is stored at
// that moment, never to the copy held here, and a change written by another program is read back as soon
// as the settings store reports it.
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

    // The identity of the profile at the position in the list held here; a null one outside it.
    RecordRef refAt(int position) const;
    // Where the profile stands in the list held here.
    std::optional<int> positionOf(const RecordRef& profile) const;
    std::optional<ProfileRecord> find(const RecordRef& profile) const;
    // The active profile of the list held here; none before the list is read.
    RecordRef activeRef() const;

    // Each change answers whether it was made. Refused: profiles that are not (or no longer) in the list,
    // a list that would be empty, and growing the list beyond MaxProfiles.
    bool setProfiles(const QList<ProfileRecord>& profiles);
    bool setProfiles(const Change& change);
    // Appends an inactive copy of the profile at the source position under the new name, with an
    // identity of its own.
    bool createProfile(const QString& name, int sourcePosition);
    bool renameProfile(const RecordRef& profile, const QString& name);
    // Links the program (ProgramLinks) to the profile, as the list is stored at this moment. Why not: a name
    // that names no program, a program another profile of the list is linked to, a profile gone. A program
    // the profile is linked to already is done.
    Outcome linkProgram(const RecordRef& profile, const QString& program);
    // Links the programs linked and takes the links to those unlinked away, in one change on the list as
    // stored: all of it or, when a program is refused as linkProgram refuses it, none. Links the profile
    // gained meanwhile from another program stay.
    Outcome relink(const RecordRef& profile, const QStringList& linked, const QStringList& unlinked);
    // Takes the profile's link to the program away, whatever its case; with no program, all its links.
    // False when the profile has gone or held no such link.
    bool unlinkProgram(const RecordRef& profile, const std::optional<QString>& program = std::nullopt);
    // Deleting the active profile first activates its neighbour: the one after it at position 0, otherwise
    // the one before it. The only profile is never deleted.
    bool delProfile(const RecordRef& profile);
    // Replaces the profile with the record, under the profile's identity, made the only active one.
    bool changeProfile(const RecordRef& profile, const ProfileRecord& record);
    bool activeProfile(const RecordRef& profile);
    // The first active profile; with none active, position 0 is activated and answered. Nothing before
    // initProfiles.
    std::optional<ProfileRecord> currentProfile();
    // Changes the profile as it is stored at this moment.
    bool editProfile(const RecordRef& profile, const std::function<void(ProfileRecord&)>& edit);
    bool updateMouseKeys(const RecordRef& profile, const QList<MouseKey>& keys);
    bool updateMouseConfig(const RecordRef& profile, const MouseConfig& config);
    // Keeps every profile's buttons pointing at the macros they were given after the macro at the index
    // was deleted; buttons that called the deleted macro get back their factory function.
    void followMacroDeletion(int deletedIndex, const QList<MouseKey>& factoryKeys);
    // Takes the list as it is stored at this moment, changes another program made included.
    void catchUp() { m_list.catchUp(); }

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
    // Gives the profile the links the change makes of its stored ones (names already normalized), unless a
    // program new to it is another profile's.
    Outcome changeLinks(const RecordRef& profile, const std::function<QStringList(QStringList)>& change);

    QString interruptedLoadKey() const;

    SettingsStore& m_settings;
    SharedRecordList<ProfileRecord> m_list;
    bool m_bound = false;
};
