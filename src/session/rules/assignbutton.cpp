#include "session/rules/assignbutton.h"

#include <algorithm>

std::variant<ButtonAssigned, EditRefusal> assignButton(const QList<MouseKey>& keys, int index,
                                                       const ButtonAssignment& assignment,
                                                       const Translate& translate) {
    if (index == 0)
        return EditRefusal::LeftButton;
    const auto hasIndex = [index](const MouseKey& key) { return key.index == index; };
    if (std::none_of(keys.cbegin(), keys.cend(), hasIndex))
        return EditRefusal::NoSuchButton;

    ButtonAssigned result{keys, {}};
    for (MouseKey& key : result.keys) {
        if (!hasIndex(key))
            continue;
        key.keyName = assignment.keyName;
        key.setFunction(assignment.function);
    }
    if (!assignment.confirmation.isEmpty())
        result.toast = translate(QStringLiteral("haveSet")) + QStringLiteral("：") + assignment.confirmation;
    return result;
}
