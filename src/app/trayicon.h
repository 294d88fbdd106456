#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The notification-area icon: tooltip "KRV512QX", a primary click brings the window back and opens the
// menu, as a secondary click does; the menu holds the one item "quit", which ends the program.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    static inline const QString QuitId = QStringLiteral("quit");

    explicit TrayIcon(const QString& imagePath = QStringLiteral(":/icons/favicon.png"),
                      QObject* parent = nullptr);
    ~TrayIcon() override;

    // "Quit" for exactly "en_US" or "en", "退出" for every other text.
    static QString quitLabelFor(const QString& lang);

    // Replaces the menu by a new one whose item has the label for lang.
    void updateLanguage(const QString& lang);

    QSystemTrayIcon* icon() const { return m_icon.get(); }
    QMenu* menu() const { return m_menu.get(); }

signals:
    void activationRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> buildMenu(const QString& label);

    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
};
