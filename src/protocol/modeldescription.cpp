#include "protocol/modeldescription.h"

#include "protocol/jsonshapereader.h"

namespace {

KeyLayout keyLayout(JsonShapeReader& entry) {
    KeyLayout layout;
    layout.keyLeft = entry.numberOrNull("keyLeft");
    layout.keyRight = entry.numberOrNull("keyRight");
    if (layout.keyLeft.has_value() == layout.keyRight.has_value())
        entry.fail(QStringLiteral("expected a number in exactly one of keyLeft and keyRight"));
    layout.keyTop = entry.number("keyTop");
    layout.line1Left = entry.number("line1Left");
    layout.line1Top = entry.number("line1Top");
    layout.line1Width = entry.number("line1Width");
    layout.line2Left = entry.number("line2Left");
    layout.line2Top = entry.number("line2Top");
    layout.line2Width = entry.number("line2Width");
    layout.line2Rotate = entry.number("line2Rotate");
    layout.keyDotLeft = entry.number("keyDotLeft");
    layout.keyDotTop = entry.number("keyDotTop");
    return layout;
}

DpiLevel dpiLevel(JsonShapeReader& entry) {
    return {entry.text("key"), entry.wholeNumber("dpiIndex"), entry.wholeNumber("dpiValue"),
            entry.text("dpiColor"), entry.text("dpiBgColor")};
}

DpiRange dpiRange(JsonShapeReader range) {
    return {range.wholeNumber("min"), range.wholeNumber("max"), range.wholeNumber("defaultCount"),
            range.wholeNumber("defaultSelected"), range.wholeNumbers("sliderMarks")};
}

LightMode lightMode(JsonShapeReader& entry) {
    return {entry.text("name"),          entry.text("lang"),     entry.wholeNumber("value"),
            entry.boolean("brightness"), entry.boolean("speed"), entry.boolean("color")};
}

QMap<QString, QList<int>> reportRates(JsonShapeReader rates) {
    QMap<QString, QList<int>> result;
    for (const QString& connection : rates.json().keys())
        result.insert(connection, rates.wholeNumbers(connection));
    return result;
}

MouseKey mouseKey(JsonShapeReader& entry) {
    if (!MouseKey::hasRecordShape(entry.json()))
        entry.fail(QStringLiteral("expected a button record"));
    return MouseKey::fromJson(entry.json());
}

ModelDefaultProfile defaultProfileOf(JsonShapeReader profile) {
    ModelDefaultProfile result;
    result.mouseKeys = profile.objects("mouseKeys", ModelDescription::Buttons, mouseKey);
    JsonShapeReader config = profile.object("defaultConfig");
    if (!MouseConfig::hasRecordShape(config.json()))
        config.fail(QStringLiteral("expected a configuration record"));
    result.defaultConfig = MouseConfig::fromJson(config.json());
    return result;
}

} // namespace

std::variant<ModelDescription, QString> ModelDescription::fromJson(const QJsonObject& object) {
    JsonShapeReader file(object);
    ModelDescription model;
    model.name = file.text("name");
    model.type = file.text("type");
    model.keysLayout = file.objects("keysLayout", Buttons, keyLayout);
    model.dpi = file.objects("dpi", DpiLevels, dpiLevel);
    model.dpiConfig = dpiRange(file.object("dpiConfig"));
    model.light = file.objects("light", -1, lightMode);
    model.reportRate = reportRates(file.object("reportRate"));
    model.defaultProfile = defaultProfileOf(file.object("DefaultProfile"));
    if (!file.ok())
        return file.error();
    return model;
}
