#pragma once

#include "session/recordref.h"
#include "session/rules/profilefollow.h"

#include <QCoro/QCoroFwd>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

class ForegroundWatcher;
class SettingsStore;
class TrayMice;

// Makes the present mice's profiles follow the program in front (ProfileFollow), while the program runs with
// its window shown or hidden. It acts once the front has stayed on one window for the settle time, so that
// Alt+Tab through a linked program loads nothing, and on a mouse as soon as its session opens. Each
// product's state is kept in the settings, so that a restart while a game is in front still brings the
// profile from before back.
class ProgramSwitcher : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds SettleTime{300};
    // The settle timer's object name, for whoever looks at the program's objects (a debugger, a bench).
    static inline const QString SettleTimerName = QStringLiteral("profileSettle");

    static QString stateKey(const QString& device);

    // Whether the device's profile in use was loaded for the program in front, not chosen by the user.
    bool choseAutomatically(const QString& device);

    ProgramSwitcher(ForegroundWatcher& watcher, TrayMice& mice, SettingsStore& settings,
                    QObject* parent = nullptr);

signals:
    // The profile did not load into the device; reasonKey is the failure's catalogue key. Told once: the
    // load is not tried again while its program stays in front.
    void switchFailed(const QString& device, const QString& profileName, const QString& reasonKey);
    // Every open device followed the front that settled.
    void frontFollowed();
    // What choseAutomatically() answers may have changed.
    void followChanged();

private:
    void followFront();
    void followArrivals();
    void follow(const QString& device);
    void takeProfileChange(const QString& device);
    QCoro::Task<void> load(QString device, RecordRef profile);
    ProfileFollow::State state(const QString& device);
    void keep(const QString& device, const ProfileFollow::State& state);

    ForegroundWatcher& m_watcher;
    TrayMice& m_mice;
    SettingsStore& m_settings;
    QTimer* m_settle;
    // The open devices' marked active profiles (their identities) as last seen: a change that is no load
    // of ours is the user's choice.
    QHash<QString, QString> m_active;
    QSet<QString> m_loading;
    // Devices whose load of ours ran while the front settled again: they follow it once the load ends.
    QSet<QString> m_refollow;
    // Held here too, as a failed load is not kept across a restart.
    QHash<QString, ProfileFollow::State> m_states;
};
