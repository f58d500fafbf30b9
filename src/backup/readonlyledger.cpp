/*
 * Opens a ledger file through the QSQLITE driver under a connection name made unique with a UUID,
 * so it can exist beside the live connection. A failed open keeps the database's text, or the
 * driver's when that is empty.
 */
#include "backup/readonlyledger.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include "core/storeschema.h"

ReadOnlyLedger::ReadOnlyLedger(const QString& path)
    : m_name(QStringLiteral("ledgerwick-read-") +
             QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // A URI keeps names with '?' or '#' intact; mode=ro never creates or writes the file.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(QStringLiteral("mode=ro"));
    m_connection.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    m_connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    if (!m_connection.open()) {
        m_openError = m_connection.lastError().databaseText().isEmpty()
                          ? m_connection.lastError().text()
                          : m_connection.lastError().databaseText();
    }
}

ReadOnlyLedger::~ReadOnlyLedger()
{
    m_connection.close();
    // The handle copy is dropped before removeDatabase, since Qt warns when a removed connection
    // is still in use.
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool ReadOnlyLedger::IsOurs() const
{
    return IsOpen() && StoreSchema::PagesIntact(m_connection) &&
           StoreSchema::HasLedgerTables(m_connection);
}
