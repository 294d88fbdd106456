#include "session/foreground/linux/x11foregroundwatcher.h"

#include "session/foreground/distinctprograms.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

namespace {

Q_LOGGING_CATEGORY(lcForeground, "krv.session.foreground")

constexpr uint8_t EventTypeMask = 0x7f; // the top bit marks events sent by a client

xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

X11ForegroundWatcher::X11ForegroundWatcher(const QByteArray& display, QObject* parent, ProcReader proc)
    : ForegroundWatcher(parent), m_display(QString::fromLocal8Bit(display)) {
    if (!connectTo(display, std::move(proc)))
        return;
    update();
    // The first reads may have queued events that the socket will not announce again.
    readEvents();
}

X11ForegroundWatcher::~X11ForegroundWatcher() = default;

bool X11ForegroundWatcher::connectTo(const QByteArray& display, ProcReader proc) {
    if (display.isEmpty()) {
        m_reason = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    int screenNumber = 0;
    m_connection.reset(xcb_connect(display.constData(), &screenNumber));
    if (xcb_connection_has_error(m_connection.get())) {
        m_reason = QStringLiteral("the X server at %1 cannot be reached").arg(m_display);
        qCInfo(lcForeground).noquote() << m_reason;
        m_connection.reset();
        return false;
    }
    m_root = rootOf(m_connection.get(), screenNumber);
    m_atoms = X11Atoms::intern(m_connection.get());
    if (!m_atoms || m_root == XCB_WINDOW_NONE) {
        lose();
        return false;
    }
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection.get(), m_root, XCB_CW_EVENT_MASK, &events);
    m_reader.emplace(m_connection.get(), m_root, *m_atoms, std::move(proc));
    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11ForegroundWatcher::readEvents);
    return true;
}

QList<ForegroundProgram> X11ForegroundWatcher::programsWithWindows() const {
    if (!connected())
        return {};
    QList<ForegroundProgram> programs = distinctPrograms(m_reader->programs(m_reader->clientList()));
    // Waiting for the replies may have queued events that the socket will not announce again.
    QMetaObject::invokeMethod(const_cast<X11ForegroundWatcher*>(this), &X11ForegroundWatcher::readEvents,
                              Qt::QueuedConnection);
    return programs;
}

void X11ForegroundWatcher::readEvents() {
    // Not connected() alone: a connection that failed during another read must still be found lost here.
    if (!m_reader || !m_notifier->isEnabled())
        return;
    // Reading the active window waits for replies, and events arriving meanwhile are queued inside xcb: read
    // until a round of events leaves nothing to look at again.
    for (;;) {
        bool desktopChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection.get())) {
            if ((event->response_type & EventTypeMask) == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                desktopChanged |= property->window == m_root && (property->atom == m_atoms->netActiveWindow ||
                                                                 property->atom == m_atoms->netSupported);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection.get())) {
            lose();
            return;
        }
        if (!desktopChanged)
            return;
        update();
    }
}

void X11ForegroundWatcher::update() {
    if (!m_reader->windowManagerReportsActiveWindow()) {
        set(QStringLiteral("the window manager does not report the active window (_NET_ACTIVE_WINDOW)"),
            std::nullopt);
        return;
    }
    const xcb_window_t window = m_reader->activeWindow();
    // A window gone before its properties were read gives no program; the window manager names the next one.
    std::optional<ForegroundProgram> program =
        window == XCB_WINDOW_NONE ? std::nullopt : m_reader->program(window);
    if (xcb_connection_has_error(m_connection.get())) {
        lose();
        return;
    }
    set(QString(), program);
}

void X11ForegroundWatcher::lose() {
    // A closed socket stays readable: without this the notifier would fire for ever.
    if (m_notifier)
        m_notifier->setEnabled(false);
    const QString reason = QStringLiteral("the connection to the X server at %1 was lost").arg(m_display);
    if (m_reason != reason)
        qCWarning(lcForeground).noquote() << reason;
    set(reason, std::nullopt);
}

void X11ForegroundWatcher::set(const QString& reason, const std::optional<ForegroundProgram>& program) {
    if (reason == m_reason && program == m_current)
        return;
    m_reason = reason;
    m_current = program;
    emit changed();
}

bool X11ForegroundWatcher::connected() const {
    return m_reader && !xcb_connection_has_error(m_connection.get());
}
