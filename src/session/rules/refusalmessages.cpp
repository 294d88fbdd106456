#include "session/rules/refusalmessages.h"

#include "session/profilestore.h"

QString RefusalMessages::edit(EditRefusal refusal) {
    switch (refusal) {
    case EditRefusal::LeftButton:
        return QStringLiteral("the left button cannot be changed, so that the mouse always keeps a primary "
                              "button");
    case EditRefusal::NoSuchButton:
        return QStringLiteral("there is no such button; 'buttons get' lists them");
    case EditRefusal::NoSuchLevel:
        return QStringLiteral("there is no such DPI level");
    case EditRefusal::OutOfRange:
        return QStringLiteral("the value is out of range");
    case EditRefusal::FixedOnCable:
        return QStringLiteral(
            "on the cable the mouse always polls at 1000 Hz; connect it through the receiver "
            "to change the polling rate");
    case EditRefusal::NoSuchProfile:
        return QStringLiteral("there is no such profile; 'profile list' lists them");
    case EditRefusal::OnboardProfile:
        return QStringLiteral("the onboard profile cannot be renamed or deleted");
    case EditRefusal::ProfileInUse:
        return QStringLiteral("the profile in use cannot be deleted; activate another one first");
    }
    return QStringLiteral("refused");
}

QString RefusalMessages::configRefusal(EditRefusal refusal, const QString& range) {
    if (refusal == EditRefusal::OutOfRange)
        return QStringLiteral("out of range, allowed: %1").arg(range);
    return edit(refusal);
}

QString RefusalMessages::import(const ImportRefusal& refusal) {
    if (refusal.descriptionKey == QLatin1String("failTypeError"))
        return QStringLiteral("the file is not a JSON text, or holds only null");
    if (refusal.descriptionKey == QLatin1String("maxLimit"))
        return profilesFull();
    if (refusal.toastKey == QLatin1String("notApplicable"))
        return QStringLiteral("the file was exported for another product");
    return QStringLiteral(
        "the file is not an exported profile (a deviceModel and a profileData profile record)");
}

QString RefusalMessages::profilesFull() {
    return QStringLiteral("there are %1 profiles already, the most there can be")
        .arg(ProfileStore::MaxProfiles);
}

QString RefusalMessages::profileName(const UserMessage& message, const QString& name) {
    if (message.key == QLatin1String("lengthNotAllowEmpty"))
        return QStringLiteral("the profile name cannot be blank");
    if (message.key == QLatin1String("lengthLimit"))
        return QStringLiteral("the profile name must be 1 to 20 characters long");
    if (message.key == QLatin1String("haveSameName") || message.key == QLatin1String("isHave"))
        return QStringLiteral("a profile named '%1' exists already").arg(name);
    if (message.key == QLatin1String("maxLimit"))
        return profilesFull();
    if (!message.key.isEmpty())
        return QStringLiteral("the profile could not be saved");
    return QStringLiteral("the profile name cannot hold < > : \" / \\ | ? * or control characters");
}
