#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <unordered_map>

// One open Qt Sql connection of the store with the statements prepared on it.
// A statement is prepared the first time it runs on a connection and kept for
// the connection's life: with PostgreSQL every preparation costs two extra
// round trips to the server (PREPARE before, DEALLOCATE after), which a
// request answered in one statement would otherwise pay every time.
//
// The statements run one after the other: a statement's result is read before
// the same statement runs again. Used by one thread at a time (see
// SyncConnectionPool); closed and removed from Qt Sql when this goes.
class SyncConnection {
public:
    explicit SyncConnection(QSqlDatabase database);
    ~SyncConnection();
    SyncConnection(const SyncConnection&) = delete;
    SyncConnection& operator=(const SyncConnection&) = delete;

    QSqlDatabase& database() { return m_database; }

    // Runs `sql` with every value bound, in order; throws std::runtime_error
    // on failure. The result stays readable until the same statement runs again.
    QSqlQuery& Run(const char* sql, std::initializer_list<QVariant> values = {});
    // Runs `sql` like Run() without keeping it: for the statements that carry a
    // whole upload, which a kept statement would hold on to (its bound values
    // or its result) until it runs again.
    QSqlQuery RunOnce(const char* sql, std::initializer_list<QVariant> values);
    // A statement without values, not kept (transaction control, the layout).
    void Execute(const std::string& sql);

    // Lets go of every result still open, so that no statement holds a read
    // snapshot of the database while the connection waits for its next request.
    void FinishStatements();
    // Whether the database server still answers.
    bool Answers();

private:
    QSqlQuery prepared(const char* sql);
    static void execute(QSqlQuery& query, std::initializer_list<QVariant> values);

    QSqlDatabase m_database;
    std::unordered_map<std::string, QSqlQuery> m_statements;
};
