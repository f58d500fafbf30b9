/*
 * Wraps one Qt Sql connection and caches its prepared statements by SQL text. Run prepares a
 * statement once, binds values by position and returns the kept query; RunOnce and Execute use a
 * fresh query each time. Every failure, in preparing or running, becomes a std::runtime_error
 * carrying the driver's error text.
 */
#include "syncconnection.h"

#include <QSqlError>
#include <stdexcept>

namespace {

std::runtime_error failure(const QSqlQuery& query)
{
    return std::runtime_error(query.lastError().text().toStdString());
}

}  // namespace

SyncConnection::SyncConnection(QSqlDatabase database) : m_database(std::move(database)) {}

SyncConnection::~SyncConnection()
{
    // The statements go before their connection, which Qt Sql then forgets.
    m_statements.clear();
    const QString name = m_database.connectionName();
    m_database.close();
    // Qt Sql expects no handle of a connection to be in use when it is removed, so the member is
    // reset first; an empty name means nothing was registered.
    m_database = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

QSqlQuery SyncConnection::prepared(const char* sql)
{
    QSqlQuery query(m_database);
    // A forward-only result lets the driver pass rows along without keeping them for moving back.
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(sql)))
        throw failure(query);
    return query;
}

void SyncConnection::execute(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    int index = 0;
    for (const QVariant& value : values)
        query.bindValue(index++, value);
    if (!query.exec())
        throw failure(query);
}

QSqlQuery& SyncConnection::Run(const char* sql, std::initializer_list<QVariant> values)
{
    // Keyed by the SQL text, so the same text from different callers shares one query and its
    // result.
    auto kept = m_statements.find(sql);
    if (kept == m_statements.end())
        kept = m_statements.emplace(sql, prepared(sql)).first;
    execute(kept->second, values);
    return kept->second;
}

QSqlQuery SyncConnection::RunOnce(const char* sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query = prepared(sql);
    execute(query, values);
    return query;
}

void SyncConnection::Execute(const std::string& sql)
{
    QSqlQuery query(m_database);
    if (!query.exec(QString::fromStdString(sql)))
        throw failure(query);
}

void SyncConnection::FinishStatements()
{
    for (auto& [sql, query] : m_statements)
        if (query.isActive())
            query.finish();
}

bool SyncConnection::Answers()
{
    QSqlQuery ping(m_database);
    return ping.exec(QStringLiteral("SELECT 1")) && ping.next();
}
