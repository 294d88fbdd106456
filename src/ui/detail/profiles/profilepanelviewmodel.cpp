#include "ui/detail/profiles/profilepanelviewmodel.h"

#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/rules/onboardname.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/rules/profilenamerules.h"
#include "session/settingsstore.h"
#include "session/userfile.h"
#include "ui/detail/profiles/profilelistmodel.h"
#include "ui/detail/profiles/programlinksviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

// The toasts of the create and import flows and the refusal to delete keep the window's header clear.
constexpr int BelowHeader = 60;

ToastDescription outcome(const QString& title, const QString& description, ToastDescription::Status status,
                         ToastDescription::Duration duration, int topOffset = 0) {
    return ToastDescription{.title = title,
                            .description = description,
                            .status = status,
                            .duration = duration,
                            .topOffset = topOffset};
}

} // namespace

ProfilePanelViewModel::ProfilePanelViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_profiles(new ProfileListModel(this)),
      m_links(new ProgramLinksViewModel(*session.profile(), this)),
      m_translate([](const QString& key) { return key; }),
      m_folder(QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))) {
    ProfileStore* store = m_session.profile();
    connect(store, &ProfileStore::profilesChanged, this, &ProfilePanelViewModel::showProfiles);
    // The product's list is read once the mouse has named its product.
    connect(store, &ProfileStore::productNameChanged, this, &ProfilePanelViewModel::normaliseOnboardNames);
    connect(m_links, &ProgramLinksViewModel::followingChanged, this,
            [this] { m_profiles->setFollowing(m_links->following()); });
    showProfiles();
    normaliseOnboardNames();
}

void ProfilePanelViewModel::followShell(LanguageSelection& language, SettingsStore& settings) {
    LanguageSelection* selection = &language;
    m_translate = [selection](const QString& key) { return selection->t(key); };
    connect(&language, &LanguageSelection::languageChanged, this,
            &ProfilePanelViewModel::normaliseOnboardNames);
    m_settings = &settings;
    if (const std::optional<QString> folder = settings.get(FolderKey); folder && QFileInfo(*folder).isDir()) {
        m_folder = QUrl::fromLocalFile(*folder);
        emit folderChanged();
    }
}

bool ProfilePanelViewModel::canAdd() const {
    return m_session.profile()->profiles().size() < ProfileStore::MaxProfiles;
}

int ProfilePanelViewModel::maxNameLength() {
    return int(MaxProfileNameLength);
}

void ProfilePanelViewModel::activate(const QString& profileId, const QString& profileName) {
    const RecordRef profile{profileId, profileName};
    const std::optional<ProfileRecord> record = m_session.profile()->find(profile);
    if (m_activating || (record && record->active))
        return;
    load(profile);
}

QCoro::Task<void> ProfilePanelViewModel::load(RecordRef profile) {
    const QPointer<ProfilePanelViewModel> self(this);
    setActivating(true);
    const Outcome failure = co_await ProfileActions::activate(m_session, profile);
    if (!self)
        co_return;
    setActivating(false);
    if (failure)
        tell(*failure, QStringLiteral("activateFail"));
}

void ProfilePanelViewModel::tell(const Failure& failure, const QString& title) {
    if (failure.key == QLatin1String("profileGone"))
        return tellGone();
    if (failure.key == messageKey(EditRefusal::ProfileInUse))
        return refuseDeletingTheProfileInUse();
    // The onboard profile's refusal has no text: its row offers neither rename nor delete.
    if (failure.key.isEmpty() && title.isEmpty())
        return;
    ToastDescription told = ToastDescription::failed(failure, title);
    told.duration = ToastDescription::Duration::Long;
    toast(told);
}

void ProfilePanelViewModel::tellGone() {
    toast(outcome(QStringLiteral("profileGone"), {}, ToastDescription::Status::Error,
                  ToastDescription::Duration::Long, BelowHeader));
}

QString ProfilePanelViewModel::createNameError(const QString& name) const {
    return shown(::createNameError(name, m_session.profile()->profiles()), name);
}

QString ProfilePanelViewModel::create(const QString& name) {
    if (const Outcome failure = ProfileActions::create(m_session, name))
        return shown(*failure);
    toast(outcome(QStringLiteral("createSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Long, BelowHeader));
    return {};
}

QString ProfilePanelViewModel::renameNameError(const QString& profileId, const QString& profileName,
                                               const QString& name) const {
    const std::optional<int> position = m_session.profile()->positionOf({profileId, profileName});
    if (!position)
        return m_translate(QStringLiteral("profileGone"));
    return shown(::renameNameError(name, *position, m_session.profile()->profiles()), name);
}

QString ProfilePanelViewModel::rename(const QString& profileId, const QString& profileName,
                                      const QString& name) {
    // Another program may have deleted it meanwhile (the onboard row offers no rename).
    if (const Outcome failure = ProfileActions::rename(m_session, {profileId, profileName}, name))
        return shown(*failure);
    toast(outcome(QStringLiteral("succeededRename"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Short));
    return {};
}

bool ProfilePanelViewModel::mayDelete(const QString& profileId, const QString& profileName) {
    const ProfileStore& store = *m_session.profile();
    const std::optional<int> position = store.positionOf({profileId, profileName});
    const std::optional<EditRefusal> refusal = deletionRefusal(position.value_or(-1), store.profiles());
    if (refusal == EditRefusal::ProfileInUse)
        refuseDeletingTheProfileInUse();
    else if (refusal == EditRefusal::NoSuchProfile)
        tellGone();
    return !refusal;
}

void ProfilePanelViewModel::remove(const QString& profileId, const QString& profileName) {
    // Another program may have activated or deleted it since the confirmation opened.
    if (const Outcome failure = ProfileActions::remove(m_session, {profileId, profileName}))
        return tell(*failure, {});
    toast(outcome(QStringLiteral("deleteSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Short));
}

void ProfilePanelViewModel::refuseDeletingTheProfileInUse() {
    ToastDescription refusal = outcome(QStringLiteral("noAllowDel"), {}, ToastDescription::Status::Error,
                                       ToastDescription::Duration::Short, BelowHeader);
    refusal.closable = false;
    toast(refusal);
}

void ProfilePanelViewModel::importFrom(const QUrl& file) {
    const auto refused = [this](const QString& title, const QString& description) {
        toast(outcome(title, description, ToastDescription::Status::Error, ToastDescription::Duration::Long,
                      BelowHeader));
    };
    if (!file.isLocalFile())
        return refused(QStringLiteral("importFail"), QStringLiteral("fileUnreadable"));
    rememberFolder(file);
    const auto content = UserFile::read(file.toLocalFile(), MaxImportFileSize);
    if (std::holds_alternative<QString>(content))
        return refused(QStringLiteral("importFail"), QStringLiteral("fileUnreadable"));
    if (const Outcome failure = ProfileActions::importFile(m_session, std::get<QByteArray>(content))) {
        // An empty file is nothing to import and nothing to tell.
        if (!failure->headline.isEmpty())
            refused(failure->headline, failure->key);
        return;
    }
    toast(outcome(QStringLiteral("importSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Long, BelowHeader));
}

QString ProfilePanelViewModel::exportFileName(const QString& profileName) const {
    return ProfileExportFile::fileName(profileName, m_translate);
}

void ProfilePanelViewModel::exportTo(const QString& profileId, const QString& profileName, const QUrl& file) {
    const Outcome failure =
        file.isLocalFile()
            ? ProfileActions::exportTo(m_session, {profileId, profileName}, file.toLocalFile())
            : Failure{Failure::Kind::Storage, QStringLiteral("fileNotWritten"), {}, file.toString()};
    if (failure)
        return tell(*failure, QStringLiteral("exportFail"));
    rememberFolder(file);
    toast(outcome(QStringLiteral("exportSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Short));
}

QVariantMap ProfilePanelViewModel::saveLinks() {
    // A second click on OK before the dialog has closed finds nothing left to store.
    if (!m_links->edited())
        return {};
    const QVariantMap refused = m_links->apply();
    if (refused.isEmpty())
        toast(outcome(QStringLiteral("linksSaved"), {}, ToastDescription::Status::Success,
                      ToastDescription::Duration::Short));
    return refused;
}

void ProfilePanelViewModel::setActivating(bool activating) {
    m_activating = activating;
    m_profiles->setLoading(activating);
    emit activatingChanged();
}

void ProfilePanelViewModel::showProfiles() {
    m_profiles->setProfiles(m_session.profile()->profiles());
    emit profilesChanged();
}

void ProfilePanelViewModel::normaliseOnboardNames() {
    ProfileStore& store = *m_session.profile();
    if (!::normaliseOnboardNames(store.profiles()))
        return;
    store.setProfiles(
        [](QList<ProfileRecord> stored) { return ::normaliseOnboardNames(stored).value_or(stored); });
}

QString ProfilePanelViewModel::shown(const Failure& failure) const {
    const QString fixedText = failure.values.value(QStringLiteral("text")).toString();
    if (!failure.key.isEmpty())
        return m_translate(failure.key);
    // Only the onboard profile's refusal has no text, and its row offers no rename: the list shown is older
    // than the one stored, as when the profile has gone.
    return fixedText.isEmpty() ? m_translate(QStringLiteral("profileGone")) : fixedText;
}

QString ProfilePanelViewModel::shown(const std::optional<UserMessage>& nameError, const QString& name) const {
    return nameError ? shown(failureOf(*nameError, name)) : QString();
}

void ProfilePanelViewModel::rememberFolder(const QUrl& file) {
    const QString folder = QFileInfo(file.toLocalFile()).absolutePath();
    m_folder = QUrl::fromLocalFile(folder);
    emit folderChanged();
    if (m_settings)
        m_settings->set(FolderKey, folder);
}

void ProfilePanelViewModel::toast(const ToastDescription& description) {
    if (m_toasts)
        m_toasts->show(description);
}
