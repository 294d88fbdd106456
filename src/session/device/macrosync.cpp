#include "session/device/macrosync.h"

#include "protocol/macromemoryimage.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"
#include "protocol/mouseprotocol.h"
#include "session/device/blockwriter.h"
#include "session/device/deviceconnection.h"
#include "session/device/devicestate.h"
#include "session/device/shownrecords.h"
#include "session/profilestore.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMacroSync, "krv.session.macros")

MacroSync::MacroSync(DeviceConnection& connection, DeviceState& state, ShownRecords& shown,
                     ProfileStore& profiles, MacroStore& macros, BlockWriter& writer, Translate translate,
                     QObject* parent)
    : QObject(parent), m_connection(connection), m_state(state), m_shown(shown), m_profiles(profiles),
      m_macros(macros), m_writer(writer), m_translate(std::move(translate)) {}

QList<MouseKey> MacroSync::factoryKeys() const {
    const auto description = ModelDescriptionLoader::load(ModelTable::findModel(m_state.deviceId()));
    if (const auto* model = std::get_if<ModelDescription>(&description))
        return model->defaultProfile.mouseKeys;
    qCWarning(lcMacroSync).noquote() << "no factory buttons for" << m_state.deviceId()
                                     << std::get<QString>(description);
    return {};
}

QCoro::Task<Outcome> MacroSync::saveMacros(MacroStore::Change change) {
    const QPointer<MacroSync> self(this);
    const QList<MacroRecord> before = m_macros.macroList();
    if (const auto image = MacroMemoryImage::build(change(before));
        const auto* error = std::get_if<MacroMemoryError>(&image))
        co_return error->failure();
    // Another program's macros, stored meanwhile, may take the list past what the mouse holds.
    if (!m_macros.setMacroList(change))
        co_return MacroMemoryError{MacroMemoryError::Reason::TooManyMacros, MacroStore::MaxMacros + 1,
                                   MacroStore::MaxMacros}
            .failure();
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    if (!mouse)
        co_return std::nullopt;
    const Outcome uploaded = co_await uploadStoredMacros(mouse);
    if (!self || uploaded)
        co_return uploaded;
    const QList<MacroRecord> macros = m_macros.macroList();
    const QList<MouseKey> keys = MacroStore::keysWithMacroTypes(m_shown.keys(), macros, int(before.size()));
    if (keys == m_shown.keys())
        co_return std::nullopt;
    const EditLanding landing = co_await m_writer.writeKeys(keys);
    if (!isKept(landing))
        co_return Failure::notReached(Failure::Kind::NoAnswer,
                                      QStringLiteral("the mouse did not take the buttons"));
    co_return std::nullopt;
}

QCoro::Task<Outcome> MacroSync::deleteMacro(RecordRef macro) {
    const QPointer<MacroSync> self(this);
    const std::optional<int> deleted = m_macros.deleteMacro(macro);
    if (!deleted)
        co_return Failure{Failure::Kind::Refused,
                          QStringLiteral("macroGone"),
                          {},
                          QStringLiteral("the macro %1 has gone").arg(macro.name)};
    const int index = *deleted;
    // A button that called the deleted macro gets its factory function back, named in today's language
    // as the key assignment screen names what it assigns.
    QList<MouseKey> factory = factoryKeys();
    for (MouseKey& key : factory)
        key.keyName = m_translate(key.keyName);
    const QList<MouseKey> keys = MacroStore::keysAfterDeletion(m_shown.keys(), index, factory);
    m_profiles.followMacroDeletion(index, factory);
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    if (!mouse) {
        m_shown.show(keys);
        co_return std::nullopt;
    }
    // The profiles follow the deletion already; a button write the mouse missed leaves them so.
    co_await m_writer.writeKeys(keys, BlockWriter::OnFailure::Keep);
    if (!self || !mouse)
        co_return Failure::notReached(Failure::Kind::DeviceGone, QStringLiteral("the mouse has gone"));
    const Outcome uploaded = co_await uploadStoredMacros(mouse);
    co_return uploaded;
}

QCoro::Task<Outcome> MacroSync::uploadStoredMacros(QPointer<MouseProtocol> mouse) {
    const QPointer<MacroSync> self(this);
    const std::optional<DeviceLock> lock = co_await m_connection.lock(mouse);
    if (!self || !mouse)
        co_return Failure::notReached(Failure::Kind::DeviceGone, QStringLiteral("the mouse has gone"));
    if (!lock)
        co_return Failure::notReached(Failure::Kind::NoAnswer,
                                      QStringLiteral("another program kept the mouse busy"));
    // Another program may have stored and uploaded a newer list while this one waited for the lock; the
    // mouse must end with the list as stored now, not with this program's older copy.
    m_macros.catchUp();
    const QList<MacroRecord> macros = m_macros.macroList();
    const Outcome uploaded = co_await mouse->setMacro(macros);
    co_return uploaded;
}
