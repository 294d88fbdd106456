#include "session/recordidentity.h"

#include <QUuid>

namespace {

// Fixed, so that every program derives the same identity from the same name.
const QUuid DerivedNamespace = QUuid::fromString(u"6b1f9a0e-5d2c-4f57-9a43-0c8e2b7d41a6");

} // namespace

QString RecordIdentity::fresh() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString RecordIdentity::derived(const QString& name, int occurrence) {
    return QUuid::createUuidV5(DerivedNamespace, name + QLatin1Char('\n') + QString::number(occurrence))
        .toString(QUuid::WithoutBraces);
}

bool RecordIdentity::isDerived(const QString& id) {
    return QUuid::fromString(id).version() == QUuid::Sha1;
}
