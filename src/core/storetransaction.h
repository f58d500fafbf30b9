#pragma once

#include <QSqlDatabase>

// Groups the statements of one operation that must not be left half done (a
// record replaced by delete and insert, say): begun on creation, rolled back on
// destruction unless Commit() was reached.
class StoreTransaction {
public:
    explicit StoreTransaction(QSqlDatabase connection);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // False when the store refused the commit (another connection still reading,
    // say); everything is rolled back then, so the connection is never left inside
    // an unfinished transaction. Inside a transaction already running there is
    // nothing of its own to commit: true.
    bool Commit();

private:
    QSqlDatabase m_connection;
    bool m_open = false;
};
