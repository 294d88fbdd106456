#include "ui/shell/screenfactory.h"

#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/foreground/desktopentryindex.h"
#include "ui/detail/detailroute.h"
#include "ui/detail/detailviewmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/detail/profiles/profilepanelviewmodel.h"
#include "ui/detail/profiles/programlinksviewmodel.h"
#include "ui/home/grantchooser.h"
#include "ui/home/homeviewmodel.h"
#include "ui/shell/shellobjects.h"
#include "ui/shell/toastmodel.h"

#include <QQmlEngine>

namespace {

// How the desktop's menu names each window's program, in the language; a program without a desktop entry is
// named by its window's title.
QList<ProgramLinksViewModel::Label> labelsOf(const QList<ForegroundProgram>& windows,
                                             const QString& language) {
    const DesktopEntryIndex entries = DesktopEntryIndex::load();
    QList<ProgramLinksViewModel::Label> labels;
    for (const ForegroundProgram& window : windows) {
        const std::optional<DesktopEntry> entry = entries.find(window);
        labels.append(entry ? ProgramLinksViewModel::Label{entry->nameFor(language), entry->icon}
                            : ProgramLinksViewModel::Label{window.title, {}});
    }
    return labels;
}

} // namespace

ScreenFactory::ScreenFactory(Devices devices, LanguageSelection& language, GrantChooser* chooser,
                             Navigate navigate, QObject* parent)
    : QObject(parent), m_devices(devices), m_language(language), m_chooser(chooser),
      m_navigate(std::move(navigate)) {}

ScreenFactory* ScreenFactory::create(QQmlEngine* engine, QJSEngine*) {
    return ShellObjects::lend(ShellObjects::of(engine).screens);
}

DeviceSession* ScreenFactory::makeSession() const {
    LanguageSelection* language = &m_language;
    return new DeviceSession(*m_devices.registry, *m_devices.settings,
                             [language](const QString& key) { return language->t(key); });
}

HomeViewModel* ScreenFactory::home(QObject* owner) {
    if (!m_devices.registry)
        return nullptr;
    auto* model = new HomeViewModel(*m_devices.registry, *m_devices.monitor, makeSession(), m_navigate,
                                    HomeViewModel::DefaultDebounce, Scheduler::system(), owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

DetailViewModel* ScreenFactory::detail(QObject* owner, const QVariantMap& query) {
    if (!m_devices.registry)
        return nullptr;
    const Navigate navigate = m_navigate;
    auto* model = new DetailViewModel(
        makeSession(), *m_devices.monitor, ToastModel::of(qmlEngine(owner)),
        [navigate] { navigate(QStringLiteral("/")); }, DetailRoute::productName(query), {}, owner);
    model->profilePanel()->followShell(m_language, *m_devices.settings);
    model->profilePanel()->links()->followPrograms(
        m_devices.watcher, [language = &m_language](const QList<ForegroundProgram>& windows) {
            return labelsOf(windows, language->lang());
        });
    model->tab<KeyMapViewModel>()->followLanguage(m_language);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}
