#include "hid/diagnosis/udevrule.h"

namespace UdevRule {

QStringList folders() {
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d")};
}

QStringList lines() {
    QStringList rules;
    for (const int vendorId : VendorIds)
        rules << QStringLiteral("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", TAG+=\"uaccess\"")
                     .arg(vendorId, 4, 16, QLatin1Char('0'));
    return rules;
}

QString applyCommand() {
    return QStringLiteral("sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw");
}

QString installCommand() {
    // The lines hold double quotes and braces but no single quote, so single quotes keep them whole.
    QString command = QStringLiteral("printf '%s\\n'");
    for (const QString& line : lines())
        command += QStringLiteral(" '") + line + QLatin1Char('\'');
    return command + QStringLiteral(" | sudo tee /etc/udev/rules.d/") + FileName +
           QStringLiteral(" >/dev/null && ") + applyCommand();
}

} // namespace UdevRule
