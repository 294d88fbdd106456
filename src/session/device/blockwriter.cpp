#include "session/device/blockwriter.h"

#include "protocol/mouseprotocol.h"
#include "session/blockmerge.h"
#include "session/device/deviceconnection.h"
#include "session/device/shownrecords.h"
#include "session/macrostore.h"
#include "session/mousekeynaming.h"
#include "session/profilestore.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBlockWriter, "krv.session.write")

namespace {

template <typename Block> Block mergedOnto(const BlockWriter::Edit<Block>& edit, const Block& onto) {
    return edit.base && !edit.factoryFrame ? BlockMerge::merge(*edit.base, edit.edited, onto) : edit.edited;
}

MouseConfig& storedBlock(ProfileRecord& record, const MouseConfig&) {
    return record.defaultConfig;
}

QList<MouseKey>& storedBlock(ProfileRecord& record, const QList<MouseKey>&) {
    return record.mouseKeys;
}

bool store(ProfileStore& profiles, const RecordRef& profile, const MouseConfig& block) {
    return profiles.updateMouseConfig(profile, block);
}

bool store(ProfileStore& profiles, const RecordRef& profile, const QList<MouseKey>& block) {
    return profiles.updateMouseKeys(profile, block);
}

QCoro::Task<bool> send(QPointer<MouseProtocol> mouse, MouseConfig block, bool) {
    const bool taken = co_await mouse->setMouseConfigData(std::move(block));
    co_return taken;
}

QCoro::Task<bool> send(QPointer<MouseProtocol> mouse, QList<MouseKey> block, bool factoryFrame) {
    if (factoryFrame) {
        const bool reset = co_await mouse->resetAllMouseKeys();
        co_return reset;
    }
    const bool taken = co_await mouse->setMouseKeys(std::move(block));
    co_return taken;
}

} // namespace

BlockWriter::BlockWriter(DeviceConnection& connection, ShownRecords& shown, ProfileStore& profiles,
                         MacroStore& macros, Translate translate, QObject* parent)
    : QObject(parent), m_connection(connection), m_shown(shown), m_profiles(profiles), m_macros(macros),
      m_translate(std::move(translate)), m_target(profiles) {}

QCoro::Task<EditLanding> BlockWriter::writeConfig(MouseConfig config) {
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    if (!mouse) {
        qCWarning(lcBlockWriter) << "connectedMouse is null, updateMouseConfigData skipped.";
        co_return EditLanding::NotReached;
    }
    Edit<MouseConfig> edit{m_shown.profile(), m_shown.config(), std::move(config)};
    const EditLanding landing = co_await write(mouse, std::move(edit), OnFailure::PutBack);
    co_return landing;
}

QCoro::Task<EditLanding> BlockWriter::writeKeys(QList<MouseKey> keys, OnFailure onFailure) {
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    if (!mouse) {
        m_shown.show(keys);
        co_return m_profiles.updateMouseKeys(m_shown.profile(), keys) ? EditLanding::ProfileOnly
                                                                      : EditLanding::ProfileGone;
    }
    Edit<QList<MouseKey>> edit{m_shown.profile(), m_shown.keys(), std::move(keys)};
    const EditLanding landing = co_await write(mouse, std::move(edit), onFailure);
    co_return landing;
}

QCoro::Task<EditLanding> BlockWriter::writeFactoryKeys(QList<MouseKey> keys) {
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    if (!mouse) {
        const EditLanding landing = co_await writeKeys(std::move(keys));
        co_return landing;
    }
    Edit<QList<MouseKey>> edit{m_shown.profile(), m_shown.keys(), std::move(keys), true};
    const EditLanding landing = co_await write(mouse, std::move(edit), OnFailure::PutBack);
    co_return landing;
}

template <typename Block>
QCoro::Task<EditLanding> BlockWriter::write(QPointer<MouseProtocol> mouse, Edit<Block> edit,
                                            OnFailure onFailure) {
    const QPointer<BlockWriter> self(this);
    const std::optional<Block> shownBefore = edit.base;
    const int ticket = m_shown.show(edit.edited);
    const RecordRef profile = edit.profile;
    const Written<Block> written = co_await writeUnderLock(mouse, std::move(edit));
    if (!self)
        co_return EditLanding::NotReached;
    if (written.landing == EditLanding::MouseAndProfile) {
        // Shows what the mouse now holds, other programs' changes included.
        m_shown.settle(ticket, written.block);
        co_return store(m_profiles, profile, written.block) ? EditLanding::MouseAndProfile
                                                            : EditLanding::ProfileGone;
    }
    if (!isKept(written.landing) && onFailure == OnFailure::PutBack) {
        qCWarning(lcBlockWriter) << "the edit was kept nowhere; the session shows what it showed before";
        m_shown.putBack(ticket, shownBefore);
    }
    co_return written.landing;
}

template <typename Block>
QCoro::Task<BlockWriter::Written<Block>> BlockWriter::writeUnderLock(QPointer<MouseProtocol> mouse,
                                                                     Edit<Block> edit) {
    const QPointer<BlockWriter> self(this);
    const std::optional<DeviceLock> lock = co_await m_connection.lock(mouse);
    if (!self || !mouse || !lock)
        co_return {};
    if (!m_target.mouseHolds(edit.profile)) {
        const EditLanding landing = m_target.storeOnly(edit.profile, [&edit](ProfileRecord& record) {
            Block& stored = storedBlock(record, edit.edited);
            stored = mergedOnto(edit, stored);
        });
        co_return {landing, {}};
    }
    const bool factoryFrame = edit.factoryFrame;
    const std::optional<Block> merged = co_await readMerged(mouse, std::move(edit));
    if (!self || !mouse || !merged)
        co_return {};
    const Block block = *merged;
    const bool taken = co_await send(mouse, block, factoryFrame);
    if (!taken)
        co_return {};
    co_return {EditLanding::MouseAndProfile, block};
}

QCoro::Task<std::optional<MouseConfig>> BlockWriter::readMerged(QPointer<MouseProtocol> mouse,
                                                                Edit<MouseConfig> edit) {
    const std::optional<MouseConfig> current = co_await mouse->getMouseConfigInfo();
    if (!current)
        co_return std::nullopt;
    co_return current->isUsable() ? mergedOnto(edit, *current) : edit.edited;
}

QCoro::Task<std::optional<QList<MouseKey>>> BlockWriter::readMerged(QPointer<MouseProtocol> mouse,
                                                                    Edit<QList<MouseKey>> edit) {
    const QPointer<BlockWriter> self(this);
    if (edit.factoryFrame || !edit.base)
        co_return edit.edited;
    const std::optional<QList<MouseKey>> current = co_await mouse->getMouseKeys();
    if (!self || !current)
        co_return std::nullopt;
    const QList<MouseKey> named =
        MouseKeyNaming(m_translate).merge(*edit.base, *current, m_macros.macroList());
    co_return mergedOnto(edit, named);
}
