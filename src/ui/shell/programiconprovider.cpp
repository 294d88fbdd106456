#include "ui/shell/programiconprovider.h"

#include "session/regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <variant>

namespace {

constexpr QSize DefaultSize(32, 32);
constexpr QLatin1StringView ImageSuffixes[] = {QLatin1StringView("png"), QLatin1StringView("svg"),
                                               QLatin1StringView("xpm"), QLatin1StringView("jpg")};

bool isImageSuffix(const QString& suffix) {
    return std::any_of(
        std::begin(ImageSuffixes), std::end(ImageSuffixes),
        [&suffix](QLatin1StringView known) { return suffix.compare(known, Qt::CaseInsensitive) == 0; });
}

// A size given for one side only is taken for both: icons are square.
QSize targetSize(const QSize& requested) {
    const int width = requested.width() > 0 ? requested.width() : requested.height();
    const int height = requested.height() > 0 ? requested.height() : requested.width();
    return width > 0 ? QSize(width, height) : DefaultSize;
}

QImage fitted(QImage image, const QSize& target) {
    if (image.isNull() || image.size() == image.size().scaled(target, Qt::KeepAspectRatio))
        return image;
    return image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Only regular files are read, so a FIFO or a device named like a picture cannot block the GUI thread.
QImage fileImage(const QString& path, const QSize& target) {
    const QString suffix = QFileInfo(path).suffix();
    if (!isImageSuffix(suffix))
        return {};
    std::variant<QByteArray, QString> read = RegularFile::read(path, ProgramIconProvider::MaxFileSize);
    auto* bytes = std::get_if<QByteArray>(&read);
    if (!bytes || bytes->size() > ProgramIconProvider::MaxFileSize)
        return {};
    QBuffer buffer(bytes);
    QImageReader reader(&buffer, suffix.toLower().toLatin1());
    // Drawings are drawn at the size shown rather than scaled from their own.
    if (reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(target, Qt::KeepAspectRatio));
    return fitted(reader.read(), target);
}

QImage themeImage(QString name, const QSize& target) {
    // "foo.png" for the theme's "foo" is a common slip in entries, which the desktops' menus forgive.
    if (isImageSuffix(QFileInfo(name).suffix()))
        name = QFileInfo(name).completeBaseName();
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    return fitted(icon.pixmap(target, 1.0).toImage(), target);
}

} // namespace

ProgramIconProvider::ProgramIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {
    // Many programs install their icon only into the data folders' pixmaps, which the desktops' menus search
    // after the theme; with some platform themes (GNOME's) Qt searches no fallback folder at all.
    QStringList fallbacks = QIcon::fallbackSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (const QString pixmaps = data + QStringLiteral("/pixmaps"); !fallbacks.contains(pixmaps))
            fallbacks.append(pixmaps);
    QIcon::setFallbackSearchPaths(fallbacks);
}

QImage ProgramIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Qt decodes the id only in part, and leaves "%25" as it is, so the id is decoded once more here.
    const QString icon = QUrl::fromPercentEncoding(id.toUtf8());
    const QSize target = targetSize(requestedSize);
    QImage image;
    if (QDir::isAbsolutePath(icon))
        image = fileImage(icon, target);
    else if (!icon.isEmpty() && !icon.contains(QLatin1Char('/')))
        image = themeImage(icon, target);
    if (size && !image.isNull())
        *size = image.size();
    return image;
}
