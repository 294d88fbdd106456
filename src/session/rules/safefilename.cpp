#include "session/rules/safefilename.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringView>

namespace {

constexpr qsizetype MaxNameBytes = 255;

// The text cut after as many whole characters as fit the bytes.
QString cutToUtf8Bytes(const QString& text, qsizetype bytes) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    qsizetype end = bytes;
    while (end > 0 && (quint8(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.first(end));
}

// Windows opens a device for these names, whatever extension follows.
bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]) *(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

} // namespace

bool fitsFileName(QChar c) {
    return c.unicode() >= 0x20 && !QStringView(u"<>:\"/\\|?*").contains(c);
}

QString safeFileName(const QString& text, const QString& extension) {
    QString stem = text;
    for (QChar& c : stem) {
        if (!fitsFileName(c))
            c = u'_';
    }
    if (isDeviceName(stem))
        stem.prepend(u'_');
    stem = cutToUtf8Bytes(stem, MaxNameBytes - extension.toUtf8().size());
    if (stem.isEmpty() || stem.startsWith(u'.'))
        stem.replace(0, 1, u'_');
    return stem + extension;
}
