#pragma once

#include "keys/buttonfunction.h"
#include "protocol/commandframe.h"
#include "protocol/mousekey.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

// The button block on the wire: eight 4-byte entries, five for the programmable buttons (left, right,
// middle, backward, forward) and three that the computer always writes with the same values.
class ButtonBlock {
public:
    static constexpr int ProgrammableButtons = 5;
    static constexpr int Entries = 8;

    static const std::array<ButtonFunction, Entries>& factoryEntries();

    static CommandFrame readRequest() { return CommandFrame::readButtons(); }
    // Five records with index and keyValue 0 to 4 and empty names, or nothing when the reply is not a
    // button reply or is too short to hold the five entries. Blank entries (type 0 or 255) are passed on
    // as read; telling them apart is the caller's business.
    static std::optional<QList<MouseKey>> decode(const QByteArray& reply);
    // The first five records in list order (their index is not consulted), then the fixed entries. A
    // button the list holds no record for keeps its factory entry.
    static CommandFrame encode(const QList<MouseKey>& keys);
    // The factory entries of the five buttons; the three fixed entries are left zero.
    static CommandFrame resetFrame();
};
