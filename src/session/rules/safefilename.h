#pragma once

#include <QChar>
#include <QString>

// Whether a file name may hold the character on Linux, Windows and macOS alike.
bool fitsFileName(QChar c);

// A plain name for a file in a folder the user picked, from a text the user typed or imported, followed by
// the extension (".json"). Characters a file name cannot hold become "_"; so does a leading dot (a hidden
// file on Linux, or "." and ".."); an empty text gives "_"; a name Windows keeps for a device (CON,
// LPT1, …) gets a "_" in front; a long text is cut so that the whole name fits 255 bytes of UTF-8. The
// result never names a path or a folder.
QString safeFileName(const QString& text, const QString& extension);
