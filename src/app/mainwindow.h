#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

class QQmlApplicationEngine;

// The window labelled "main", titled "KRV512QX", 1550 × 810 logical pixels inside where the screen has the
// room (WindowSize), and no smaller than every screen is laid out for. Closing it only hides
// it (the page, its state and any mouse connection stay alive) unless there is no tray to bring it back
// from, in which case closing ends the program.
class MainWindow : public QObject {
    Q_OBJECT

public:
    static inline const QString Label = QStringLiteral("main");

    MainWindow(QQmlApplicationEngine& engine, bool closeHides, QObject* parent = nullptr);

    // Loads the window's QML; returns the engine's errors, empty on success.
    QString load();

    QQuickWindow* window() const { return m_window; }

    // Shows the window; a minimised one stays minimised and is not focused. Focuses and raises it only
    // when it is visible, not minimised and not already the active window.
    void bringToFront(const QString& activationToken = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQmlApplicationEngine& m_engine;
    bool m_closeHides;
    QPointer<QQuickWindow> m_window;
};
