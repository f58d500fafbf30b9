/*
 * Keeps one copy per data folder. The key comes from the SHA-1 of the folder's canonical path and
 * serves both as the lock file's name in the runtime folder and as a local server's name.
 * acquire() takes the lock, clears a leftover socket of that name and listens. When the lock is
 * held elsewhere, the caller uses notifyRunningCopy(), which connects to the same name and sends
 * the raise line. A connection whose data holds the command makes the first copy emit
 * raiseRequested.
 */
#include "core/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// The receiving side looks for the word without its newline, so a request that arrives without it
// still counts.
const QByteArray raiseCommand = "raise\n";

QString runtimeFolder()
{
    // The runtime location can come back empty where it cannot be determined; the temporary folder
    // then holds the lock.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder;
}
// The folder's one true path, symbolic links and "." / ".." resolved, so that
// every way of naming a ledger gives the same key. A folder not made yet (the
// first start) resolves through its nearest existing ancestor.
QString canonicalFolder(const QString& dataDir)
{
    QString existing = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    QStringList missing;
    // Example: for /home/u/new/ledger with only /home/u present, missing becomes [new, ledger] and
    // existing ends as /home/u.
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
        missing.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    QString folder = QFileInfo(existing).canonicalFilePath();
    for (const QString& part : missing) {
        folder = QDir(folder).filePath(part);
    }
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent) : QObject(parent)
{
    // Only the first 16 of the 40 hex digits are kept, so the key's length is the same whatever
    // the folder's path.
    const QByteArray folder = canonicalFolder(dataDir).toUtf8();
    m_key = QStringLiteral("ledgerwick-") +
            QString::fromLatin1(
                QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const
{
    return QDir(runtimeFolder()).filePath(m_key + QStringLiteral(".lock"));
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    m_lock->setStaleLockTime(0);  // only a lock whose process is gone is stale
    // tryLock(0) does not wait: a lock held by a live process answers false at once, and the
    // unlocked object is dropped.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    QLocalServer::removeServer(m_key);  // a socket left by a copy that crashed
    m_server = new QLocalServer(this);
    // Restricts connections to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(raiseCommand.trimmed())) {
                    emit raiseRequested();
                }
                // Every request is answered by closing the connection; the disconnected signal
                // then deletes the socket.
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server->listen(m_key);
    return true;
}

bool SingleInstance::notifyRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    // No server, or none answering in time, gives false; the caller cannot tell the two apart.
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(raiseCommand);
    // True once the line has left this side; whether the running copy acted on it is not known
    // here.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}
