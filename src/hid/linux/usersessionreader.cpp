#include "hid/linux/usersessionreader.h"

#include <QFile>

#include <grp.h>
#include <unistd.h>
#include <vector>

UserSessionReader::UserSessionReader(QString sessionsFolder) : m_sessionsFolder(std::move(sessionsFolder)) {}

LoginSession UserSessionReader::session(const QProcessEnvironment& environment) const {
    LoginSession session;
    session.id = environment.value(QStringLiteral("XDG_SESSION_ID"));
    session.remote = environment.contains(QStringLiteral("SSH_CONNECTION")) ||
                     environment.contains(QStringLiteral("SSH_TTY"));
    // A session id names a file of the folder, nothing above it.
    if (session.id.isEmpty() || session.id.contains(QLatin1Char('/')) ||
        session.id.startsWith(QLatin1Char('.')))
        return session;
    QFile state(m_sessionsFolder + QLatin1Char('/') + session.id);
    if (!state.open(QIODevice::ReadOnly))
        return session;
    session.known = true;
    // logind's state file: KEY=VALUE lines, a few kilobytes at most.
    for (const QByteArray& line : state.read(64 * 1024).split('\n')) {
        if (line == "ACTIVE=1")
            session.active = true;
        else if (line == "REMOTE=1")
            session.remote = true;
    }
    return session;
}

UserIds UserSessionReader::currentUser() {
    UserIds user{unsigned(::getuid()), unsigned(::getgid()), {}};
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return user;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int read = ::getgroups(count, groups.data());
    for (int i = 0; i < read; ++i)
        user.groups << unsigned(groups[size_t(i)]);
    return user;
}
