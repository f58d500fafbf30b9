/*
 * Copies the tables of an import file into a private in-memory SQLite database, where the later
 * steps of the import can shape them with SQL. Stage checks the whole layout first, then
 * StageTable creates each table, converts amounts and dates into one form and inserts the rows.
 * Fill and Lookup then set the derived columns, computed for each row or found by key, and Rows
 * and RowCount read the results back. Every step after Stage relies on the tables Stage created,
 * and all of it is lost when the object is destroyed.
 */
#include "backup/importstaging.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QTime>
#include <QUuid>
#include <QtNumeric>

#include "backup/importsource.h"
#include "backup/mergestatement.h"
#include "backup/sqlitehandle.h"
#include "core/queryerror.h"
#include "core/sqlrowreader.h"
#include "core/storetransaction.h"

namespace {

constexpr int reportEveryRows = 2000;

// The only forms in which dates and date-times are stored, whatever form the file used.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The forms in which the old files and their converted copies write dates.
// yyyy-MM-dd, then optionally " HH:mm:ss": the form nearly every value has, read
// without the cost of a format string.
QDateTime parseIsoDateTime(const QString& text)
{
    // Reads `length` digits starting at `from`, or gives -1 when any of them is not a digit; a -1
    // then makes the QDate or QTime below invalid.
    auto number = [&text](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const QChar c = text.at(i);
            if (!c.isDigit()) {
                return -1;
            }
            value = value * 10 + c.digitValue();
        }
        return value;
    };
    // Only the exact lengths of yyyy-MM-dd (10) and yyyy-MM-dd HH:mm:ss (19) pass this test; every
    // other text goes on to the format list in parseDateTime.
    if ((text.size() != 10 && text.size() != 19) || text.at(4) != QLatin1Char('-') ||
        text.at(7) != QLatin1Char('-')) {
        return QDateTime();
    }
    const int year = number(0, 4);
    // The year is checked on its own because QDate accepts negative years; a -1 month or day, like
    // month 13, already makes the date invalid.
    const QDate date = year < 0 ? QDate() : QDate(year, number(5, 2), number(8, 2));
    if (text.size() == 10 || !date.isValid()) {
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    if (text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') ||
        text.at(16) != QLatin1Char(':')) {
        return QDateTime();
    }
    // As with the date, a non-digit gives -1 and so an invalid time, and so does hour 24 or minute
    // 60.
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

// The fast fixed form is tried first. After that the formats are tried in their order and the
// first that parses wins, first as a date-time, then as a bare date taken at midnight.
QDateTime parseDateTime(const QString& text)
{
    const QDateTime iso = parseIsoDateTime(text);
    if (iso.isValid()) {
        return iso;
    }
    static const QStringList formats{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy/M/d H:mm:ss"),    QStringLiteral("yyyy/M/d"),
        QStringLiteral("yyyy-M-d H:mm:ss"),    QStringLiteral("yyyy-M-d"),
    };
    for (const QString& format : formats) {
        const QDateTime value = QDateTime::fromString(text, format);
        if (value.isValid()) {
            return value;
        }
        const QDate date = QDate::fromString(text, format);
        if (date.isValid()) {
            return date.startOfDay();
        }
    }
    return QDateTime();
}

// An invalid cell and a null cell both read as a null text.
QString cellText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

}  // namespace

ImportStaging::Problem::Problem(Kind kind, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_kind(kind), m_detail(detail)
{
}

// The UUID makes the connection name unique, so several stagings can exist at once and the
// destructor removes only its own connection.
ImportStaging::ImportStaging()
    : m_name(QStringLiteral("ledgerwick-import-") +
             QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_connection.setDatabaseName(QStringLiteral(":memory:"));
    if (!m_connection.open()) {
        throw QueryError(QStringLiteral("The import cannot make its working copy."));
    }
}

ImportStaging::~ImportStaging()
{
    m_connection.close();
    // The handle is dropped before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void ImportStaging::Stage(const ImportSource& source,
                          const std::vector<LegacyLayout::Table>& tables,
                          const std::function<void(const QString&, int)>& rowRead)
{
    // Every table and column is looked for before any row is read, so a file of
    // another kind is named as such, not by its first odd value.
    QStringList missing;
    for (const LegacyLayout::Table& table : tables) {
        const QString found = source.FindTable(table.name);
        if (found.isEmpty()) {
            missing << table.name;
            continue;
        }
        const QStringList present = source.Columns(found);
        for (const LegacyLayout::Column& column : table.columns) {
            if (!present.contains(column.name, Qt::CaseInsensitive)) {
                missing << table.name + QLatin1Char('.') + column.name;
            }
        }
    }
    if (!missing.isEmpty()) {
        throw Problem(Problem::Kind::Layout, missing.join(QStringLiteral(", ")));
    }
    StoreTransaction transaction(m_connection);
    for (const LegacyLayout::Table& table : tables) {
        StageTable(source, table, rowRead);
    }
    if (!transaction.Commit()) {
        throw QueryError(QStringLiteral("The import cannot keep its working copy."));
    }
}

void ImportStaging::StageTable(const ImportSource& source, const LegacyLayout::Table& table,
                               const std::function<void(const QString&, int)>& rowRead)
{
    // Amount columns become REAL and all other kinds, dates included, TEXT. Derived columns are
    // declared here but not filled, so they stay null until Fill or Lookup sets them.
    QStringList names;
    QStringList definitions;
    for (const LegacyLayout::Column& column : table.columns) {
        names << column.name;
        definitions << column.name + (column.kind == LegacyLayout::ValueKind::Amount
                                          ? QStringLiteral(" REAL")
                                          : QStringLiteral(" TEXT"));
    }
    for (const QString& derived : table.derived) {
        definitions << derived + QStringLiteral(" TEXT");
    }
    QSqlQuery create(m_connection);
    if (!create.exec(QStringLiteral("create table %1(%2)")
                         .arg(table.name, definitions.join(QLatin1Char(','))))) {
        throw QueryError(QStringLiteral("The import cannot make its working copy."));
    }
    MergeStatement insert(SqliteHandle::Of(m_connection),
                          MergeStatement::InsertText(table.name, names));
    int rows = 0;
    const QLocale c = QLocale::c();
    // Rows are read under the file's own spelling of the table, in the order of `names`, so
    // values[i] belongs to slot i + 1.
    source.ReadRows(source.FindTable(table.name), names, [&](const QVariantList& values) {
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const LegacyLayout::Column& column = table.columns[i];
            const int slot = int(i) + 1;
            // Text is stored as it was read, untrimmed; every other kind is trimmed first.
            if (column.kind == LegacyLayout::ValueKind::Text) {
                insert.BindText(slot, cellText(values[int(i)]));
                continue;
            }
            const QString text = cellText(values[int(i)]).trimmed();
            // The message shows the cell as the file had it, before trimming.
            auto refuse = [&] {
                throw Problem(Problem::Kind::Value,
                              QStringLiteral("%1.%2 = \"%3\"")
                                  .arg(table.name, column.name, cellText(values[int(i)])));
            };
            switch (column.kind) {
                case LegacyLayout::ValueKind::Text:
                    break;
                case LegacyLayout::ValueKind::Amount: {
                    // An empty amount counts as 0.0. The C locale takes only a dot as the decimal
                    // separator, so "12.50" gives 12.5 while "12,50" is refused, as is any text
                    // that parses to infinity or NaN.
                    bool ok = text.isEmpty();
                    const double amount = ok ? 0.0 : c.toDouble(text, &ok);
                    if (!ok || !qIsFinite(amount)) {
                        refuse();
                    }
                    insert.BindDouble(slot, amount);
                    break;
                }
                case LegacyLayout::ValueKind::Date: {
                    // A date is required, since an empty cell parses as invalid and is refused;
                    // any time of day is dropped.
                    const QDateTime value = parseDateTime(text);
                    if (!value.isValid()) {
                        refuse();
                    }
                    insert.BindText(slot, value.date().toString(dateFormat));
                    break;
                }
                case LegacyLayout::ValueKind::DateTime: {
                    const QDateTime value = parseDateTime(text);
                    // An empty date-time is allowed and stored as a null text; a bare date is
                    // stored with 00:00:00.
                    if (!text.isEmpty() && !value.isValid()) {
                        refuse();
                    }
                    insert.BindText(slot,
                                    text.isEmpty() ? QString() : value.toString(dateTimeFormat));
                    break;
                }
            }
        }
        insert.Run();
        // With 4500 rows the callback gets 2000 and 4000 here and then 4500 after the read; with
        // exactly 4000 rows it gets 4000 twice.
        if (rowRead && ++rows % reportEveryRows == 0) {
            rowRead(table.name, rows);
        }
    });
    if (rowRead) {
        rowRead(table.name, rows);
    }
}

void ImportStaging::Fill(const QString& table, const QString& target, const QStringList& columns,
                         const std::function<QString(const QStringList&)>& value)
{
    // Every row's result is computed before the first update, and the reader closes when this
    // block ends, so no update runs while a select over the same table is still open.
    std::vector<std::pair<qint64, QString>> values;
    {
        SqlRowReader reader(
            m_connection,
            QStringLiteral("select rowid,%1 from %2").arg(columns.join(QLatin1Char(',')), table),
            {}, QString());
        QStringList row;
        while (reader.Next()) {
            row.clear();
            for (int i = 0; i < columns.size(); ++i) {
                // Column 0 is the rowid, so the requested columns start at 1.
                row << reader.Text(i + 1);
            }
            values.emplace_back(reader.Value(0).toLongLong(), value(row));
        }
    }
    StoreTransaction transaction(m_connection);
    MergeStatement update(SqliteHandle::Of(m_connection),
                          QStringLiteral("update %1 set %2=? where rowid=?").arg(table, target));
    for (const auto& [rowid, text] : values) {
        update.BindText(1, text);
        update.Bind(2, QVariant(rowid));
        update.Run();
    }
    if (!transaction.Commit()) {
        throw QueryError(QStringLiteral("The import cannot keep its working copy."));
    }
}

void ImportStaging::Lookup(const QString& table, const QString& target, const QStringList& keys,
                           const std::vector<QStringList>& lookup)
{
    // Sets `target` in every row of `table` to the v of the first lookup row whose keys match that
    // row's `keys` columns without regard to case, or to '' when none matches.
    QStringList keyNames;
    QStringList matches;
    for (int i = 0; i < keys.size(); ++i) {
        keyNames << QStringLiteral("k%1").arg(i);
        // For keys {Code, Kind} on table T the condition reads L.k0=T.Code collate nocase and
        // L.k1=T.Kind collate nocase.
        matches << QStringLiteral("L.k%1=%2.%3 collate nocase").arg(i).arg(table, keys[i]);
    }
    QSqlQuery query(m_connection);
    // The helper table is rebuilt on each call, and dropping it drops its index too, so the index
    // name can be created again. The index uses the same nocase collation as the matches.
    const bool prepared =
        query.exec(QStringLiteral("drop table if exists ImportLookup")) &&
        query.exec(QStringLiteral("create table ImportLookup(v,%1)")
                       .arg(keyNames.join(QLatin1Char(',')))) &&
        query.exec(QStringLiteral("create index ImportLookupKeys on ImportLookup(%1)")
                       .arg(keyNames.join(QStringLiteral(" collate nocase,")) +
                            QStringLiteral(" collate nocase")));
    if (!prepared) {
        throw QueryError(QStringLiteral("The import cannot make its working copy."));
    }
    StoreTransaction transaction(m_connection);
    {
        QStringList columns{QStringLiteral("v")};
        columns << keyNames;
        MergeStatement insert(SqliteHandle::Of(m_connection),
                              MergeStatement::InsertText(QStringLiteral("ImportLookup"), columns));
        // Each lookup row is bound by position: entry 0 goes to v and entry i to k(i-1).
        for (const QStringList& row : lookup) {
            for (int i = 0; i < row.size(); ++i) {
                insert.BindText(i + 1, row[i]);
            }
            insert.Run();
        }
        // Ordering by L.rowid makes the earliest inserted lookup row win when several rows match.
        MergeStatement update(
            SqliteHandle::Of(m_connection),
            QStringLiteral("update %1 set %2=ifnull((select v from ImportLookup L where %3 "
                           "order by L.rowid limit 1),'')")
                .arg(table, target, matches.join(QStringLiteral(" and "))));
        update.Run();
    }
    if (!transaction.Commit()) {
        throw QueryError(QStringLiteral("The import cannot keep its working copy."));
    }
}

std::vector<QStringList> ImportStaging::Rows(const QString& table, const QStringList& columns) const
{
    // Rows come back in rowid order, the order in which StageTable inserted them. Column i is at
    // index i because no rowid is selected here.
    SqlRowReader reader(m_connection,
                        QStringLiteral("select %1 from %2 order by rowid")
                            .arg(columns.join(QLatin1Char(',')), table),
                        {}, QString());
    std::vector<QStringList> rows;
    while (reader.Next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            row << reader.Text(i);
        }
        rows.push_back(row);
    }
    return rows;
}

int ImportStaging::RowCount(const QString& table) const
{
    SqlRowReader reader(m_connection, QStringLiteral("select count(*) from %1").arg(table), {},
                        QString());
    // Gives 0 when the query yields no row.
    return reader.Next() ? reader.Value(0).toInt() : 0;
}
