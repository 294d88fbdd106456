#include "app/singleinstanceguard.h"

#include "session/lockfiles.h"
#include "session/runtimefolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInstance, "krv.app.instance")

namespace {

constexpr int ConnectTimeoutMs = 1000;

QByteArray encode(const SingleInstanceGuard::Notice& notice) {
    const QJsonObject object{
        {QStringLiteral("cwd"), notice.workingDirectory},
        {QStringLiteral("args"), QJsonArray::fromStringList(notice.arguments)},
        {QStringLiteral("activationToken"), notice.activationToken},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

SingleInstanceGuard::Notice decode(const QByteArray& line) {
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    QStringList arguments;
    for (const QJsonValue& value : object.value(QStringLiteral("args")).toArray())
        arguments << value.toString();
    return {object.value(QStringLiteral("cwd")).toString(), arguments,
            object.value(QStringLiteral("activationToken")).toString()};
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString instanceKey, QString runtimeFolder, QObject* parent)
    : QObject(parent), m_key(std::move(instanceKey)),
      m_folder(runtimeFolder.isEmpty() ? RuntimeFolder::path() : std::move(runtimeFolder)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_server)
        m_server->close();
}

QString SingleInstanceGuard::socketPath() const {
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".socket");
}

QString SingleInstanceGuard::lockPath() const {
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

SingleInstanceGuard::Role SingleInstanceGuard::claim(const Notice& notice) {
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a dead owner makes the lock stale: a first instance may run for weeks.
    m_lock->setStaleLockTime(0);
    if (LockFiles::tryLock(*m_lock)) {
        listen();
        return Role::First;
    }
    m_lock.reset();
    if (handOver(notice))
        return Role::HandedOver;
    qCWarning(lcInstance) << "another instance holds the lock but does not answer; starting anyway";
    return Role::Alone;
}

bool SingleInstanceGuard::handOver(const Notice& notice) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(encode(notice));
    if (!socket.waitForBytesWritten(ConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeoutMs);
    return true;
}

void SingleInstanceGuard::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a process that died.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        qCWarning(lcInstance) << "cannot listen for later instances:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::receive);
}

void SingleInstanceGuard::receive() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readNotices = [this, socket] {
            while (socket->canReadLine())
                emit laterInstanceStarted(decode(socket->readLine()));
        };
        connect(socket, &QLocalSocket::readyRead, this, readNotices);
        readNotices();
    }
}
