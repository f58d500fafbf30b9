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

    bool Commit();

private:
    QSqlDatabase m_connection;
    bool m_open = false;
};
