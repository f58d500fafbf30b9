#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real ledgerwick-syncd for a test: started on a free loopback port with a
// store of its own in a temporary folder, ready once the constructor returns
// (check isRunning()), stopped in the destructor.
class SyncServerProcess {
public:
    // `extraArguments` go to the server as they are (for example "--keep", "2").
    explicit SyncServerProcess(const QStringList& extraArguments = {});
    // A server on the store `storeAddress` (--store: sqlite:PATH or postgresql://...),
    // which several servers may share.
    SyncServerProcess(const QString& storeAddress, const QStringList& extraArguments);
    ~SyncServerProcess();
    SyncServerProcess(const SyncServerProcess&) = delete;
    SyncServerProcess& operator=(const SyncServerProcess&) = delete;

    bool isRunning() const;
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    // Files and sockets the server holds open now (-1 when it is not running).
    int openFiles() const;
    // The endpoint to set as the controller's ServiceURL (https when started
    // with --cert).
    QString url() const;
    QString storePath() const;
    // What the server printed (standard output, then standard error), for
    // failure messages.
    QString output();
    // What the server wrote to standard error so far (its health lines).
    QString errorOutput();
    // Waits until standard error holds a line matching `pattern`; that line, or
    // empty after `timeoutMs`.
    QString waitForErrorLine(const QString& pattern, int timeoutMs);

    // Registers an account through the service itself; true when it was created.
    bool registerAccount(const QString& name, const QString& password);

    // The executable the tests start.
    static QString executable();

private:
    void start(const QString& storeAddress, const QStringList& extraArguments);

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_output;
    QString m_errors;
    QString m_scheme = QStringLiteral("http");
};
