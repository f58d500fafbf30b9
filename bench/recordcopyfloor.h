#pragma once

#include <sqlite3.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>

// What the merge and the import are measured against: copying records with
// SQLite alone, no rule applied.

// Runs one statement; prints the engine's message when it fails.
inline bool RunSql(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "statement failed: %s\n", error);
        sqlite3_free(error);
        return false;
    }
    return true;
}

// The floor: every row `selectRecords` reads from `source` (the twelve columns
// of EXPENSE, in its order) inserted through one prepared statement, in one
// transaction, into `target`.
inline bool BulkInsertRecords(const QString& source, const char* selectRecords,
                              const QString& target)
{
    sqlite3* from = nullptr;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(target).constData(), &db);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* insert = nullptr;
    const char* insertText =
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cRemark,cUserName,InputDate,IsCanBeSeenByOther,cFlag) values(?,?,?,?,?,?,?,?,?,?,?,?)";
    bool done = sqlite3_prepare_v2(from, selectRecords, -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, insertText, -1, &insert, nullptr) == SQLITE_OK &&
                RunSql(db, "begin");
    while (done && sqlite3_step(read) == SQLITE_ROW) {
        for (int column = 0; column < 12; ++column) {
            sqlite3_bind_value(insert, column + 1, sqlite3_column_value(read, column));
        }
        done = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    done = done && RunSql(db, "commit");
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    sqlite3_close(from);
    sqlite3_close(db);
    return done;
}
