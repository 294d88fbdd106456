#pragma once

#include "keys/translate.h"
#include "protocol/failure.h"
#include "session/recordref.h"
#include "session/rules/usermessage.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeviceSession;
class LanguageSelection;
class ForegroundWatcher;
class ProfileListModel;
class ProgramLinksViewModel;
class SettingsStore;
class ToastModel;
struct ToastDescription;

// The profile panel of the detail screen: the product's profiles with the active one, and activating,
// creating, renaming, deleting, importing and exporting them through the actions the command line uses too.
// The list follows the store, so a change made by another program shows without reopening the screen.
// Names are checked while typed and again, against the list as stored, when confirmed; every outcome is a
// toast, and a refusal leaves the list as it was. A row's actions name its profile by identity (its id and
// the name it showed), so that a dialog left open while other programs change the list acts on its own
// profile or, when that has gone, says so and changes nothing.
class ProfilePanelViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail screen's view model")
    Q_MOC_INCLUDE("ui/detail/profiles/programlinksviewmodel.h")
    Q_PROPERTY(ProfileListModel* profiles READ profiles CONSTANT)
    // The "Link to programs…" dialog's.
    Q_PROPERTY(ProgramLinksViewModel* links READ links CONSTANT)
    // False at the most profiles a product may have: Create and Import are then disabled.
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY profilesChanged)
    Q_PROPERTY(bool activating READ activating NOTIFY activatingChanged)
    // Where the file choosers open: the folder of the last file imported or exported.
    Q_PROPERTY(QUrl folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT)

public:
    // The settings key under which the file choosers' folder is remembered across runs.
    static inline const QString FolderKey = QStringLiteral("profileFileFolder");

    // toasts: where outcomes are told (none without).
    ProfilePanelViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent = nullptr);

    // Names the onboard profile in the current language (its export file, the normalisation of its name
    // at every language change) and remembers the choosers' folder in the settings. Without it names are
    // the catalogue keys and the folder is the documents folder until a file is chosen.
    void followShell(LanguageSelection& language, SettingsStore& settings);

    ProfileListModel* profiles() const { return m_profiles; }
    ProgramLinksViewModel* links() const { return m_links; }
    bool canAdd() const;
    bool activating() const { return m_activating; }
    QUrl folder() const { return m_folder; }
    static int maxNameLength();

    // A click on a row's name; ignored while an activation runs and on the active row.
    Q_INVOKABLE void activate(const QString& profileId, const QString& profileName);
    // The create dialog's rules for the name as typed: the error to show, or "".
    Q_INVOKABLE QString createNameError(const QString& name) const;
    // Confirm in the create dialog: the error to show and keep the dialog open with, or "" once created.
    Q_INVOKABLE QString create(const QString& name);
    Q_INVOKABLE QString renameNameError(const QString& profileId, const QString& profileName,
                                        const QString& name) const;
    // Confirm in the rename dialog: the error, or "" once renamed.
    Q_INVOKABLE QString rename(const QString& profileId, const QString& profileName, const QString& name);
    // Delete in a row's menu: false, with a toast, for the profile in use; true when the confirmation
    // may open.
    Q_INVOKABLE bool mayDelete(const QString& profileId, const QString& profileName);
    // Delete in the confirmation.
    Q_INVOKABLE void remove(const QString& profileId, const QString& profileName);
    Q_INVOKABLE void importFrom(const QUrl& file);
    // The name the save dialog proposes: the profile's name as the list shows it, made a file name.
    Q_INVOKABLE QString exportFileName(const QString& profileName) const;
    Q_INVOKABLE void exportTo(const QString& profileId, const QString& profileName, const QUrl& file);
    // OK in the link dialog: its refusal ({"key", "values"}), or empty once the links are stored.
    Q_INVOKABLE QVariantMap saveLinks();
    // A row's action found its profile gone.
    Q_INVOKABLE void tellGone();

signals:
    void profilesChanged();
    void activatingChanged();
    void folderChanged();

private:
    void setActivating(bool activating);
    void showProfiles();
    void normaliseOnboardNames();
    QCoro::Task<void> load(RecordRef profile);
    // A failure's toast under the title, or the panel's own toast for a profile that has gone or is in use.
    void tell(const Failure& failure, const QString& title);
    // The text a failure shows under a dialog's name field.
    QString shown(const Failure& failure) const;
    QString shown(const std::optional<UserMessage>& nameError, const QString& name) const;
    void refuseDeletingTheProfileInUse();
    void rememberFolder(const QUrl& file);
    void toast(const ToastDescription& description);

    DeviceSession& m_session;
    ToastModel* m_toasts;
    ProfileListModel* m_profiles;
    ProgramLinksViewModel* m_links;
    Translate m_translate;
    SettingsStore* m_settings = nullptr;
    QUrl m_folder;
    bool m_activating = false;
};
