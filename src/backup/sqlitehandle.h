#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite handle under a Qt connection: the online backup and the merge's
// prepared statements work on it directly, inside the connection's transaction.
class SqliteHandle {
public:
    // Null when the connection is not an open QSQLITE connection.
    static sqlite3* Of(const QSqlDatabase& connection);
    // The file of the connection's main database (whatever form its name was
    // opened under); empty when it is not open.
    static QString FileOf(const QSqlDatabase& connection);
};
