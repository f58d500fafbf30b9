#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real PostgreSQL server for a test or a benchmark: a cluster made with
// initdb in a temporary folder, served by pg_ctl on a free loopback port (its
// socket in that folder), one database created, everything stopped and removed
// in the destructor. As root the server runs as the `postgres` user. Where the
// binaries are missing available() is false and reason() says why.
class PostgresProcess {
public:
    PostgresProcess();
    ~PostgresProcess();
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    bool available() const { return m_running; }
    QString reason() const { return m_reason; }

    // "postgresql://USER@127.0.0.1:PORT/DBNAME", for ledgerwick-syncd --store.
    QString storeAddress() const;
    QString storeAddress(const QString& database) const;
    // The account's password, and a file holding it (for --store-password-file).
    QString password() const { return m_password; }
    QString passwordFile() const;
    // --store-password-file FILE: what a server needs beside the store address.
    QStringList passwordArguments() const;
    // Creates one more empty database; its store address, or empty on failure.
    QString createDatabase(const QString& name);
    int port() const { return m_port; }

    // Stops and starts the server of the same cluster (for outage tests).
    bool stop();
    bool start();
    bool isRunning() const { return m_running; }

    // The folder of initdb and pg_ctl, or empty when PostgreSQL is not installed.
    static QString binDirectory();

private:
    void watchOwner() const;
    bool run(const QString& program, const QStringList& arguments, QString& output) const;

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_reason;
    QString m_password = QStringLiteral("lw-test-secret");
    int m_port = 0;
    bool m_running = false;
    bool m_asPostgres = false;
};
