/*
 * Wraps one prepared SQLite statement for the merge. The constructor prepares it, Bind routes each
 * value by its variant type, Run steps it once and resets it for the next row, and Fail throws a
 * QueryError built from the engine's message and the statement. The static helpers build insert
 * and update text with one '?' per column.
 */
#include "backup/mergestatement.h"

#include <sqlite3.h>

#include "core/queryerror.h"

MergeStatement::MergeStatement(sqlite3* database, const QString& sql)
    : m_database(database), m_sql(sql)
{
    if (!m_database) {
        throw QueryError(QStringLiteral("no open database\r\n") + sql);
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // Persistent because the statement is run once per row; the byte length is passed so no
    // terminator is searched.
    const int result = sqlite3_prepare_v3(m_database, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    // Held before the check, so a statement that did get created is finalized when the constructor
    // throws.
    m_statement.reset(statement);
    if (result != SQLITE_OK || !statement) {
        throw QueryError(QString::fromUtf8(sqlite3_errmsg(m_database)) + QStringLiteral("\r\n") +
                         m_sql);
    }
}

MergeStatement::~MergeStatement() = default;

void MergeStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

QString MergeStatement::InsertText(const QString& table, const QStringList& columns)
{
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i) {
        placeholders << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

QString MergeStatement::UpdateText(const QString& table, const QStringList& columns,
                                   const QString& key)
{
    QStringList assignments;
    for (const QString& column : columns) {
        assignments << column + QStringLiteral("=?");
    }
    // The key's parameter comes last: with three columns it is slot 4.
    return QStringLiteral("update %1 set %2 where %3=?")
        .arg(table, assignments.join(QLatin1Char(',')), key);
}

void MergeStatement::Bind(int slot, const QVariant& value)
{
    // Integers and Bool go in as 64-bit integers, Double as a real; every other type, a null
    // variant included, goes in as text via toString.
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool: {
            const int result = sqlite3_bind_int64(m_statement.get(), slot, value.toLongLong());
            if (result != SQLITE_OK) {
                Fail(result);
            }
            break;
        }
        case QMetaType::Double:
            BindDouble(slot, value.toDouble());
            break;
        default:
            BindText(slot, value.toString());
    }
}

void MergeStatement::BindText(int slot, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `bytes` ends with this call.
    const int result = sqlite3_bind_text(m_statement.get(), slot, bytes.constData(),
                                         int(bytes.size()), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) {
        Fail(result);
    }
}

void MergeStatement::BindDouble(int slot, double value)
{
    const int result = sqlite3_bind_double(m_statement.get(), slot, value);
    if (result != SQLITE_OK) {
        Fail(result);
    }
}

void MergeStatement::Run()
{
    const int result = sqlite3_step(m_statement.get());
    // Only SQLITE_DONE counts as success; a statement that yields a row fails here too.
    if (result != SQLITE_DONE) {
        Fail(result);
    }
    // Reset keeps the bindings; the next row's Bind calls overwrite them.
    sqlite3_reset(m_statement.get());
}

void MergeStatement::Fail(int result)
{
    const QString engineText = QString::fromUtf8(sqlite3_errmsg(m_database));
    // The connection's message when it has one, otherwise the generic text for the result code.
    const QString reason =
        engineText.isEmpty() ? QString::fromUtf8(sqlite3_errstr(result)) : engineText;
    // The expanded text shows the values bound; when it cannot be made, the plain SQL is used
    // instead.
    char* expanded = sqlite3_expanded_sql(m_statement.get());
    const QString statement = expanded ? QString::fromUtf8(expanded) : m_sql;
    sqlite3_free(expanded);
    // Reset so the statement can run again after the caller catches the error.
    sqlite3_reset(m_statement.get());
    throw QueryError(reason + QStringLiteral("\r\n") + statement);
}
