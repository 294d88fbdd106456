#pragma once

#include "session/foreground/foregroundwatcher.h"
#include "session/foreground/linux/i3ipccodec.h"
#include "session/foreground/linux/procreader.h"

#include <QByteArray>
#include <QFileSystemWatcher>

class QLocalSocket;

// Follows the focused window through sway's IPC socket, Wayland-native and XWayland windows alike. sway's
// window and workspace events say when the focus moves; nothing polls. While its socket cannot be reached or
// after the connection was lost, the socket's folder is watched, so a sway that starts (again) there is
// followed as soon as it listens.
class SwayForegroundWatcher final : public ForegroundWatcher {
    Q_OBJECT

public:
    // `socketPath` as $SWAYSOCK names it; empty for none. Returns once sway has told the focused window,
    // or has not answered in time (then unavailable until it does).
    explicit SwayForegroundWatcher(const QByteArray& socketPath, QObject* parent = nullptr,
                                   ProcReader proc = ProcReader());
    ~SwayForegroundWatcher() override;

    QString unavailableReason() const override { return m_reason; }
    std::optional<ForegroundProgram> current() const override { return m_current; }
    QList<ForegroundProgram> programsWithWindows() const override;

private:
    bool open();
    void watchFolder();
    void folderChanged();
    void read();
    void handle(const I3IpcMessage& message);
    void requestTree();
    void lose();
    void set(const QString& reason, std::optional<ForegroundProgram> program);

    QString m_path;
    ProcReader m_proc;
    QLocalSocket* m_socket = nullptr;
    I3IpcCodec m_codec;
    bool m_treeRequested = false;
    QFileSystemWatcher m_folder;
    QList<ForegroundProgram> m_windows;
    QString m_reason;
    std::optional<ForegroundProgram> m_current;
};
