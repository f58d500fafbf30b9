/*
 * Opens an SQLite file through a read-only ledger, checks its pages and lists its own tables once,
 * when it is opened. Later calls read each table's columns from Qt's record of that table and
 * stream rows to a callback. Open builds every instance and gives null, with the error text set,
 * at the first step that fails.
 */
#include "backup/sqliteimportsource.h"

#include <QSqlRecord>

#include "core/queryerror.h"
#include "core/sqlrowreader.h"
#include "core/storeschema.h"

namespace {

// Names come from the file itself: quoted, so that none can change a statement.
QString quoted(const QString& name)
{
    // Each double quote is doubled, so the name stays one identifier: a"b becomes "a""b".
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

SqliteImportSource::SqliteImportSource(const QString& path) : m_file(path) {}

std::unique_ptr<SqliteImportSource> SqliteImportSource::Open(const QString& path, QString* error)
{
    std::unique_ptr<SqliteImportSource> source(new SqliteImportSource(path));
    if (!source->m_file.IsOpen()) {
        *error = source->m_file.OpenError();
        return nullptr;
    }
    if (!StoreSchema::PagesIntact(source->m_file.Connection())) {
        *error = QStringLiteral("The database file is damaged.");
        return nullptr;
    }
    try {
        // The escape makes the underscore literal rather than a one-character wildcard, so only
        // names that begin with sqlite_ are left out; the order by gives Tables a sorted list.
        SqlRowReader reader(
            source->m_file.Connection(),
            QStringLiteral("select name from sqlite_master where type='table' and name not like "
                           "'sqlite\\_%' escape '\\' order by name"),
            {}, QString());
        while (reader.Next()) {
            source->m_tables << reader.Text(0);
        }
    } catch (const QueryError& failure) {
        *error = failure.message();
        return nullptr;
    }
    return source;
}

QStringList SqliteImportSource::Tables() const
{
    return m_tables;
}

QStringList SqliteImportSource::Columns(const QString& table) const
{
    const QString name = FindTable(table);
    // An empty name from FindTable gives an empty column list rather than an error.
    if (name.isEmpty()) {
        return {};
    }
    const QSqlRecord record = m_file.Connection().record(name);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
    }
    return columns;
}

void SqliteImportSource::ReadRows(const QString& table, const QStringList& columns,
                                  const std::function<void(const QVariantList&)>& row) const
{
    QStringList selected;
    for (const QString& column : columns) {
        selected << quoted(column);
    }
    // Columns are selected in the order asked, so value i of each row belongs to columns[i].
    const QString sql = QStringLiteral("select %1 from %2")
                            .arg(selected.join(QLatin1Char(',')), quoted(FindTable(table)));
    // Unlike in Open, a QueryError from this read is not caught here and reaches the caller.
    SqlRowReader reader(m_file.Connection(), sql, {}, QString());
    // One list is reused for every row, so the callback must copy whatever it keeps after it
    // returns.
    QVariantList values;
    while (reader.Next()) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i) {
            values << reader.Value(i);
        }
        row(values);
    }
}
