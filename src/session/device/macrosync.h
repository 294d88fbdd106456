#pragma once

#include "keys/translate.h"
#include "protocol/failure.h"
#include "session/macrostore.h"
#include "session/recordref.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QPointer>

class BlockWriter;
class DeviceConnection;
class DeviceState;
class MouseProtocol;
class ProfileStore;
class ShownRecords;

// Keeps the mouse's macro memory and the buttons that call macros in step with the stored macro list.
class MacroSync : public QObject {
    Q_OBJECT

public:
    MacroSync(DeviceConnection& connection, DeviceState& state, ShownRecords& shown, ProfileStore& profiles,
              MacroStore& macros, BlockWriter& writer, Translate translate, QObject* parent = nullptr);

    // The macro editor's save: the change applied to the stored list, unless the list it makes would not
    // fit the mouse's macro memory (then nothing is stored or sent). With a mouse, the whole list is
    // uploaded, then the buttons that call one of the macros that were there before are given their
    // macro's type (code3), each write awaited. Without one, the list is only stored. A failure after the
    // list was stored leaves it stored.
    QCoro::Task<Outcome> saveMacros(MacroStore::Change change);
    // Deletes a macro while every button keeps calling the macro it was given, in the session, in every
    // profile and on the mouse, whose macro memory is written anew; buttons that called the deleted macro
    // get back their factory function. The upload's outcome; nothing is sent without a mouse, nor when the
    // macro has gone already (refused).
    QCoro::Task<Outcome> deleteMacro(RecordRef macro);

private:
    // The macro list as stored at this moment, uploaded under the device's lock.
    QCoro::Task<Outcome> uploadStoredMacros(QPointer<MouseProtocol> mouse);
    // The factory buttons of the connected product's model; none when its description cannot be read.
    QList<MouseKey> factoryKeys() const;

    DeviceConnection& m_connection;
    DeviceState& m_state;
    ShownRecords& m_shown;
    ProfileStore& m_profiles;
    MacroStore& m_macros;
    BlockWriter& m_writer;
    Translate m_translate;
};
