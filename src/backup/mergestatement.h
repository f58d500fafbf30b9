#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One insert or update of the merge, prepared once on the live ledger's handle and
// run once per row with the row's values bound. It runs inside the connection's
// transaction. A failure throws QueryError whose message is the engine's error
// text, CR LF and the statement with the values it was run with, so the user
// sees which row failed.
class MergeStatement {
public:
    MergeStatement(sqlite3* database, const QString& sql);
    ~MergeStatement();
    MergeStatement(const MergeStatement&) = delete;
    MergeStatement& operator=(const MergeStatement&) = delete;

    // "insert into TABLE(a,b) values(?,?)"
    static QString InsertText(const QString& table, const QStringList& columns);
    // "update TABLE set a=?,b=? where key=?"
    static QString UpdateText(const QString& table, const QStringList& columns, const QString& key);

    // Binds the value of parameter `slot` (from 1): texts as texts (a null text as
    // the empty one), numbers as numbers.
    void Bind(int slot, const QVariant& value);
    void BindText(int slot, const QString& text);
    void BindDouble(int slot, double value);
    // Runs the statement with the values bound and makes it ready for the next row.
    void Run();

private:
    [[noreturn]] void Fail(int result);

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* m_database;
    QString m_sql;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};
