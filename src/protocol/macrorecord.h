#pragma once

#include "protocol/macroaction.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One macro of a product's macro list. Its type reaches the mouse only through the buttons that call
// it; the macro memory holds neither name nor type.
struct MacroRecord {
    static constexpr qsizetype MaxNameLength = 20; // as the macro editor takes names, in UTF-16 code units

    QString name;
    int type = 0;
    QList<MacroAction> actions;
    // The stored list's name for it, which no change of position alters; empty until a list gives it one.
    QString id = {};

    // The members in their stored order; no id while it has none.
    void writeFields(JsonFieldSink& sink) const;
    QJsonObject toJson() const;
    // Tolerant of missing or mistyped members: they read as empty; entries of actions that are not
    // objects are left out.
    static MacroRecord fromJson(const QJsonObject& object);

    friend bool operator==(const MacroRecord&, const MacroRecord&) = default;
};
