/*
 * Reaches the sqlite3 pointer behind a Qt connection through its driver's handle variant, and from
 * that pointer the main database's file name.
 */
#include "backup/sqlitehandle.h"

#include <sqlite3.h>
#include <QSqlDriver>
#include <QVariant>

sqlite3* SqliteHandle::Of(const QSqlDatabase& connection)
{
    const QVariant handle = connection.isOpen() ? connection.driver()->handle() : QVariant();
    // Only a variant whose type name is sqlite3* is cast below, so a closed connection or another
    // driver gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString SqliteHandle::FileOf(const QSqlDatabase& connection)
{
    sqlite3* handle = Of(connection);
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}
