#include "ui/shell/interfacefont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

const QStringList& InterfaceFont::simplifiedChineseFaces() {
    static const QStringList faces{
        QStringLiteral("Noto Sans CJK SC"),   QStringLiteral("Source Han Sans SC"),
        QStringLiteral("Source Han Sans CN"), QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("WenQuanYi Zen Hei"),  QStringLiteral("Droid Sans Fallback"),
        QStringLiteral("Microsoft YaHei"),    QStringLiteral("PingFang SC"),
    };
    return faces;
}

QStringList InterfaceFont::families(const QString& platformFamily, const QStringList& installed) {
    QStringList families{platformFamily};
    for (const QString& face : simplifiedChineseFaces()) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            if (face.compare(platformFamily, Qt::CaseInsensitive) != 0)
                families << face;
            break;
        }
    }
    return families;
}

void InterfaceFont::apply() {
    QFont font = QGuiApplication::font();
    // The platform's font may be named by an alias ("Sans Serif"), which a list of families does not
    // resolve: the face it stands for is named instead.
    font.setFamilies(families(QFontInfo(font).family(), QFontDatabase::families()));
    QGuiApplication::setFont(font);
}
