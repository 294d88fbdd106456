#include "session/foreground/linux/x11windowreader.h"

#include "session/foreground/linux/x11propertyreply.h"

#include <QSysInfo>

#include <cstdlib>
#include <memory>

namespace {

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// QueryClientIds, which tells a client's process, came with version 1.2 of the X-Resource extension.
bool serverKnowsPids(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (!extension || !extension->present)
        return false;
    const XcbReply<xcb_res_query_version_reply_t> version(
        xcb_res_query_version_reply(connection, xcb_res_query_version(connection, 1, 2), nullptr),
        &std::free);
    return version &&
           (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
}

} // namespace

X11WindowReader::X11WindowReader(xcb_connection_t* connection, xcb_window_t root, const X11Atoms& atoms,
                                 ProcReader proc)
    : m_connection(connection), m_root(root), m_atoms(atoms), m_proc(std::move(proc)),
      m_serverKnowsPids(serverKnowsPids(connection)), m_thisMachine(QSysInfo::machineHostName()) {}

qint64 X11WindowReader::pidOf(qint64 serverPid, const QList<quint32>& netWmPid, const QString& clientMachine,
                              const QString& thisMachine) {
    if (serverPid > 0)
        return serverPid;
    if (netWmPid.isEmpty())
        return 0;
    // Host names are written with or without their domain, in any case.
    const auto host = [](const QString& name) { return name.section(u'.', 0, 0); };
    const bool here = clientMachine.isEmpty() ||
                      host(clientMachine).compare(host(thisMachine), Qt::CaseInsensitive) == 0 ||
                      clientMachine.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    return here ? qint64(netWmPid.first()) : 0;
}

xcb_window_t X11WindowReader::activeWindow() const {
    const QList<quint32> windows = rootValues(m_atoms.netActiveWindow);
    return windows.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : windows.first();
}

QList<xcb_window_t> X11WindowReader::clientList() const {
    return rootValues(m_atoms.netClientList);
}

bool X11WindowReader::windowManagerReportsActiveWindow() const {
    return rootValues(m_atoms.netSupported).contains(m_atoms.netActiveWindow);
}

std::optional<ForegroundProgram> X11WindowReader::program(xcb_window_t window) const {
    return receive(request(window));
}

QList<ForegroundProgram> X11WindowReader::programs(const QList<xcb_window_t>& windows) const {
    std::vector<Requests> requests;
    requests.reserve(windows.size());
    for (const xcb_window_t window : windows)
        requests.push_back(request(window));
    QList<ForegroundProgram> programs;
    for (const Requests& each : requests) {
        if (std::optional<ForegroundProgram> program = receive(each))
            programs.append(std::move(*program));
    }
    return programs;
}

X11WindowReader::Requests X11WindowReader::request(xcb_window_t window) const {
    Requests requests{
        .windowClass = X11PropertyReply::request(m_connection, window, XCB_ATOM_WM_CLASS),
        .netWmName = X11PropertyReply::request(m_connection, window, m_atoms.netWmName),
        .wmName = X11PropertyReply::request(m_connection, window, XCB_ATOM_WM_NAME),
        .netWmPid = X11PropertyReply::request(m_connection, window, m_atoms.netWmPid),
        .clientMachine = X11PropertyReply::request(m_connection, window, XCB_ATOM_WM_CLIENT_MACHINE),
        .clientPid = std::nullopt,
    };
    if (m_serverKnowsPids) {
        const xcb_res_client_id_spec_t asked{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        requests.clientPid = xcb_res_query_client_ids(m_connection, 1, &asked);
    }
    return requests;
}

std::optional<ForegroundProgram> X11WindowReader::receive(const Requests& requests) const {
    // Every reply is waited for, even when the first says the window is gone, so none is left behind.
    const X11PropertyReply windowClass = X11PropertyReply::wait(m_connection, requests.windowClass);
    const QString netWmName = text(requests.netWmName);
    const QString wmName = text(requests.wmName);
    const QList<quint32> netWmPid = X11PropertyReply::wait(m_connection, requests.netWmPid).values32();
    const QString clientMachine = text(requests.clientMachine);
    const qint64 serverPid = requests.clientPid ? clientPid(*requests.clientPid) : 0;
    if (!windowClass.windowExists())
        return std::nullopt;

    ForegroundProgram program;
    // The X server's word first: it knows the process at the other end of the connection, in its own pid
    // namespace, while a sandboxed program writes the pid it sees inside its sandbox, and many older
    // programs (Xt, Motif) write none at all.
    program.pid = pidOf(serverPid, netWmPid, clientMachine, m_thisMachine);
    m_proc.addProcessNames(program);
    // WM_CLASS is two Latin-1 strings, each ended by a zero byte: the instance, then the class.
    const QList<QByteArray> classParts = windowClass.bytes().split('\0');
    program.windowInstance = QString::fromLatin1(classParts.value(0));
    program.windowClass = QString::fromLatin1(classParts.value(1));
    program.title = netWmName.isEmpty() ? wmName : netWmName;
    return program;
}

qint64 X11WindowReader::clientPid(xcb_res_query_client_ids_cookie_t cookie) const {
    const XcbReply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(m_connection, cookie, nullptr), &std::free);
    if (!reply)
        return 0;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        // The value's length is in bytes: a pid is one 32-bit value.
        const auto& [id, bytes] = *ids.data;
        if ((id.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && bytes == sizeof(quint32))
            return *xcb_res_client_id_value_value(ids.data);
    }
    return 0;
}

QString X11WindowReader::text(xcb_get_property_cookie_t cookie) const {
    const X11PropertyReply reply = X11PropertyReply::wait(m_connection, cookie);
    const QByteArray bytes = reply.bytes();
    // STRING is Latin-1 by the ICCCM; COMPOUND_TEXT is read the same way, right for its ASCII part.
    return reply.type() == m_atoms.utf8String ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QList<quint32> X11WindowReader::rootValues(xcb_atom_t property) const {
    return X11PropertyReply::wait(m_connection, X11PropertyReply::request(m_connection, m_root, property))
        .values32();
}
