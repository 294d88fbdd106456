#pragma once

#include "hid/hiddeviceentry.h"
#include "hid/hidtypes.h"
#include "keys/translate.h"
#include "protocol/defaultconfig.h"
#include "protocol/macrorecord.h"
#include "protocol/macrouploadresult.h"
#include "protocol/modeldescription.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"
#include "protocol/mouseprotocol.h"
#include "session/devicelock.h"
#include "session/editlanding.h"
#include "session/initialreads.h"
#include "session/macrostore.h"
#include "session/recordref.h"

#include <QCoro/QCoroFwd>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class HidRegistry;
class ProfileStore;
class SettingsStore;
struct ProfileRecord;

// The state of one connected mouse and the operations that act on it as a whole: choosing and opening it,
// the initial reads, the notifications that keep battery, DPI level and polling rate current, the resets and
// loading a stored profile. Every screen of a page and the command line read and change the mouse through
// one session; there is no other device state.
//
// A second connect may start while the first still reads (a device arriving meanwhile): both go on, their
// exchanges line up in the device's queue and each field keeps what was set last. A session destroyed while
// it waits on the mouse ends its operations without touching anything.
class DeviceSession : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("session/macrostore.h")
    Q_MOC_INCLUDE("session/profilestore.h")
    Q_PROPERTY(bool deviceStatus READ deviceStatus NOTIFY deviceStatusChanged)
    Q_PROPERTY(MouseProtocol* connectedMouse READ connectedMouse NOTIFY connectedMouseChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(QString deviceVersion READ deviceVersion NOTIFY deviceVersionChanged)
    Q_PROPERTY(QString dongleVersion READ dongleVersion NOTIFY dongleVersionChanged)
    Q_PROPERTY(QString connectMode READ connectMode NOTIFY connectModeChanged)
    Q_PROPERTY(bool hasMacroType4 READ hasMacroType4 NOTIFY hasMacroType4Changed)
    Q_PROPERTY(QJsonArray mouseLayout READ mouseLayoutJson NOTIFY mouseLayoutChanged)
    Q_PROPERTY(QJsonArray mouseKeys READ mouseKeysJson NOTIFY mouseKeysChanged)
    Q_PROPERTY(QJsonObject mouseDPIInfo READ mouseDPIInfoJson NOTIFY mouseDPIInfoChanged)
    Q_PROPERTY(QJsonArray mouseDPIGroups READ mouseDPIGroupsJson NOTIFY mouseDPIGroupsChanged)
    // An empty object while no configuration has been read.
    Q_PROPERTY(QJsonObject mouseConfigInfo READ mouseConfigInfoJson NOTIFY mouseConfigInfoChanged)
    Q_PROPERTY(bool dpiSyncData READ dpiSyncData WRITE setDpiSyncData NOTIFY dpiSyncDataChanged)
    Q_PROPERTY(int mouseDpi READ mouseDpi NOTIFY mouseDpiChanged)
    Q_PROPERTY(int mouseReportRate READ mouseReportRate NOTIFY mouseReportRateChanged)
    Q_PROPERTY(int battery READ battery NOTIFY batteryChanged)
    Q_PROPERTY(int chargeFlag READ chargeFlag NOTIFY chargeFlagChanged)
    Q_PROPERTY(int mouseStatus READ mouseStatus NOTIFY mouseStatusChanged)
    Q_PROPERTY(QString currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(int selKeyIndex READ selKeyIndex WRITE setSelKeyIndex NOTIFY selKeyIndexChanged)
    Q_PROPERTY(ProfileStore* profile READ profile CONSTANT)
    Q_PROPERTY(MacroStore* macro READ macro CONSTANT)

public:
    static inline const QString InitialVersion = QStringLiteral("1.0.1");
    static inline const QString InitialConnectMode = QStringLiteral("USB");
    static inline const QString InitialTab = QStringLiteral("home");
    static inline const QString MacroType4Version = QStringLiteral("2.0.0");

    // translate: the text lookup that names the buttons read from the mouse.
    DeviceSession(HidRegistry& registry, SettingsStore& settings, Translate translate,
                  QObject* parent = nullptr);
    ~DeviceSession() override;

    // What the slider and level list use until a model description is loaded.
    static DpiRange initialDpiRange();

    // The device a connect opens: a single one whatever its name; with several, the one of that name, or
    // the lowest vendor id (the cabled mouse before the receiver) when no name is asked for.
    static std::optional<HidDeviceEntry> chooseDevice(QList<HidDeviceEntry> devices,
                                                      const QString& productName);

    // -1, 0 or 1. Pieces compare as numbers; a piece that is missing on the right or is not a number
    // compares as equal, so "2.0" equals "2.0.0".
    Q_INVOKABLE static int compareVersions(const QString& a, const QString& b);

    bool deviceStatus() const { return m_deviceStatus; }
    MouseProtocol* connectedMouse() const { return m_connectedMouse; }
    QString deviceName() const { return m_deviceName; }
    QString deviceId() const { return m_deviceId; }
    QString deviceVersion() const { return m_deviceVersion; }
    QString dongleVersion() const { return m_dongleVersion; }
    QString connectMode() const { return m_connectMode; }
    bool hasMacroType4() const { return m_hasMacroType4; }
    const QList<KeyLayout>& mouseLayout() const { return m_mouseLayout; }
    const QList<MouseKey>& mouseKeys() const { return m_mouseKeys; }
    const DpiRange& mouseDPIInfo() const { return m_mouseDPIInfo; }
    const QList<DpiLevel>& mouseDPIGroups() const { return m_mouseDPIGroups; }
    const std::optional<MouseConfig>& mouseConfigInfo() const { return m_mouseConfigInfo; }
    bool dpiSyncData() const { return m_dpiSyncData; }
    int mouseDpi() const { return m_mouseDpi; }
    int mouseReportRate() const { return m_mouseReportRate; }
    int battery() const { return m_battery; }
    int chargeFlag() const { return m_chargeFlag; }
    int mouseStatus() const { return m_mouseStatus; }
    QString currentTab() const { return m_currentTab; }
    int selKeyIndex() const { return m_selKeyIndex; }
    // The profile the session shows, and the one its edits belong to.
    const RecordRef& currentProfile() const { return m_currentProfile; }
    // Where the current profile stands in the stored list; -1 once it has gone.
    int profileIndex() const;
    ProfileStore* profile() const { return m_profile; }
    MacroStore* macro() const { return m_macro; }
    // Which of the last connection's initial reads the mouse answered.
    const InitialReads& initialReads() const { return m_initialReads; }

    QJsonArray mouseLayoutJson() const;
    QJsonArray mouseKeysJson() const;
    QJsonObject mouseDPIInfoJson() const;
    QJsonArray mouseDPIGroupsJson() const;
    QJsonObject mouseConfigInfoJson() const;

    void setMouseKeys(const QList<MouseKey>& keys);
    void setMouseConfigInfo(const MouseConfig& config);
    void setDpiSyncData(bool sync);
    void setCurrentTab(const QString& tab);
    void setSelKeyIndex(int index);

    // An edited configuration record, which belongs to the current profile: the session shows it at once.
    // Under the device's lock the mouse's block is read again and only what the edit changed is written over
    // it, so that a change made elsewhere meanwhile stays; the session then shows, and the edit's profile
    // stores, what the mouse took, so the profile never holds a record the mouse was not given. If the
    // mouse holds another profile by then (activated meanwhile, here or by another program), the edit goes
    // into its own profile's stored record only. When the mouse did not take it, the session goes back to
    // the record it had (unless a later edit replaced this one meanwhile) and asks the DPI tab to read that
    // again; without a mouse nothing changes.
    QCoro::Task<EditLanding> writeConfig(MouseConfig config);
    // An edited button list of the current profile, written as writeConfig writes a record: shown at once,
    // merged with the mouse's block under the device's lock, stored once the mouse has taken it; when the
    // mouse did not, the session goes back to the list it had (unless a later edit replaced this one).
    // Without a mouse the profile stores it all the same, so that an assignment made while the mouse is
    // away is not lost.
    QCoro::Task<EditLanding> writeKeys(QList<MouseKey> keys);

    // Chooses the mouse among the granted devices that match the filters, opens it and reads it. With
    // several devices the one named productName (the lowest vendor id when the name is empty, so the
    // cabled mouse before the receiver); a single device whatever its name. False when none was chosen or
    // the device has no model description.
    QCoro::Task<bool> connectMouse(QList<HidFilter> filters, QString productName = {});
    // The product's stored profiles and macros, the current profile the one marked active, as a connect
    // opens them but without the mouse: for what works on the stored lists alone.
    void openStoredLists(const QString& productName);
    // Forgets the mouse without telling it anything; its channel stays open.
    void disconnectMouse();

    // The model's factory function for one button, written as writeKeys writes. Not reached without a
    // mouse and for a button the model does not have.
    QCoro::Task<EditLanding> resetSingleKey(int index);
    // The model's factory buttons through the factory button frame: shown at once, stored once the mouse has
    // answered, put back when it did not. Not reached without a mouse.
    QCoro::Task<EditLanding> resetAllMouseKeys();
    // The model's factory configuration, then its buttons, each sent in turn and stored into the current
    // profile once the mouse has answered; the other profiles and the macros stay. Not reached when a part
    // did not reach the mouse: what did not is neither shown nor stored. If the mouse holds another profile
    // by then, the reset profile's stored record alone takes the factory settings.
    QCoro::Task<EditLanding> restoreFactorySettings();
    // Makes the profile the current one and sends it to the mouse, buttons first, as it is stored when the
    // device's lock is taken; once the mouse has taken both, marks it active before the lock is let go, so
    // that an edit waiting for the lock finds the mouse holding it. While it runs, the session does not
    // follow the stored active mark. When the mouse did not take it, or the profile has gone, the session
    // goes back to the profile and the records it showed before, and false comes back.
    QCoro::Task<bool> loadProfile(RecordRef profile);
    // Deletes a macro while every button keeps calling the macro it was given, in the session, in every
    // profile and on the mouse, whose macro memory is written anew; buttons that called the deleted macro
    // get back their factory function. The upload's outcome; nothing is sent without a mouse, nor when the
    // macro has gone already.
    QCoro::Task<MacroUploadResult> deleteMacro(RecordRef macro);
    // The macro editor's save: the change applied to the stored list, unless the list it makes would not
    // fit the mouse's macro memory (then nothing is stored or sent). With a mouse, the whole list is
    // uploaded, then the buttons that call one of the macros that were there before are given their
    // macro's type (code3), each write awaited. Without one, the list is only stored.
    QCoro::Task<MacroUploadResult> saveMacros(MacroStore::Change change);

signals:
    void deviceStatusChanged();
    void connectedMouseChanged();
    void deviceNameChanged();
    void deviceIdChanged();
    void deviceVersionChanged();
    void dongleVersionChanged();
    void connectModeChanged();
    void hasMacroType4Changed();
    void mouseLayoutChanged();
    void mouseKeysChanged();
    void mouseDPIInfoChanged();
    void mouseDPIGroupsChanged();
    void mouseConfigInfoChanged();
    void dpiSyncDataChanged();
    void mouseDpiChanged();
    void mouseReportRateChanged();
    void batteryChanged();
    void chargeFlagChanged();
    void mouseStatusChanged();
    void currentTabChanged();
    void selKeyIndexChanged();
    void currentProfileChanged();

private:
    // How a button list reaches the mouse: as the button block, or as the frame that restores the factory
    // buttons the list holds.
    enum class KeysFrame { Block, Factory };

    // Where a block's write ended up, and what the mouse took when it took it.
    template <typename Block> struct BlockWrite {
        EditLanding landing = EditLanding::NotReached;
        Block block{};
    };

    // Shows the list at once and sends it to the connected mouse; stores it into the current profile once
    // the mouse has taken it, puts back the list the session had when it did not.
    QCoro::Task<EditLanding> sendKeys(QList<MouseKey> keys, KeysFrame frame);
    // Under the device's lock, while the mouse holds the profile: reads the block, keeps of edited only what
    // differs from base, writes the result. When the mouse holds another profile, the profile's stored record
    // takes what the edit changed instead, and the mouse is left alone.
    QCoro::Task<BlockWrite<MouseConfig>> writeMergedConfig(QPointer<MouseProtocol> mouse, RecordRef profile,
                                                           std::optional<MouseConfig> base,
                                                           MouseConfig edited);
    QCoro::Task<BlockWrite<QList<MouseKey>>> writeMergedKeys(QPointer<MouseProtocol> mouse, RecordRef profile,
                                                             QList<MouseKey> base, QList<MouseKey> edited,
                                                             KeysFrame frame);
    // Under the device's lock: whether the mouse holds the profile, as the settings file says at this
    // moment (another program's activation marks the profile it loaded before it lets the lock go).
    bool mouseHolds(const RecordRef& profile);
    // The edit goes into the profile's stored record alone: kept there, or nowhere when it has gone.
    EditLanding storeOnly(const RecordRef& profile, const std::function<void(ProfileRecord&)>& edit);
    // The macro list as stored at this moment, uploaded under the device's lock.
    QCoro::Task<MacroUploadResult> uploadStoredMacros(QPointer<MouseProtocol> mouse);
    QCoro::Task<std::optional<DeviceLock>> lockDevice(QPointer<MouseProtocol> mouse) const;
    QCoro::Task<MouseProtocol*> connectHidMouse(QList<HidFilter> filters, QString productName);
    QCoro::Task<void> initAllMouseData(QPointer<MouseProtocol> mouse);
    // The mouse holds part of a profile whose load was interrupted: the active profile is written to it
    // whole, in place of reading it into that profile.
    QCoro::Task<void> restoreActiveProfile(QPointer<MouseProtocol> mouse);
    void applyModelDescription(const DefaultConfig& description);
    // The model's buttons' places and DPI levels, without its factory buttons.
    void applyModelLayout(const DefaultConfig& description);
    // The factory buttons of the connected product's model; none when its description cannot be read.
    QList<MouseKey> factoryKeys() const;
    void takeOverButtons(const DefaultConfig& description, const QList<MouseKey>& deviceKeys,
                         const QList<MacroRecord>& macros);
    void takeOverConfig(const MouseConfig& config);
    void showProfile(const ProfileRecord& record);
    // Another session, the tray or another program activated a profile (or a deletion moved the active one):
    // the session's current profile becomes that one, as the mouse now holds it, so that later edits go
    // into it and not into the profile that was in use.
    void followActiveProfile();
    void setCurrentProfile(const RecordRef& profile);
    // The mouse's own buttons moved its DPI level or polling rate. The record and the current profile
    // follow, so that they keep holding what the mouse holds, and the next write, which keeps only what
    // the user changed, neither moves the mouse back nor misses a level the user then picks.
    void followMouseLevel(const StatusNotice& status);

    void addNotificationListeners(MouseProtocol& mouse);
    void replaceConnection(MouseProtocol* mouse);
    void retire(MouseProtocol* mouse);
    void setDeviceStatus(bool status);

    template <typename T> void assign(T& field, const T& value, void (DeviceSession::*changed)());

    HidRegistry& m_registry;
    Translate m_translate;
    ProfileStore* m_profile;
    MacroStore* m_macro;
    // Connections whose initial reads are still running; a replaced one is deleted once they end.
    QSet<MouseProtocol*> m_reading;

    bool m_deviceStatus = false;
    QPointer<MouseProtocol> m_connectedMouse;
    QString m_deviceName;
    QString m_deviceId;
    QString m_deviceVersion = InitialVersion;
    QString m_dongleVersion = InitialVersion;
    QString m_connectMode = InitialConnectMode;
    bool m_hasMacroType4 = false;
    QList<KeyLayout> m_mouseLayout;
    QList<MouseKey> m_mouseKeys;
    DpiRange m_mouseDPIInfo = initialDpiRange();
    QList<DpiLevel> m_mouseDPIGroups;
    std::optional<MouseConfig> m_mouseConfigInfo;
    bool m_dpiSyncData = true;
    int m_mouseDpi = 0;
    int m_mouseReportRate = 0;
    int m_battery = 0;
    int m_chargeFlag = 0;
    int m_mouseStatus = 0;
    QString m_currentTab = InitialTab;
    int m_selKeyIndex = -1;
    RecordRef m_currentProfile;
    InitialReads m_initialReads;
    int m_loadingProfiles = 0;
    // Counts the configuration records set whole (an edit, a profile shown, a read taken over), so that a
    // write that ends shows what it wrote only when nothing has replaced its record meanwhile; the mouse's
    // own level changes do not count.
    int m_configGeneration = 0;
};
