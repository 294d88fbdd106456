#include "session/applicationidentity.h"

#include <QCoreApplication>

ApplicationIdentity ApplicationIdentity::configurator() {
    return {QStringLiteral("KRV512QX"), QStringLiteral("KRV512QX"),
            QStringLiteral("com.administrator.KRV512QX")};
}

ApplicationIdentity ApplicationIdentity::demo() {
    return {QStringLiteral("KRV512QX"), QStringLiteral("KRV512QX-demo"),
            QStringLiteral("com.administrator.KRV512QX.demo")};
}

void ApplicationIdentity::apply() const {
    QCoreApplication::setOrganizationName(organizationName);
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(KRV_APP_VERSION));
}
