#include "app/trayicon.h"

#include <QAction>
#include <QActionGroup>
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
    TrayMenuContent initial;
    initial.toolTip = QStringLiteral("KRV512QX");
    initial.quit = quitLabelFor({});
    show(initial);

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

QString TrayIcon::profileId(const QString& device, int position) {
    return QStringLiteral("profile:%1:%2").arg(device).arg(position);
}

void TrayIcon::show(const TrayMenuContent& content) {
    std::unique_ptr<QMenu> menu = buildMenu(content);
    m_icon->setContextMenu(menu.get());
    m_menu = std::move(menu);
    m_icon->setToolTip(content.toolTip);
}

void TrayIcon::notify(const QString& title, const QString& text, bool critical) {
    m_icon->showMessage(title, text, critical ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning);
}

std::unique_ptr<QMenu> TrayIcon::buildMenu(const TrayMenuContent& content) {
    auto menu = std::make_unique<QMenu>();
    for (const TrayMenuContent::Mouse& mouse : content.mice) {
        menu->addAction(mouse.heading)->setEnabled(false);
        auto* group = new QActionGroup(menu.get());
        for (int position = 0; position < mouse.profiles.size(); ++position) {
            const TrayMenuContent::Profile& shown = mouse.profiles.at(position);
            QAction* profile = menu->addAction(shown.name);
            profile->setObjectName(profileId(mouse.device, position));
            profile->setCheckable(true);
            profile->setChecked(position == mouse.activeProfile);
            profile->setEnabled(!mouse.activating);
            group->addAction(profile);
            const QString device = mouse.device;
            const RecordRef ref = shown.ref;
            connect(profile, &QAction::triggered, this,
                    [this, device, ref] { emit profileChosen(device, ref.id, ref.name); });
        }
        menu->addSeparator();
    }
    if (content.mice.isEmpty() && !content.noMouse.isEmpty()) {
        menu->addAction(content.noMouse)->setEnabled(false);
        menu->addSeparator();
    }
    if (!content.startAtLogin.isEmpty()) {
        QAction* startAtLogin = menu->addAction(content.startAtLogin);
        startAtLogin->setObjectName(StartAtLoginId);
        startAtLogin->setCheckable(true);
        startAtLogin->setChecked(content.startsAtLogin);
        connect(startAtLogin, &QAction::triggered, this, &TrayIcon::startAtLoginToggled);
    }
    QAction* quit = menu->addAction(content.quit);
    quit->setObjectName(QuitId);
    connect(quit, &QAction::triggered, this, &TrayIcon::quitRequested);
    return menu;
}
