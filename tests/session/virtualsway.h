#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A real sway for a test, on its headless backend with a configuration of the test's own, and small
// Wayland windows (foot terminals) with app ids the test chooses, moved as a user's key bindings would move
// them (swaymsg). Every wait is for a condition, bounded.
class VirtualSway {
public:
    // The first program it needs that is not installed; empty when all are.
    static QString missingProgram();

    VirtualSway();
    ~VirtualSway();
    VirtualSway(const VirtualSway&) = delete;
    VirtualSway& operator=(const VirtualSway&) = delete;

    // Starts sway for the running test: skips it, saying why, where a program is missing, and fails it where
    // sway does not answer. True when sway is up.
    bool startForTest();
    // Returns once sway answers on socketPath().
    bool start();
    void kill();

    // Where sway listens, known before it starts.
    QByteArray socketPath() const;

    // A window with this app id and title, once sway lists it; the process stays with the compositor.
    QProcess* openWindow(const QString& appId, const QString& title);
    // Brings the window of this app id to the front, as a key binding would.
    bool focus(const QString& appId);
    // Moves the focus to an empty workspace.
    bool showEmptyWorkspace();

private:
    bool command(const QString& command);
    QProcess* run(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment);

    QTemporaryDir m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess* m_sway = nullptr;
};
