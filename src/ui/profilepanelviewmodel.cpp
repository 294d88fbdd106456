#include "ui/profilepanelviewmodel.h"

#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/rules/onboardname.h"
#include "session/rules/profileedit.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profilenamerules.h"
#include "session/settingsstore.h"
#include "session/userfile.h"
#include "ui/profilelistmodel.h"
#include "ui/toastmodel.h"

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
      m_translate([](const QString& key) { return key; }),
      m_folder(QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))) {
    ProfileStore* store = m_session.profile();
    connect(store, &ProfileStore::profilesChanged, this, &ProfilePanelViewModel::showProfiles);
    // The product's list is read once the mouse has named its product.
    connect(store, &ProfileStore::productNameChanged, this, &ProfilePanelViewModel::normaliseOnboardNames);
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
    const ProfileActions::Activation activation = co_await ProfileActions::activate(m_session, profile);
    if (!self)
        co_return;
    setActivating(false);
    if (activation == ProfileActions::Activation::NotReached)
        toast(outcome(QStringLiteral("activateFail"), QStringLiteral("profileNotReached"),
                      ToastDescription::Status::Error, ToastDescription::Duration::Long));
    else if (activation == ProfileActions::Activation::Gone)
        tellGone();
}

void ProfilePanelViewModel::tellGone() {
    toast(outcome(QStringLiteral("profileGone"), {}, ToastDescription::Status::Error,
                  ToastDescription::Duration::Long, BelowHeader));
}

QString ProfilePanelViewModel::createNameError(const QString& name) const {
    return shown(::createNameError(name, m_session.profile()->profiles()));
}

QString ProfilePanelViewModel::create(const QString& name) {
    if (const std::optional<UserMessage> error = ProfileActions::create(m_session, name))
        return shown(error);
    toast(outcome(QStringLiteral("createSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Long, BelowHeader));
    return {};
}

QString ProfilePanelViewModel::renameNameError(const QString& profileId, const QString& profileName,
                                               const QString& name) const {
    const std::optional<int> position = m_session.profile()->positionOf({profileId, profileName});
    if (!position)
        return m_translate(QStringLiteral("profileGone"));
    return shown(::renameNameError(name, *position, m_session.profile()->profiles()));
}

QString ProfilePanelViewModel::rename(const QString& profileId, const QString& profileName,
                                      const QString& name) {
    const auto refusal = ProfileActions::rename(m_session, {profileId, profileName}, name);
    if (!refusal) {
        toast(outcome(QStringLiteral("succeededRename"), {}, ToastDescription::Status::Success,
                      ToastDescription::Duration::Short));
        return {};
    }
    if (const auto* error = std::get_if<UserMessage>(&*refusal))
        return shown(*error);
    // Another program deleted it meanwhile (the onboard row offers no rename).
    return m_translate(QStringLiteral("profileGone"));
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
    const std::optional<EditRefusal> refusal = ProfileActions::remove(m_session, {profileId, profileName});
    if (!refusal)
        toast(outcome(QStringLiteral("deleteSuccess"), {}, ToastDescription::Status::Success,
                      ToastDescription::Duration::Short));
    // Another program may have activated it since the confirmation opened.
    else if (refusal == EditRefusal::ProfileInUse)
        refuseDeletingTheProfileInUse();
    else if (refusal == EditRefusal::NoSuchProfile)
        tellGone();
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
    const ImportOutcome imported = ProfileActions::importFile(m_session, std::get<QByteArray>(content));
    if (const auto* refusal = std::get_if<ImportRefusal>(&imported))
        return refused(refusal->toastKey, refusal->descriptionKey);
    if (std::holds_alternative<ProfileRecord>(imported))
        toast(outcome(QStringLiteral("importSuccess"), {}, ToastDescription::Status::Success,
                      ToastDescription::Duration::Long, BelowHeader));
}

QString ProfilePanelViewModel::exportFileName(const QString& profileName) const {
    return ProfileExportFile::fileName(profileName, m_translate);
}

void ProfilePanelViewModel::exportTo(const QString& profileId, const QString& profileName, const QUrl& file) {
    const std::optional<ProfileActions::ExportRefusal> refusal =
        file.isLocalFile() ? ProfileActions::exportTo(m_session, {profileId, profileName}, file.toLocalFile())
                           : std::optional<ProfileActions::ExportRefusal>(file.toString());
    if (refusal && std::holds_alternative<EditRefusal>(*refusal))
        return tellGone();
    if (refusal) {
        toast(outcome(QStringLiteral("exportFail"), QStringLiteral("fileNotWritten"),
                      ToastDescription::Status::Error, ToastDescription::Duration::Long));
        return;
    }
    rememberFolder(file);
    toast(outcome(QStringLiteral("exportSuccess"), {}, ToastDescription::Status::Success,
                  ToastDescription::Duration::Short));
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

QString ProfilePanelViewModel::shown(const std::optional<UserMessage>& message) const {
    return message ? message->text(m_translate) : QString();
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
