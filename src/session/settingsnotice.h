#pragma once

#include <QString>

// Something about the settings files the user must be told: nothing was lost, but not everything is as it
// was asked to be.
struct SettingsNotice {
    enum class Kind {
        // The file could not be read as a whole and was moved aside (keptAs names where).
        FileSetAside,
        // The file could not be read at all; the store goes on with what it already knew.
        FileUnreadable,
        // A change did not reach the file; the store goes on from memory and writes it with the next change.
        WriteFailed,
        // A change that had not reached the file was written after all.
        WriteRecovered,
        // The stored text of a key could not be read and was kept under a key of its own (keptAs).
        TextKeptAside,
    };

    Kind kind = Kind::FileUnreadable;
    QString reason{};        // why, in English
    QString keptAs{};        // FileSetAside: the set-aside file; TextKeptAside: the key it was kept under
    QString key{};           // TextKeptAside: the key whose text could not be read
    bool valuesKept = false; // FileSetAside: the values that could be read were kept
    QString file{};          // the file of the settings folder concerned; none for TextKeptAside

    bool operator==(const SettingsNotice&) const = default;
};
