#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// Keeps a second copy of the program off a data folder that one copy already
// uses. The first copy holds a lock and listens on a local socket; a second
// start tells it to come to the front and then ends. Lock and socket live in the
// user's runtime folder, keyed by the data folder's canonical path (a ledger
// reached through a symbolic link is the same ledger), so that nothing is
// written into the data folder for it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this copy is the first on the data folder; it then listens for
    // later starts. False when another copy runs.
    bool acquire();
    // Asks the running copy to show itself; gives up after `timeoutMs` so that a
    // busy or hung first copy never keeps the second one waiting long.
    bool notifyRunningCopy(int timeoutMs = 2000);

    QString serverName() const { return m_key; }
    QString lockPath() const;

signals:
    // Another start wants this copy's window in front.
    void raiseRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
