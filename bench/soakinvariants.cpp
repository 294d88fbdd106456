/*
 * Compares the copies of the same state pair by pair: the mouse against what the session shows,
 * the session's current profile against those shown values, and the settings file against the
 * session's lists. Each check stops at the first difference and returns a text that describes it;
 * an empty optional means agreement.
 */
#include "soakinvariants.h"

#include "heldconfiguration.h"
#include "protocol/jsonlist.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/settingsstore.h"
#include "sim/virtualmouse.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonArray& list) {
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// A macro memory no list was ever written to: its directory is still zero.
bool neverWritten(const VirtualMouse& mouse) {
    const QByteArray directory = mouse.macroMemory().left(MacroMemoryImage::EmptyMacroOffset);
    return directory.count('\0') == directory.size();
}

} // namespace

std::optional<QString> SoakInvariants::mouseMatchesSession(const DeviceSession& session,
                                                           VirtualMouse& mouse) {
    const std::optional<MouseConfig>& shown = session.shown().config();
    if (!shown)
        return QStringLiteral("the session shows no configuration");
    // The two fields below are overwritten with the shown values, so that the comparison of the
    // whole structure passes over them.
    MouseConfig held = heldConfiguration(mouse);
    held.light_mode = shown->light_mode;
    held.dpi_flag = shown->dpi_flag;
    if (held != *shown)
        return QStringLiteral("the mouse holds the configuration %1, the session shows %2")
            .arg(compact(held.toJson()), compact(shown->toJson()));

    const QList<MouseKey> buttons = heldButtons(mouse);
    const QList<MouseKey>& keys = session.shown().keys();
    // The sizes are compared first because the loop reads both lists at the same index.
    if (buttons.size() != keys.size())
        return QStringLiteral("the mouse holds %1 buttons, the session shows %2")
            .arg(buttons.size())
            .arg(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Only the function decides; the key's name serves the message alone.
        if (buttons.at(i).function() != keys.at(i).function())
            return QStringLiteral("button %1: the mouse holds %2, the session shows %3 (%4)")
                .arg(i)
                .arg(buttons.at(i).function().bytesText(), keys.at(i).function().bytesText(),
                     keys.at(i).keyName);
    }

    const QList<MacroRecord>& macros = session.macro()->macroList();
    const auto image = MacroMemoryImage::build(macros);
    // Only as many bytes as the image has are compared, so whatever lies behind it in the mouse
    // does not count. An all-zero directory passes too, but only while the stored list is empty.
    // The pointer declared in the condition stays in scope in the else branch, where it is not
    // null.
    if (const auto* bytes = std::get_if<QByteArray>(&image); !bytes)
        return QStringLiteral("the stored macro list (%1 macros) does not fit the mouse").arg(macros.size());
    else if (mouse.macroMemory().left(bytes->size()) != *bytes && !(macros.isEmpty() && neverWritten(mouse)))
        return QStringLiteral("the mouse's macro memory does not hold the stored list of %1 macros %2")
            .arg(macros.size())
            .arg(compact(jsonList(macros)));
    return std::nullopt;
}

std::optional<QString> SoakInvariants::profileMatchesSession(const DeviceSession& session) {
    const QList<ProfileRecord>& profiles = session.profile()->profiles();
    const int index = session.profileIndex();
    // This has to come before the at(index) calls below, which need an index inside the list.
    if (index < 0 || index >= profiles.size())
        return QStringLiteral("the current profile %1 is not one of the %2 stored")
            .arg(index)
            .arg(profiles.size());
    const auto active = int(std::count_if(profiles.begin(), profiles.end(),
                                          [](const ProfileRecord& record) { return record.active; }));
    // The count catches no mark or several, the second test a single mark in the wrong place. With
    // index 1 and only profile 0 marked, the count is 1 and the check still fails.
    if (active != 1 || !profiles.at(index).active)
        return QStringLiteral("profile %1 is in use, but %2 profiles are marked active: %3")
            .arg(index)
            .arg(active)
            .arg(compact(jsonList(profiles)));
    const ProfileRecord& current = profiles.at(index);
    if (current.mouseKeys != session.shown().keys())
        return QStringLiteral("profile %1 stores the buttons %2, the session shows %3")
            .arg(index)
            .arg(compact(jsonList(current.mouseKeys)), compact(jsonList(session.shown().keys())));
    // A session without a configuration compares unequal to every record, so that case ends here
    // too and is printed as none.
    if (current.defaultConfig != session.shown().config())
        return QStringLiteral("profile %1 stores the configuration %2, the session shows %3")
            .arg(index)
            .arg(compact(current.defaultConfig.toJson()), session.shown().config()
                                                              ? compact(session.shown().config()->toJson())
                                                              : QStringLiteral("none"));
    return std::nullopt;
}

std::optional<QString> SoakInvariants::fileMatchesSession(const DeviceSession& session,
                                                          const QString& settingsFile) {
    // New stores on the same file show what a restart would load, so a change the session holds
    // only in memory comes out as a difference. The product names are taken from the session, so
    // both sides are read for the same product.
    SettingsStore settings(settingsFile);
    ProfileStore profiles(settings);
    profiles.initProfiles(session.profile()->productName());
    if (profiles.profiles() != session.profile()->profiles())
        return QStringLiteral("the settings file holds the profiles %1, the session %2")
            .arg(compact(jsonList(profiles.profiles())), compact(jsonList(session.profile()->profiles())));
    MacroStore macros(settings);
    if (macros.initMacro(session.macro()->productName()) != session.macro()->macroList())
        return QStringLiteral("the settings file holds the macros %1, the session %2")
            .arg(compact(jsonList(macros.macroList())), compact(jsonList(session.macro()->macroList())));
    return std::nullopt;
}
