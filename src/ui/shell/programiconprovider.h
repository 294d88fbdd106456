#pragma once

#include <QQuickImageProvider>

// The icon a program's desktop entry names, for the rows of the program list. The id is the entry's Icon
// value as encodeURIComponent gives it, e.g. "image://programicon/" + encodeURIComponent("org.gnome.Foo"):
// an absolute path to a picture, or a name looked up in the icon theme. Without a requested size the icon
// is 32 × 32; an icon that cannot be found is a null image, so the view shows its fallback. QIcon's theme
// belongs to the GUI thread: an Image asking this provider must not be asynchronous.
class ProgramIconProvider : public QQuickImageProvider {
public:
    static inline const QString Name = QStringLiteral("programicon");
    // Icons are small; a larger file named like one is not worth decoding while the list opens.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    ProgramIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
