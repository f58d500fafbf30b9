#pragma once

#include "syncstore.h"

// The store in an SQLite file beside the server: one household's store, and
// the store of every server before PostgreSQL came in (its files are migrated
// on opening). Writers take the file's write lock when they begin, so every
// write transaction runs alone, across threads and processes alike.
class SqliteSyncStore : public SyncStore {
public:
    SqliteSyncStore(std::string path, Limits limits);

protected:
    bool connect(const QString& name, std::string& error) override;
    const char* beginWrite() const override { return "BEGIN IMMEDIATE"; }
    std::vector<std::string> schemaLock() const override { return {}; }
    std::vector<std::string> createTables() const override;
    const char* lockAccount() const override { return ""; }

private:
    const std::string m_path;
};
