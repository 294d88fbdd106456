/*
 * Runs a private X desktop and acts on it as a client. startServer comes first: it yields the
 * display name, the connection, the root window and the atoms that nearly everything else uses.
 * Child processes go through start(), which points them at that display and at a temporary home,
 * and keeps them in m_processes until the destructor ends them. Waiting is done by polling window
 * properties or process output while the event loop runs, and requests that change windows end in
 * sync().
 */
#include "virtualdesktop.h"

#include "session/foreground/linux/x11propertyreply.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>

namespace {

// Bounds each single wait, so a start that goes through several of them can take longer in total.
constexpr int StartTimeoutMs = 10000;

} // namespace

QString VirtualDesktop::missingProgram() {
    for (const char* program : {"Xvfb", "openbox", "xmessage"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return QLatin1String(program);
    }
    return {};
}

VirtualDesktop::~VirtualDesktop() {
    // The test's own connection closes while the server still runs. The loop below then goes
    // backwards through the start order, which leaves Xvfb, started first, until last.
    m_connection.reset();
    // Windows and the window manager first, so none of them sees its server go.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->kill();
        (*it)->waitForFinished(StartTimeoutMs);
    }
}

bool VirtualDesktop::startForTest(bool withWindowManager) {
    if (const QString missing = missingProgram(); !missing.isEmpty()) {
        // The functions behind QSKIP and QFAIL are called directly, because the macros return
        // without a value and this method has to return false to tell the caller to stop.
        QTest::qSkip(qPrintable(missing + QStringLiteral(" is not installed (scripts/install-deps.sh test)")),
                     __FILE__, __LINE__);
        return false;
    }
    if (!startServer()) {
        QTest::qFail("Xvfb did not start", __FILE__, __LINE__);
        return false;
    }
    if (withWindowManager && !startWindowManager()) {
        QTest::qFail("openbox did not announce _NET_ACTIVE_WINDOW", __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool VirtualDesktop::startServer() {
    // -displayfd: the server picks a free display itself and writes its number to our standard output, once
    // it accepts connections.
    m_server = start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("640x480x24")});
    // qWaitFor runs the event loop, through which QProcess takes in the server's output.
    if (!QTest::qWaitFor([this] { return m_server->canReadLine(); }, StartTimeoutMs))
        return false;
    // If the server writes "99\n", this becomes ":99". From here on start() sets DISPLAY for the
    // programs it runs.
    m_display = ':' + m_server->readLine().trimmed();
    m_connection.reset(xcb_connect(m_display.constData(), nullptr));
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(m_connection.get()))
        return false;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
    m_atoms = X11Atoms::intern(m_connection.get());
    // atoms() and the methods that use m_atoms dereference it unchecked, so they depend on this
    // having been true.
    return m_atoms.has_value();
}

bool VirtualDesktop::startWindowManager() {
    // Openbox announces _NET_SUPPORTED while it starts, before it takes new windows (a window mapped then is
    // left alone); it runs its startup command once it does.
    const QString ready = m_home.filePath(QStringLiteral("openbox-ready"));
    start(QStringLiteral("openbox"),
          {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    return QTest::qWaitFor(
        [&] {
            // Asked anew on every poll, since the property may not be there at first.
            const QList<quint32> supported =
                X11PropertyReply::wait(
                    m_connection.get(),
                    X11PropertyReply::request(m_connection.get(), m_root, m_atoms->netSupported))
                    .values32();
            // Both are needed: the file shows that the startup command ran, the list that
            // _NET_ACTIVE_WINDOW is supported.
            return QFile::exists(ready) && supported.contains(m_atoms->netActiveWindow);
        },
        StartTimeoutMs);
}

// Needs a started server. The process object stays in m_processes, where the destructor's second
// kill does nothing.
void VirtualDesktop::killServer() {
    m_server->kill();
    m_server->waitForFinished(StartTimeoutMs);
}

// The title is passed twice, as the window's title and as the text xmessage shows. This does not
// wait for the window to appear; waitForWindow does.
QProcess* VirtualDesktop::showMessage(const QString& instance, const QString& title) {
    return start(QStringLiteral("xmessage"),
                 {QStringLiteral("-name"), instance, QStringLiteral("-title"), title, title});
}

xcb_window_t VirtualDesktop::createWindow(const QByteArray& wmClass, const QByteArray& wmName,
                                          const QByteArray& netWmName, std::optional<quint32> netWmPid) {
    const xcb_window_t window = xcb_generate_id(m_connection.get());
    xcb_create_window(m_connection.get(), XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // WM_CLASS holds two strings, each ended by a zero byte, so the size is passed along and the
    // data is not cut at the first zero.
    setProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.constData(), wmClass.size());
    setProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, wmName.constData(), wmName.size());
    // An empty name leaves the property out altogether, which differs from setting it to an empty
    // text. The pid below is treated the same way when it has no value.
    if (!netWmName.isEmpty())
        setProperty(window, m_atoms->netWmName, m_atoms->utf8String, 8, netWmName.constData(),
                    netWmName.size());
    if (netWmPid)
        setProperty(window, m_atoms->netWmPid, XCB_ATOM_CARDINAL, 32, &*netWmPid, 1);
    // Mapped only after the properties are set, so a window manager that reads them on mapping
    // finds them all.
    xcb_map_window(m_connection.get(), window);
    sync();
    return window;
}

std::optional<xcb_window_t> VirtualDesktop::waitForWindow(const QString& instance) {
    std::optional<xcb_window_t> found;
    // No window found by the deadline leaves `found` empty, which says it.
    [[maybe_unused]] const bool listed = QTest::qWaitFor(
        [&] {
            // The window manager maintains this list, so without one the wait runs to its deadline
            // and finds nothing.
            const QList<quint32> clients =
                X11PropertyReply::wait(
                    m_connection.get(),
                    X11PropertyReply::request(m_connection.get(), m_root, m_atoms->netClientList))
                    .values32();
            for (const xcb_window_t window : clients) {
                const QByteArray wmClass =
                    X11PropertyReply::wait(
                        m_connection.get(),
                        X11PropertyReply::request(m_connection.get(), window, XCB_ATOM_WM_CLASS))
                        .bytes();
                // For "game\0Xmessage\0" the part before the first zero is "game", the instance.
                // value(0) also copes with an empty list. If several windows share the instance,
                // the last one listed wins.
                if (QString::fromLatin1(wmClass.split('\0').value(0)) == instance)
                    found = window;
            }
            return found.has_value();
        },
        StartTimeoutMs);
    return found;
}

void VirtualDesktop::activate(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_atoms->netActiveWindow;
    message.data.data32[0] = 2; // from a pager: the window manager's focus-stealing rules do not apply
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root window with these two masks because the window manager selects them there.
    // It acts on the request in its own time, so the focus may change only after this method
    // returns.
    xcb_send_event(m_connection.get(), 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    sync();
}

void VirtualDesktop::destroy(xcb_window_t window) {
    xcb_destroy_window(m_connection.get(), window);
    sync();
}

QProcess* VirtualDesktop::start(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Empty only until startServer has read the display number, that is, for Xvfb itself.
    if (!m_display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    // The window manager reads and writes its configuration here, not in the user's.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path());
    process->setProcessEnvironment(environment);
    // Standard output is left alone, since startServer reads the display number from it.
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    // The result is not checked here; a program that did not start shows up as a timeout in the
    // caller's wait.
    process->waitForStarted(StartTimeoutMs);
    m_processes.push_back(std::move(process));
    // The vector holds pointers, so the returned process stays at its address when more are added,
    // and lives as long as the desktop.
    return m_processes.back().get();
}

// The length counts items of the given format, not bytes: 1 for a 32-bit pid, the number of bytes
// for 8-bit text.
void VirtualDesktop::setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                                 const void* data, uint32_t length) {
    xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, window, property, type, format, length,
                        data);
}

// The server handles one connection's requests in order, so the reply to this harmless question
// proves that those before it are done. The reply is allocated with malloc and belongs to the
// caller; on a broken connection it is null, which free accepts.
void VirtualDesktop::sync() {
    std::free(
        xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
}
