/*
 * Opens the SQLite file for one pooled connection and supplies the statements that lay out a new
 * store. connect makes sure the file exists with owner-only permissions before Qt Sql opens it,
 * then switches the journal to WAL and turns on foreign keys for that connection. A failure at any
 * step fills error and returns false.
 */
#include "sqlitesyncstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QSqlError>
#include <QSqlQuery>

SqliteSyncStore::SqliteSyncStore(std::string path, Limits limits)
    : SyncStore(limits, "syncstore-sqlite", false), m_path(std::move(path))
{
}

bool SqliteSyncStore::connect(const QString& name, std::string& error)
{
    // The store holds password hashes: its owner alone may read it. Creating
    // the file here keeps the process's umask untouched for other threads.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot open " + m_path;
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isValid()) {
        error = "the SQLite driver of Qt Sql is missing (package libqt6sql6-sqlite)";
        return false;
    }
    db.setDatabaseName(QString::fromStdString(m_path));
    // Writers of other threads and processes are waited for, not failed.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        error = db.lastError().text().toStdString();
        return false;
    }
    QSqlQuery pragma(db);
    // SQLite keeps foreign_keys per connection, so every new connection sets it; without it,
    // deleting an account would not cascade to its uploads.
    for (const char* statement : {"PRAGMA journal_mode = WAL", "PRAGMA foreign_keys = ON"}) {
        if (!pragma.exec(QString::fromLatin1(statement))) {
            error = pragma.lastError().text().toStdString();
            return false;
        }
    }
    return true;
}

std::vector<std::string> SqliteSyncStore::createTables() const
{
    // uploads holds at most one row per account and upload date, and deleting an account deletes
    // its uploads.
    return {
        "CREATE TABLE accounts ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  name TEXT NOT NULL,"
        "  name_key TEXT NOT NULL,"
        "  secret TEXT NOT NULL,"
        "  ip TEXT, mac TEXT, client_version TEXT,"
        "  created TEXT NOT NULL)",
        "CREATE TABLE uploads ("
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
        "  upload_date TEXT NOT NULL,"
        "  ip TEXT, mac TEXT, client_version TEXT, remark TEXT,"
        "  size INTEGER NOT NULL,"
        "  payload BLOB NOT NULL,"
        "  UNIQUE (account_id, upload_date))",
        "CREATE TABLE store_version (version INTEGER NOT NULL)",
    };
}
