/*
 * Merges the two tables of a downloaded copy that have no shared key, writing through statements
 * prepared on the live connection's raw SQLite handle. Live notes are read into a hash once, keyed
 * by their date text folded to one letter case, before any source note is handled. For the system
 * options only the first row of each side is compared. Each source row read is reported to the
 * progress callback when one is set.
 */
#include "backup/synctablemerge.h"

#include <QHash>
#include <QVariantList>
#include <memory>

#include "backup/mergeprogress.h"
#include "backup/mergestatement.h"
#include "backup/sqlitehandle.h"
#include "core/queryerror.h"
#include "core/sqlrowreader.h"

namespace {

std::unique_ptr<SqlRowReader> readRows(const QSqlDatabase& connection, const QString& sql)
{
    try {
        return std::make_unique<SqlRowReader>(connection, sql, QVariantList(), QString());
    } catch (const QueryError& error) {
        // The failing statement's text is appended, so the message says which read failed.
        throw QueryError(error.message() + QStringLiteral("\r\n") + sql);
    }
}

void bindTexts(MergeStatement& statement, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        // SQLite parameters count from 1, so text i is bound to slot i+1.
        statement.BindText(i + 1, texts[i]);
    }
}

// The live notes by their date and time folded to one letter case; of notes
// sharing one, the first read stands for all.
QHash<QString, qint64> liveNotesByDate(const QSqlDatabase& live)
{
    QHash<QString, qint64> notes;
    auto reader = readRows(live, QStringLiteral("select Id,dDate from NOTES"));
    while (reader->Next()) {
        const QString date = reader->Text(1).toCaseFolded();
        if (!notes.contains(date)) {
            notes.insert(date, reader->Value(0).toLongLong());
        }
    }
    return notes;
}

}  // namespace

int SyncTableMerge::MergeNotes(const QSqlDatabase& live, const QSqlDatabase& source,
                               const MergeProgress& progress)
{
    // The hash is never updated during the loop. When two copy notes share a date, both are added,
    // and the second again runs the delete of the already removed id and counts it.
    const QHash<QString, qint64> liveNotes = liveNotesByDate(live);
    sqlite3* database = SqliteHandle::Of(live);
    MergeStatement remove(database, QStringLiteral("delete from NOTES where Id=?"));
    MergeStatement insertAlarm(
        database, MergeStatement::InsertText(QStringLiteral("NOTES"),
                                             {"Notes", "dDate", "cType", "IsAlarm", "AlarmStart",
                                              "AlarmEnd", "cUserName"}));
    MergeStatement insertPlain(
        database, MergeStatement::InsertText(QStringLiteral("NOTES"),
                                             {"Notes", "dDate", "cType", "IsAlarm", "cUserName"}));
    auto reader = readRows(source, QStringLiteral("select Notes,dDate,cType,IsAlarm,AlarmStart,"
                                                  "AlarmEnd,cUserName from NOTES"));
    int changed = 0;
    int done = 0;
    while (reader->Next()) {
        const QString date = reader->Text(1);
        const auto replaced = liveNotes.constFind(date.toCaseFolded());
        // A matched live note is deleted, not updated, and the delete counts as a change. A
        // replaced note therefore adds 2 to the result and a new note adds 1.
        if (replaced != liveNotes.cend()) {
            remove.Bind(1, replaced.value());
            remove.Run();
            ++changed;
        }
        const QString isAlarm = reader->Text(3);
        // Only the exact text 1 marks an alarm. Any other value inserts without AlarmStart and
        // AlarmEnd, so those columns are not set by the statement.
        if (isAlarm == QLatin1String("1")) {
            bindTexts(insertAlarm, {reader->Text(0), date, reader->Text(2), isAlarm,
                                    reader->Text(4), reader->Text(5), reader->Text(6)});
            insertAlarm.Run();
        } else {
            bindTexts(insertPlain,
                      {reader->Text(0), date, reader->Text(2), isAlarm, reader->Text(6)});
            insertPlain.Run();
        }
        ++changed;
        // Progress counts source notes read, not statements run.
        if (progress.rowDone) {
            progress.rowDone(++done);
        }
    }
    return changed;
}

int SyncTableMerge::MergeSystemOption(const QSqlDatabase& live, const QSqlDatabase& source,
                                      const MergeProgress& progress)
{
    const QString sql = QStringLiteral("select cSynURL,EnableAccessNetwork from SYSOPTION limit 1");
    auto copy = readRows(source, sql);
    // A copy with no options row changes nothing and reports no progress.
    if (!copy->Next()) {
        return 0;
    }
    const QString url = copy->Text(0);
    const QString network = copy->Text(1);
    if (progress.rowDone) {
        progress.rowDone(1);
    }
    auto current = readRows(live, sql);
    // Nothing is written when the live table has no row or both values already match as text. The
    // update below has no where clause, so every live row gets the values, though only the first
    // was compared.
    if (!current->Next() || (current->Text(0) == url && current->Text(1) == network)) {
        return 0;
    }
    MergeStatement update(SqliteHandle::Of(live),
                          QStringLiteral("update SYSOPTION set cSynURL=?,EnableAccessNetwork=?"));
    bindTexts(update, {url, network});
    update.Run();
    return 1;
}
