#include "session/foreground/linux/swayforegroundwatcher.h"

#include "session/foreground/distinctprograms.h"
#include "session/foreground/linux/swaytree.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcForeground, "krv.session.foreground")

// sway answers within milliseconds; a sway that hangs must not hold the program's start for long.
constexpr int AnswerTimeoutMs = 1000;

} // namespace

SwayForegroundWatcher::SwayForegroundWatcher(const QByteArray& socketPath, QObject* parent, ProcReader proc)
    : ForegroundWatcher(parent), m_path(QString::fromLocal8Bit(socketPath)), m_proc(std::move(proc)) {
    if (m_path.isEmpty()) {
        m_reason = QStringLiteral("no sway IPC socket (SWAYSOCK is not set)");
        return;
    }
    m_reason = QStringLiteral("sway's IPC socket at %1 cannot be reached").arg(m_path);
    connect(&m_folder, &QFileSystemWatcher::directoryChanged, this, &SwayForegroundWatcher::folderChanged);
    if (!open()) {
        qCInfo(lcForeground).noquote() << m_reason;
        watchFolder();
        return;
    }
    // The first tree's reply makes it available; readyRead hands it to read() meanwhile.
    const QDeadlineTimer deadline(AnswerTimeoutMs);
    while (m_socket && !m_reason.isEmpty() && m_socket->waitForReadyRead(int(deadline.remainingTime()))) {
    }
}

SwayForegroundWatcher::~SwayForegroundWatcher() = default;

QList<ForegroundProgram> SwayForegroundWatcher::programsWithWindows() const {
    if (!m_reason.isEmpty())
        return {};
    QList<ForegroundProgram> windows = m_windows;
    for (ForegroundProgram& window : windows)
        m_proc.addProcessNames(window);
    return distinctPrograms(std::move(windows));
}

bool SwayForegroundWatcher::open() {
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(m_path);
    if (!socket->waitForConnected(AnswerTimeoutMs)) {
        delete socket;
        return false;
    }
    m_socket = socket;
    m_codec = I3IpcCodec();
    m_treeRequested = false;
    connect(m_socket, &QLocalSocket::readyRead, this, &SwayForegroundWatcher::read);
    connect(m_socket, &QLocalSocket::disconnected, this, &SwayForegroundWatcher::lose);
    // A workspace's focus too: the focus on an empty workspace is on no window, and no window event says so.
    m_socket->write(I3IpcCodec::encode(I3IpcCodec::Subscribe, R"(["window","workspace"])"));
    requestTree();
    return true;
}

void SwayForegroundWatcher::watchFolder() {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (m_folder.directories().isEmpty() && !m_folder.addPath(folder))
        qCInfo(lcForeground).noquote() << "cannot watch" << folder << "for a sway that starts later";
}

void SwayForegroundWatcher::folderChanged() {
    if (m_socket || !QFileInfo::exists(m_path) || !open())
        return;
    m_folder.removePaths(m_folder.directories());
}

void SwayForegroundWatcher::read() {
    if (!m_socket)
        return;
    m_codec.append(m_socket->readAll());
    while (std::optional<I3IpcMessage> message = m_codec.next()) {
        handle(*message);
        if (!m_socket)
            return;
    }
    if (m_codec.broken())
        lose();
}

void SwayForegroundWatcher::handle(const I3IpcMessage& message) {
    const QString change = message.body.value(QLatin1String("change")).toString();
    switch (message.type) {
    case I3IpcCodec::Subscribe:
        if (!message.body.value(QLatin1String("success")).toBool())
            lose();
        return;
    case I3IpcCodec::GetTree: {
        m_treeRequested = false;
        const SwayTree tree(message.body);
        m_windows = tree.windows();
        set(QString(), tree.focused());
        return;
    }
    case I3IpcCodec::WindowEvent:
        // The focused window is in the event itself; any other change (a window new, closed, retitled,
        // moved) may change the list of windows or leave the focus on none, which only the tree tells.
        if (change == QLatin1String("focus"))
            set(QString(), SwayTree::window(message.body.value(QLatin1String("container")).toObject()));
        else
            requestTree();
        return;
    case I3IpcCodec::WorkspaceEvent:
        if (change == QLatin1String("focus"))
            requestTree();
        return;
    default:
        return;
    }
}

void SwayForegroundWatcher::requestTree() {
    // Events that arrive before the pending reply are already in the tree it brings.
    if (m_treeRequested)
        return;
    m_treeRequested = true;
    m_socket->write(I3IpcCodec::encode(I3IpcCodec::GetTree, {}));
    m_socket->flush();
}

void SwayForegroundWatcher::lose() {
    if (m_socket) {
        // Deleted later: this may run inside one of the socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_windows.clear();
    const QString reason = QStringLiteral("the connection to sway's IPC socket at %1 was lost").arg(m_path);
    if (m_reason != reason)
        qCWarning(lcForeground).noquote() << reason;
    set(reason, std::nullopt);
    watchFolder();
}

void SwayForegroundWatcher::set(const QString& reason, std::optional<ForegroundProgram> program) {
    if (program)
        m_proc.addProcessNames(*program);
    if (reason == m_reason && program == m_current)
        return;
    m_reason = reason;
    m_current = std::move(program);
    emit changed();
}
