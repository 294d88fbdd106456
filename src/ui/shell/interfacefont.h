#pragma once

#include <QString>
#include <QStringList>

// The application's font. Han characters are drawn in a Simplified Chinese face in every interface language
// and whatever the process's locale: fontconfig otherwise falls back to the Japanese forms of a CJK font
// outside a Chinese locale, and Chinese is the interface's first language.
class InterfaceFont {
public:
    // The Simplified Chinese faces, the most complete first (Linux, then the other platforms' own).
    static const QStringList& simplifiedChineseFaces();

    // The platform's own family first, for Latin text, then the first Simplified Chinese face installed.
    static QStringList families(const QString& platformFamily, const QStringList& installed);

    // Makes it the application's font, before any screen or menu is made.
    static void apply();
};
