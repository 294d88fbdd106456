#pragma once

#include "app/traymenucontent.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QSystemTrayIcon;

// The notification-area icon: a primary click brings the window back and opens the menu, as a secondary
// click does. The menu lists each present mouse's profiles with the one in use checked, the "Start at login"
// switch and "quit", which ends the program.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    static inline const QString QuitId = QStringLiteral("quit");
    static inline const QString StartAtLoginId = QStringLiteral("startAtLogin");
    // A profile's item is named "profile:<device>:<position>".
    static QString profileId(const QString& device, int position);

    explicit TrayIcon(const QString& imagePath = QStringLiteral(":/icons/favicon.png"),
                      QObject* parent = nullptr);
    ~TrayIcon() override;

    // "Quit" for exactly "en_US" or "en", "退出" for every other text.
    static QString quitLabelFor(const QString& lang);

    // Shows the content in the one menu the icon keeps, changing its entries in place, so that a menu the
    // user has open stays open while the battery or a profile changes.
    void show(const TrayMenuContent& content);
    // A text as a menu shows it: an ampersand is an ampersand, not the mark of a shortcut letter.
    static QString menuText(QString text);
    // A desktop notification: the freedesktop notification service where the platform's tray has one.
    void notify(const QString& title, const QString& text, bool critical);

    QSystemTrayIcon* icon() const { return m_icon.get(); }
    QMenu* menu() const { return m_menu.get(); }

signals:
    void activationRequested();
    // Names the profile by its identity and stored name, never by its place in the menu.
    void profileChosen(const QString& device, const QString& id, const QString& name);
    void startAtLoginToggled(bool on);
    void quitRequested();

private:
    // One entry of the menu as the content asks for it, named by what it stands for.
    struct Entry {
        QString key{};
        QString text{};
        bool separator = false;
        bool enabled = true;
        bool checkable = false;
        bool checked = false;
        QString objectName{};
        QString device{}; // a profile's: the device whose profiles exclude each other
        RecordRef profile{};
    };

    QList<Entry> entriesOf(const TrayMenuContent& content) const;
    QAction* actionFor(const Entry& entry);
    void chosen(const QAction* action);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QActionGroup*> m_groups;
};
