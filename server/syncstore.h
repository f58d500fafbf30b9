#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "syncconnectionpool.h"

struct SyncStoreAddress;

// The accounts and uploads of ledgerwick-syncd in a database over Qt Sql: an
// SQLite file (SqliteSyncStore) or a PostgreSQL database (PostgresSyncStore),
// the same tables in both. Every request is answered from the database alone,
// so any number of server processes may serve one database. Every operation
// first authenticates the account and then touches only that account's rows,
// so one account can never read, list or delete another's uploads. The
// answers are the reply codes installations read:
//   account check       "-1" unknown account, "0" wrong password, "1" accepted
//   upload list count   -1 unknown, -2 wrong password, -3 store failure
//   download size       -1, -2, -3 as above, -4 refused, -5 no upload of that date
//   upload              -1, -2, -3, -4 refused (size, limit), -5 not stored;
//                       the new upload date when stored
//   delete              "0" deleted, -1, -2, -3, -4 refused (flag, date)
//   register            "1" registered, "-1" store failure, "-2" name taken,
//                       "-3" refused (name or digest not acceptable)
//   change password     "0" changed, "-1" store failure, "-2" wrong password,
//                       "-3" refused (unknown account, new digest not acceptable)
//   unregister          "1" removed, "-1" store failure, "-2" wrong password,
//                       "-3" unknown account
// Safe to call from several threads at once.
class SyncStore {
public:
    struct Limits {
        int keepUploads = 10;
        std::int64_t maxUploadBytes = 256LL * 1024 * 1024;
        int hashIterations = 100000;
        int connections = 16;  // store connections open at once in this process
    };

    // The store `address` names, with its tables created or brought up to date;
    // null with `error` when it cannot be opened. `password` is for PostgreSQL
    // (empty: libpq's PGPASSWORD or ~/.pgpass).
    static std::unique_ptr<SyncStore> Open(const SyncStoreAddress& address,
                                           const std::string& password, Limits limits,
                                           std::string& error);

    virtual ~SyncStore();
    SyncStore(const SyncStore&) = delete;
    SyncStore& operator=(const SyncStore&) = delete;

    std::string CheckUser(const std::string& name, const std::string& digest);
    int GetAllUploadDate(const std::string& name, const std::string& digest,
                         std::vector<std::string>& dates);
    std::int64_t GetUserData(const std::string& name, const std::string& digest,
                             const std::string& uploadDate, std::vector<unsigned char>& payload);
    std::string UploadUserData(const std::string& name, const std::string& digest,
                               const std::string& ip, const std::string& mac,
                               const std::string& clientVersion, const std::string& remark,
                               std::int64_t iSize, const unsigned char* data, std::int64_t size);
    std::string DeleteData(const std::string& name, const std::string& digest,
                           const std::string& uploadDate, int deleteFlag);
    std::string UserRegister(const std::string& name, const std::string& digest,
                             const std::string& ip, const std::string& mac,
                             const std::string& clientVersion);
    std::string ChangePassword(const std::string& name, const std::string& oldDigest,
                               const std::string& newDigest);
    std::string UnRegisterSynUser(const std::string& name, const std::string& digest);

    // 32 lower-case hexadecimal digits: the only password form accepted.
    static bool IsDigest(const std::string& text);
    // Names are trimmed; 1 to 64 characters, no control characters.
    static std::string CleanName(const std::string& name);
    // The key names are unique by: ASCII letters folded to lower case.
    static std::string NameKey(const std::string& cleanName);

    // The table layout this server writes into the store's version table.
    static constexpr int kSchemaVersion = 2;

protected:
    SyncStore(Limits limits, const std::string& connectionPrefix, bool checkIdleConnections);

    // Adds the connection `name` of this store's driver and opens it; false with `error`.
    virtual bool connect(const QString& name, std::string& error) = 0;
    // Starts a transaction that writes, holding what keeps concurrent writers apart.
    virtual const char* beginWrite() const = 0;
    // Statements run once in a write transaction before the layout is read
    // (for example a lock that keeps two starting servers apart).
    virtual std::vector<std::string> schemaLock() const = 0;
    // The tables of an empty store, in the current layout (the unique index on
    // accounts.name_key is added by the base).
    virtual std::vector<std::string> createTables() const = 0;
    // A statement holding the account's row until the transaction ends, so that
    // uploads of one account are dated one after another; empty when the write
    // transaction already excludes every other writer.
    virtual const char* lockAccount() const = 0;

    // Creates or migrates the tables; false with `error`.
    bool prepare(std::string& error);

private:
    static int layoutVersion(SyncConnection& db);
    void upgradeLayout(SyncConnection& db, int version);

    enum class Auth { Unknown, Wrong, Ok, Failed };
    // Looks the account up and checks the password. With `alsoRead`, the
    // account is read by `lookup` instead: its first columns are the id and
    // secret, and every row it gives goes to `readRow` (for a request whose
    // whole answer then takes one statement); what was read counts only when
    // the password is right.
    struct AccountRead {
        const char* lookup;
        std::function<void(QSqlQuery& row)> readRow;
    };
    Auth authenticate(const std::string& name, const std::string& digest, std::int64_t& id,
                      std::string* storedSecret = nullptr, const AccountRead* alsoRead = nullptr);
    // True when `auth` refuses the request; `reply` then holds its code.
    template <typename Reply>
    static bool refused(Auth auth, Reply unknown, Reply wrong, Reply failed, Reply& reply);
    // Runs `work` on a connection leased to this thread; a connection that
    // failed is dropped, and the failure logged (unless `quiet`) and passed on.
    template <typename Work>
    auto withConnection(Work work, bool quiet = false);
    std::string storeUpload(std::int64_t id, const std::string& ip, const std::string& mac,
                            const std::string& clientVersion, const std::string& remark,
                            const unsigned char* data, std::int64_t size);
    std::string deleteUploads(std::int64_t id, const std::string& uploadDate, int deleteFlag);

    Limits m_limits;
    SyncConnectionPool m_pool;
};
