#include "session/rules/buttondefaults.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct FactoryFunction {
    ButtonFunctionType type;
    quint8 code1;
    std::optional<quint8> code2;
};

constexpr std::array<FactoryFunction, 10> Factory{{
    {ButtonFunctionType::MouseButton, 1, {}},
    {ButtonFunctionType::MouseButton, 2, {}},
    {ButtonFunctionType::MouseButton, 4, {}},
    {ButtonFunctionType::MouseButton, 8, {}},
    {ButtonFunctionType::MouseButton, 16, {}},
    {ButtonFunctionType::Dpi, 1, 1},
    {ButtonFunctionType::MouseFunction, 56, 1},
    {ButtonFunctionType::MouseFunction, 56, 255},
    {ButtonFunctionType::Dpi, 1, 2},
    {ButtonFunctionType::MouseFunction, 97, {}},
}};

constexpr int StandardButtons = 5;

const QStringList AlternativeLayoutModels{QStringLiteral("H6")};

} // namespace

KeyPanelLayout keyPanelLayoutFor(const QString& deviceName) {
    const bool alternative = std::any_of(AlternativeLayoutModels.cbegin(), AlternativeLayoutModels.cend(),
                                         [&](const QString& model) { return deviceName.contains(model); });
    return alternative ? KeyPanelLayout::Alternative : KeyPanelLayout::Standard;
}

bool isButtonAtDefault(KeyPanelLayout layout, int index, const ButtonFunction& function) {
    const int buttons = layout == KeyPanelLayout::Standard ? StandardButtons : int(Factory.size());
    if (index < 0 || index >= buttons)
        return false;
    const FactoryFunction& factory = Factory.at(index);
    return function.hasType(factory.type) && function.code1 == factory.code1 &&
           (!factory.code2 || function.code2 == *factory.code2);
}

bool allButtonsAtDefault(KeyPanelLayout layout, const QList<MouseKey>& keys) {
    return std::all_of(keys.cbegin(), keys.cend(), [layout](const MouseKey& key) {
        return isButtonAtDefault(layout, key.index, key.function());
    });
}
