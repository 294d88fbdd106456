#pragma once

#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// Where one button's label and leader lines sit on the product picture, in pixels and degrees. Exactly
// one of keyLeft and keyRight is given.
struct KeyLayout {
    std::optional<double> keyLeft;
    std::optional<double> keyRight;
    double keyTop = 0;
    double line1Left = 0;
    double line1Top = 0;
    double line1Width = 0;
    double line2Left = 0;
    double line2Top = 0;
    double line2Width = 0; // 0: no second line
    double line2Rotate = 0;
    double keyDotLeft = 0;
    double keyDotTop = 0;
    friend bool operator==(const KeyLayout&, const KeyLayout&) = default;
};

struct DpiLevel {
    QString key;
    int dpiIndex = 0;
    int dpiValue = 0;
    QString dpiColor;   // "#rrggbb"
    QString dpiBgColor; // the same colour with alpha 1a
    friend bool operator==(const DpiLevel&, const DpiLevel&) = default;
};

struct DpiRange {
    // The one range the screens and the command line use before a model description is loaded, and for a
    // bound the loaded one lacks. It names no slider marks: those follow from min and max by the slider's
    // own rule, as for a description that names none.
    static DpiRange fallback() { return {200, 12000, 6, 2, {}}; }

    int min = 0;
    int max = 0;
    int defaultCount = 0;
    int defaultSelected = 0; // 0-based
    QList<int> sliderMarks;
    friend bool operator==(const DpiRange&, const DpiRange&) = default;
};

struct LightMode {
    QString name;
    QString lang;
    int value = 0;
    bool brightness = false;
    bool speed = false;
    bool color = false;
    friend bool operator==(const LightMode&, const LightMode&) = default;
};

// The factory buttons and configuration of a model.
struct ModelDefaultProfile {
    QList<MouseKey> mouseKeys;
    MouseConfig defaultConfig;
    friend bool operator==(const ModelDefaultProfile&, const ModelDefaultProfile&) = default;
};

// What differs between models on the computer's side, as one model description file holds it.
struct ModelDescription {
    static constexpr int Buttons = 5;
    static constexpr int DpiLevels = 6;

    QString name;
    QString type;
    QList<KeyLayout> keysLayout;
    QList<DpiLevel> dpi;
    DpiRange dpiConfig;
    QList<LightMode> light;
    QMap<QString, QList<int>> reportRate; // connection ("USB", "2.4G") to polling rates in Hz
    ModelDefaultProfile defaultProfile;   // "DefaultProfile" in the file

    // The description, or what in the object is missing or of the wrong type.
    static std::variant<ModelDescription, QString> fromJson(const QJsonObject& object);

    friend bool operator==(const ModelDescription&, const ModelDescription&) = default;
};
