#pragma once

#include "keys/buttonfunction.h"
#include "protocol/jsonfieldsink.h"

#include <QJsonObject>
#include <QString>

// One programmable button as the screens and profiles hold it. Only the function bytes reach the mouse;
// the field names are those of the stored profiles.
struct MouseKey {
    int index = 0;
    int keyValue = 0;
    QString keyName;
    QString lang;
    quint8 type = 0;
    quint8 code1 = 0;
    quint8 code2 = 0;
    quint8 code3 = 0;

    ButtonFunction function() const { return {type, code1, code2, code3}; }
    void setFunction(const ButtonFunction& function);

    // The members in their stored order.
    void writeFields(JsonFieldSink& sink) const;
    QJsonObject toJson() const;
    // Members that are missing or mistyped read as 0 or the empty text; function bytes outside 0 to 255
    // read as 0, so a damaged record never reaches the mouse as a wrapped value.
    static MouseKey fromJson(const QJsonObject& object);
    static bool hasRecordShape(const QJsonObject& object);

    friend bool operator==(const MouseKey&, const MouseKey&) = default;
};
