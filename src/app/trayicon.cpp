#include "app/trayicon.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

constexpr int BlankSide = 128;

} // namespace

TrayIcon::TrayIcon(const QString& imagePath, QObject* parent)
    : QObject(parent), m_icon(std::make_unique<QSystemTrayIcon>()) {
    m_menu = buildMenu(quitLabelFor({}));
    m_icon->setToolTip(QStringLiteral("KRV512QX"));
    m_icon->setContextMenu(m_menu.get());

    QImage image = QImage(imagePath).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        std::fputs("⚠️ 无法加载图标 icons/favicon.png\n", stderr);
        // Qt never shows a tray icon without a picture, and the tray is the only way back to a closed
        // window and the only way to quit: a blank picture keeps the icon there to click.
        image = QImage(BlankSide, BlankSide, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
    }
    m_icon->setIcon(QIcon(QPixmap::fromImage(image)));

    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger)
                    return;
                emit activationRequested();
                // The platform opens the menu on a secondary click only; a primary click opens it as well.
                m_menu->popup(QCursor::pos());
            });
    m_icon->show();
}

TrayIcon::~TrayIcon() = default;

QString TrayIcon::quitLabelFor(const QString& lang) {
    return lang == QLatin1String("en_US") || lang == QLatin1String("en") ? QStringLiteral("Quit")
                                                                         : QStringLiteral("退出");
}

void TrayIcon::updateLanguage(const QString& lang) {
    // The menu is rebuilt whole, never edited in place; the old one goes once the new one is set.
    std::unique_ptr<QMenu> menu = buildMenu(quitLabelFor(lang));
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu);
}

std::unique_ptr<QMenu> TrayIcon::buildMenu(const QString& label) {
    auto menu = std::make_unique<QMenu>();
    QAction* quit = menu->addAction(label);
    quit->setObjectName(QuitId);
    quit->setEnabled(true);
    connect(quit, &QAction::triggered, this, &TrayIcon::quitRequested);
    return menu;
}
