#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

// Lets one instance per user run. The first start holds a lock file and listens on a local socket,
// both in the per-user runtime folder; a later start sends its working directory, arguments and
// activation token to the first and ends.
class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,      // this process runs; it receives the notices of later starts
        HandedOver, // a running instance got our notice: end with status 0
        Alone,      // another holds the lock but cannot be reached: run without notices
    };

    struct Notice {
        QString workingDirectory;
        QStringList arguments;
        QString activationToken;
    };

    // runtimeFolder defaults to the user's runtime folder (XDG_RUNTIME_DIR), or the user's cache folder
    // where there is none, never a folder in the shared /tmp.
    explicit SingleInstanceGuard(QString instanceKey, QString runtimeFolder = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    Role claim(const Notice& notice);

    QString socketPath() const;
    QString lockPath() const;

signals:
    void laterInstanceStarted(const SingleInstanceGuard::Notice& notice);

private:
    bool handOver(const Notice& notice) const;
    void listen();
    void receive();

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
