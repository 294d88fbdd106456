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
    : QObject(parent), m_icon(std::make_unique<QSystemTrayIcon>()), m_menu(std::make_unique<QMenu>()) {
    m_icon->setContextMenu(m_menu.get());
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

QString TrayIcon::menuText(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void TrayIcon::show(const TrayMenuContent& content) {
    QList<QAction*> wanted;
    QHash<QString, QAction*> kept;
    for (const Entry& entry : entriesOf(content)) {
        QAction* action = actionFor(entry);
        kept.insert(entry.key, action);
        wanted << action;
    }
    if (m_menu->actions() != wanted) {
        for (QAction* action : m_menu->actions())
            m_menu->removeAction(action);
        m_menu->addActions(wanted);
    }
    // An entry no longer wanted may be the one whose choice led here: it goes once that has returned.
    for (auto old = m_actions.cbegin(); old != m_actions.cend(); ++old) {
        if (!kept.contains(old.key()))
            old.value()->deleteLater();
    }
    m_actions = kept;
    m_icon->setToolTip(content.toolTip);
}

void TrayIcon::notify(const QString& title, const QString& text, bool critical) {
    m_icon->showMessage(title, text, critical ? QSystemTrayIcon::Critical : QSystemTrayIcon::Warning);
}

QList<TrayIcon::Entry> TrayIcon::entriesOf(const TrayMenuContent& content) const {
    QList<Entry> entries;
    for (const TrayMenuContent::Mouse& mouse : content.mice) {
        entries << Entry{
            .key = QStringLiteral("heading:") + mouse.device, .text = mouse.heading, .enabled = false};
        for (int position = 0; position < mouse.profiles.size(); ++position) {
            const TrayMenuContent::Profile& shown = mouse.profiles.at(position);
            entries << Entry{.key = QStringLiteral("profile:%1:%2").arg(mouse.device, shown.ref.id),
                             .text = shown.name,
                             .enabled = !mouse.activating,
                             .checkable = true,
                             .checked = position == mouse.activeProfile,
                             .objectName = profileId(mouse.device, position),
                             .device = mouse.device,
                             .profile = shown.ref};
        }
        entries << Entry{.key = QStringLiteral("separator:") + mouse.device, .separator = true};
    }
    if (content.mice.isEmpty() && !content.noMouse.isEmpty()) {
        entries << Entry{.key = QStringLiteral("noMouse"), .text = content.noMouse, .enabled = false};
        entries << Entry{.key = QStringLiteral("separator:noMouse"), .separator = true};
    }
    if (!content.startAtLogin.isEmpty())
        entries << Entry{.key = StartAtLoginId,
                         .text = content.startAtLogin,
                         .checkable = true,
                         .checked = content.startsAtLogin,
                         .objectName = StartAtLoginId};
    entries << Entry{.key = QuitId, .text = content.quit, .objectName = QuitId};
    return entries;
}

QAction* TrayIcon::actionFor(const Entry& entry) {
    QAction* action = m_actions.value(entry.key);
    if (!action) {
        action = new QAction(m_menu.get());
        action->setData(entry.key);
        action->setSeparator(entry.separator);
        connect(action, &QAction::triggered, this, [this, action] { chosen(action); });
        if (!entry.device.isEmpty()) {
            QActionGroup*& group = m_groups[entry.device];
            if (!group)
                group = new QActionGroup(m_menu.get());
            group->addAction(action);
        }
    }
    action->setText(menuText(entry.text));
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    action->setObjectName(entry.objectName);
    // A profile is named by its identity and its stored name as they are now, not by its place.
    action->setProperty("device", entry.device);
    action->setProperty("profileId", entry.profile.id);
    action->setProperty("profileName", entry.profile.name);
    return action;
}

void TrayIcon::chosen(const QAction* action) {
    const QString key = action->data().toString();
    if (key == QuitId) {
        emit quitRequested();
    } else if (key == StartAtLoginId) {
        emit startAtLoginToggled(action->isChecked());
    } else if (key.startsWith(u"profile:")) {
        const QString device = action->property("device").toString();
        emit profileChosen(device, action->property("profileId").toString(),
                           action->property("profileName").toString());
    }
}
