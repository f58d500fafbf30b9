#pragma once

#include <QSqlDatabase>
#include <QString>

// Another ledger file opened for reading only, on a connection of its own that is
// removed again when this object goes. Reading it never changes the file.
class ReadOnlyLedger {
public:
    explicit ReadOnlyLedger(const QString& path);
    ~ReadOnlyLedger();
    ReadOnlyLedger(const ReadOnlyLedger&) = delete;
    ReadOnlyLedger& operator=(const ReadOnlyLedger&) = delete;

    bool IsOpen() const { return m_connection.isOpen(); }
    // Open, every table and column of the ledger present, and every page readable.
    bool IsOurs() const;
    QSqlDatabase Connection() const { return m_connection; }
    // The engine's message when the file did not open.
    QString OpenError() const { return m_openError; }

private:
    QString m_name;
    QSqlDatabase m_connection;
    QString m_openError;
};
