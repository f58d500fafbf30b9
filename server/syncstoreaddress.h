#pragma once

#include <string>

// Where ledgerwick-syncd keeps its accounts and uploads, as given by --store:
//   sqlite:PATH or a plain PATH              an SQLite file
//   postgresql://[USER@]HOST[:PORT]/DBNAME   a PostgreSQL database
//     (optionally ?sslmode=MODE; postgres:// is the same)
// A password is never part of the address: it comes from --store-password-file,
// PGPASSWORD or ~/.pgpass, so it stays off command lines and out of logs.
struct SyncStoreAddress {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string path;  // SQLite
    std::string user, host, database, sslMode;
    int port = 5432;

    // False with `error` for an address that names no usable store.
    bool Parse(const std::string& text, std::string& error);
    // The address as it may be printed.
    std::string Display() const;
    // The first line of `file`, which only its owner may read; false with `error`.
    static bool ReadPassword(const std::string& file, std::string& password, std::string& error);
};
