#include "backup/sqlitehandle.h"

#include <QSqlDriver>
#include <QVariant>

sqlite3* SqliteHandle::Of(const QSqlDatabase& connection)
{
    const QVariant handle = connection.isOpen() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}
