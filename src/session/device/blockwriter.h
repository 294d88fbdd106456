#pragma once

#include "keys/translate.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"
#include "session/device/edittarget.h"
#include "session/editlanding.h"
#include "session/recordref.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class DeviceConnection;
class MacroStore;
class MouseProtocol;
class ProfileStore;
class ShownRecords;

// The one way an edit of the mouse's configuration or buttons travels: shown at once; under the device's
// lock, the mouse's block read again and only what the edit changed written over it, so that a change made
// elsewhere meanwhile stays; then the edit's profile stores what the mouse took, so that a profile never
// holds a block the mouse was not given. If the mouse holds another profile by then (activated here or by
// another program), the edit goes into its own profile's stored record only and the mouse is left alone.
// When it reached nothing, what was shown before comes back, unless a later edit replaced it meanwhile.
class BlockWriter : public QObject {
    Q_OBJECT

public:
    // What a failed write leaves shown.
    enum class OnFailure { PutBack, Keep };

    BlockWriter(DeviceConnection& connection, ShownRecords& shown, ProfileStore& profiles, MacroStore& macros,
                Translate translate, QObject* parent = nullptr);

    // Not reached without a mouse.
    QCoro::Task<EditLanding> writeConfig(MouseConfig config);
    // Without a mouse the profile stores the list all the same, so that an assignment made while the mouse
    // is away is not lost.
    QCoro::Task<EditLanding> writeKeys(QList<MouseKey> keys, OnFailure onFailure = OnFailure::PutBack);
    // The factory buttons, sent as the frame that restores them rather than as a button block; without a
    // mouse the profile stores them, as writeKeys does.
    QCoro::Task<EditLanding> writeFactoryKeys(QList<MouseKey> keys);

    // One edit of a block: the profile it belongs to, what was shown when it was made (none: it replaces
    // the block whole), what it made, and whether it goes as the frame that restores the factory buttons
    // (which replaces the block whole too).
    template <typename Block> struct Edit {
        RecordRef profile;
        std::optional<Block> base;
        Block edited{};
        bool factoryFrame = false;
    };

private:
    // Where a block's write ended up, and what the mouse took when it took it.
    template <typename Block> struct Written {
        EditLanding landing = EditLanding::NotReached;
        Block block{};
    };

    template <typename Block>
    QCoro::Task<EditLanding> write(QPointer<MouseProtocol> mouse, Edit<Block> edit, OnFailure onFailure);
    template <typename Block>
    QCoro::Task<Written<Block>> writeUnderLock(QPointer<MouseProtocol> mouse, Edit<Block> edit);
    // The edit merged onto the block the mouse holds now; nothing when the mouse did not answer.
    QCoro::Task<std::optional<MouseConfig>> readMerged(QPointer<MouseProtocol> mouse, Edit<MouseConfig> edit);
    QCoro::Task<std::optional<QList<MouseKey>>> readMerged(QPointer<MouseProtocol> mouse,
                                                           Edit<QList<MouseKey>> edit);

    DeviceConnection& m_connection;
    ShownRecords& m_shown;
    ProfileStore& m_profiles;
    MacroStore& m_macros;
    Translate m_translate;
    EditTarget m_target;
};
