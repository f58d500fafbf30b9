/*
 * Keeps the sync server's accounts and uploads in a SQL database reached through a pool of
 * connections, with the driver-specific statements supplied by the subclass. Each public request
 * first calls authenticate, which looks the account up by its case-folded name key on a leased
 * connection and checks the password hash only after that connection is released. refused then
 * maps the outcome to that request's own reply codes. The remaining work runs through
 * withConnection, which discards a connection that threw and passes the failure on, and each
 * caller turns it into a code. Writes that must land together run inside a Transaction begun with
 * the subclass's beginWrite statement, and Open serves no store whose prepare failed.
 */
#include "syncstore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cctype>
#include <ctime>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "passwordhash.h"
#include "postgressyncstore.h"
#include "sqlitesyncstore.h"
#include "syncstoreaddress.h"

namespace {

// Converts to the QString form that query parameters are bound as, reading the bytes as UTF-8.
QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// Rolls back unless committed.
class Transaction {
public:
    // The begin statement comes from beginWrite, so each backend opens its write transaction its
    // own way. If it throws, no object exists, so no destructor runs and no ROLLBACK is sent.
    Transaction(SyncConnection& db, const char* begin) : m_db(db) { db.Execute(begin); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.Execute("ROLLBACK");
            } catch (const std::exception&) {
                // The connection is discarded with the failure that brought us here.
            }
        }
    }
    // Copying is forbidden so that one object owns the outcome and ROLLBACK or COMMIT is sent at
    // most once.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // If COMMIT throws, m_done stays false and the destructor still tries ROLLBACK.
    void commit()
    {
        m_db.Execute("COMMIT");
        m_done = true;
    }

private:
    SyncConnection& m_db;
    bool m_done = false;
};

// Writes local time as "YYYY-MM-DD HH:MM:SS", 19 characters, well inside the 32-byte buffer.
// Fixed-width text of this form sorts in the same order as the times, which max() and ORDER BY on
// upload_date compare as text.
std::string formatTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

// Reads back the form formatTime writes. Text in any other form gives 0, which nextUploadDate then
// treats as older than now.
std::time_t parseTime(const std::string& value)
{
    std::tm local{};
    if (!strptime(value.c_str(), "%Y-%m-%d %H:%M:%S", &local))
        return 0;
    // -1 lets mktime decide whether daylight saving applied at that local time, instead of the
    // zeroed field forcing standard time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Dates are the uploads' keys: a second upload within the same second is dated
// one second after the newest, so dates stay unique and ascending per account
// (also when the clocks of several servers differ a little).
std::string nextUploadDate(SyncConnection& db, std::int64_t accountId)
{
    // If the newest upload is dated 10:15:30 and the clock reads 10:15:30, or 10:15:29 on a server
    // whose clock is behind, the new upload is dated 10:15:31.
    std::time_t now = std::time(nullptr);
    QSqlQuery& newest =
        db.Run("SELECT max(upload_date) FROM uploads WHERE account_id = ?", {qint64(accountId)});
    if (newest.next()) {
        const std::string latest = newest.value(0).toString().toStdString();
        // For an account with no uploads, max() is NULL and reads as empty text; it counts as time
        // 0, so the current time is used.
        const std::time_t latestTime = latest.empty() ? 0 : parseTime(latest);
        if (latestTime >= now)
            now = latestTime + 1;
    }
    return formatTime(now);
}

// Accounts of the first layout get their name key; they were unique without
// regard to the case of A to Z already, so the keys are unique too.
void fillNameKeys(SyncConnection& db)
{
    // Every row is read into keys before any UPDATE runs, so the result set is finished before the
    // same connection is given another statement.
    QSqlQuery& accounts = db.Run("SELECT id, name FROM accounts WHERE name_key = ''");
    std::vector<std::pair<qint64, std::string>> keys;
    while (accounts.next())
        keys.emplace_back(accounts.value(0).toLongLong(),
                          SyncStore::NameKey(accounts.value(1).toString().toStdString()));
    for (const auto& [id, key] : keys)
        db.Run("UPDATE accounts SET name_key = ? WHERE id = ?", {text(key), id});
}

}  // namespace

// Picks the backend by the address kind. A store whose prepare fails is destroyed here, so callers
// get either null with error set or a store whose tables are ready.
std::unique_ptr<SyncStore> SyncStore::Open(const SyncStoreAddress& address,
                                           const std::string& password, Limits limits,
                                           std::string& error)
{
    std::unique_ptr<SyncStore> store;
    if (address.kind == SyncStoreAddress::Kind::Sqlite)
        store = std::make_unique<SqliteSyncStore>(address.path, limits);
    else
        store = std::make_unique<PostgresSyncStore>(address, password, limits);
    if (!store->prepare(error))
        store.reset();
    return store;
}

// The pool opens each connection through the lambda, which calls the subclass's connect with that
// connection's name; limits.connections bounds how many are open at once.
SyncStore::SyncStore(Limits limits, const std::string& connectionPrefix, bool checkIdleConnections)
    : m_limits(limits),
      m_pool(
          connectionPrefix,
          [this](const QString& name, std::string& error) { return connect(name, error); },
          limits.connections, checkIdleConnections)
{
}

SyncStore::~SyncStore() = default;

template <typename Work>
auto SyncStore::withConnection(Work work, bool quiet)
{
    // Held in an optional so the catch can tell whether Acquire itself failed, in which case there
    // is no lease to discard.
    std::optional<SyncConnectionPool::Lease> lease;
    try {
        lease.emplace(m_pool.Acquire());
        return work(lease->connection());
    } catch (const std::exception& e) {
        // A connection that threw is discarded rather than handed to the next request.
        if (lease)
            lease->discard();
        if (!quiet)
            std::cerr << "ledgerwick-syncd: store: " << e.what() << std::endl;
        // Rethrows the original exception, so each caller maps the failure to its own reply code.
        throw;
    }
}

bool SyncStore::prepare(std::string& error)
{
    try {
        withConnection(
            [this](SyncConnection& db) {
                // The check and the upgrade form one write transaction, which together with
                // schemaLock keeps two starting servers apart; a failed upgrade is rolled back and
                // leaves the old layout.
                Transaction transaction(db, beginWrite());
                for (const std::string& statement : schemaLock())
                    db.Execute(statement);
                // Version 0 is an empty store, 1 the first layout without a version table, and 2
                // the current one. A newer layout is refused rather than written by this code.
                const int version = layoutVersion(db);
                if (version > kSchemaVersion)
                    throw std::runtime_error(
                        "the store was made by a newer ledgerwick-syncd (layout " +
                        std::to_string(version) + ")");
                if (version < kSchemaVersion)
                    upgradeLayout(db, version);
                transaction.commit();
            },
            true);  // the caller reports it
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

int SyncStore::layoutVersion(SyncConnection& db)
{
    const QStringList tables = db.database().tables();
    if (tables.contains(QStringLiteral("store_version"))) {
        QSqlQuery& query = db.Run("SELECT max(version) FROM store_version");
        return query.next() ? query.value(0).toInt() : 0;
    }
    // The first server's layout had no version table.
    return tables.contains(QStringLiteral("accounts")) ? 1 : 0;
}

void SyncStore::upgradeLayout(SyncConnection& db, int version)
{
    // On an empty store createTables builds the current layout, and fillNameKeys below then finds
    // no rows.
    if (version == 0) {
        for (const std::string& statement : createTables())
            db.Execute(statement);
    } else {
        // The first layout: names become unique by a key column that PostgreSQL
        // can hold too, filled below.
        db.Execute("ALTER TABLE accounts ADD COLUMN name_key TEXT NOT NULL DEFAULT ''");
        // The version table is new to this layout. The ALTER above gave every existing account an
        // empty name_key, which is exactly what fillNameKeys selects.
        db.Execute("CREATE TABLE store_version (version INTEGER NOT NULL)");
    }
    fillNameKeys(db);
    // The unique index comes only after the keys are filled; created first, it would reject the
    // many empty keys of an upgraded store.
    db.Execute("CREATE UNIQUE INDEX IF NOT EXISTS accounts_name_key ON accounts (name_key)");
    // The table is emptied before the single row is written, so it holds just kSchemaVersion.
    db.Run("DELETE FROM store_version");
    db.Run("INSERT INTO store_version (version) VALUES (?)", {kSchemaVersion});
}

// For example, Auth::Wrong with -1, -2, -3 sets reply to -2 and returns true. Auth::Ok leaves
// reply untouched and returns false.
template <typename Reply>
bool SyncStore::refused(Auth auth, Reply unknown, Reply wrong, Reply failed, Reply& reply)
{
    switch (auth) {
        case Auth::Ok:
            return false;
        case Auth::Unknown:
            reply = unknown;
            break;
        case Auth::Wrong:
            reply = wrong;
            break;
        case Auth::Failed:
            reply = failed;
            break;
    }
    return true;
}

bool SyncStore::IsDigest(const std::string& value)
{
    // "0123456789abcdef0123456789abcdef" passes; the same text with any of A to F in upper case,
    // or with 31 characters, fails. The cast keeps isdigit defined for bytes above 0x7f.
    if (value.size() != 32)
        return false;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f'))
            return false;
    return true;
}

// "  Ledger1\t\n" becomes "Ledger1". A name of only blanks, one longer than 64 bytes after
// trimming, or one with a control byte inside gives the empty string, which every caller treats as
// no acceptable name.
std::string SyncStore::CleanName(const std::string& name)
{
    const auto blank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    size_t first = 0, last = name.size();
    while (first < last && blank(name[first]))
        ++first;
    while (last > first && blank(name[last - 1]))
        --last;
    std::string clean = name.substr(first, last - first);
    if (clean.empty() || clean.size() > 64)
        return {};
    for (unsigned char c : clean)
        if (c < 0x20 || c == 0x7f)
            return {};
    return clean;
}

// Only A to Z are folded: "Ledger" and "LEDGER" share the key "ledger", while letters outside
// ASCII keep their case and make distinct keys.
std::string SyncStore::NameKey(const std::string& cleanName)
{
    std::string key = cleanName;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

SyncStore::Auth SyncStore::authenticate(const std::string& name, const std::string& digest,
                                        std::int64_t& id, std::string* storedSecret,
                                        const AccountRead* alsoRead)
{
    // An unacceptable name is reported as Unknown without touching the store.
    const std::string clean = CleanName(name);
    if (clean.empty())
        return Auth::Unknown;
    std::string secret;
    try {
        const bool found = withConnection([&](SyncConnection& db) {
            QSqlQuery& query = db.Run(
                alsoRead ? alsoRead->lookup : "SELECT id, secret FROM accounts WHERE name_key = ?",
                {text(NameKey(clean))});
            if (!query.next())
                return false;
            id = query.value(0).toLongLong();
            secret = query.value(1).toString().toStdString();
            // do-while, so the first row, already used for id and secret, also reaches readRow.
            // With the LEFT JOIN in GetAllUploadDate, an account without uploads gives one row
            // whose date is NULL.
            if (alsoRead) {
                do
                    alsoRead->readRow(query);
                while (query.next());
            }
            return true;
        });
        if (!found)
            return Auth::Unknown;
    } catch (const std::exception&) {
        // Any store error, a failed lease included, becomes Failed rather than Unknown, so callers
        // can tell a missing account from an unreachable store.
        return Auth::Failed;
    }
    // The slow hash runs with no connection held, so one check does not hold up the others.
    if (storedSecret)
        *storedSecret = secret;
    // storedSecret receives the stored hash even when the password is wrong; ChangePassword, its
    // only user, reads it only after Ok.
    return PasswordHash::Verify(digest, secret) ? Auth::Ok : Auth::Wrong;
}

std::string SyncStore::CheckUser(const std::string& name, const std::string& digest)
{
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Ok:
            return "1";
        case Auth::Wrong:
            return "0";
        case Auth::Unknown:
            return "-1";
        case Auth::Failed:
            break;
    }
    // Only Failed reaches here. The account check has no reply code for a store failure, so it
    // throws instead.
    throw std::runtime_error("the store cannot be read");
}

int SyncStore::GetAllUploadDate(const std::string& name, const std::string& digest,
                                std::vector<std::string>& dates)
{
    dates.clear();
    // Every start and exit of an installation asks: the account and its dates
    // come in one statement, and the dates are handed out only below, once the
    // password proved right.
    std::vector<std::string> listed;
    const AccountRead withDates{
        "SELECT a.id, a.secret, u.upload_date FROM accounts a LEFT JOIN uploads u ON"
        " u.account_id = a.id WHERE a.name_key = ? ORDER BY u.upload_date DESC",
        [&](QSqlQuery& row) {
            if (!row.isNull(2))
                listed.push_back(row.value(2).toString().toStdString());
        }};
    std::int64_t id = 0;
    int refusal = 0;
    // On refusal, listed is dropped: dates read along with the account are handed out only after
    // Ok.
    if (refused<int>(authenticate(name, digest, id, nullptr, &withDates), -1, -2, -3, refusal))
        return refusal;
    // The dates come newest first, from the ORDER BY in the lookup.
    dates = std::move(listed);
    return int(dates.size());
}

std::int64_t SyncStore::GetUserData(const std::string& name, const std::string& digest,
                                    const std::string& uploadDate,
                                    std::vector<unsigned char>& payload)
{
    payload.clear();
    std::int64_t id = 0;
    std::int64_t refusal = 0;
    if (refused<std::int64_t>(authenticate(name, digest, id), -1, -2, -3, refusal))
        return refusal;
    try {
        return withConnection([&](SyncConnection& db) -> std::int64_t {
            // The size is looked at first: a payload beyond the limit is never fetched.
            QSqlQuery query = db.RunOnce(
                "SELECT length(payload), CASE WHEN length(payload) <= ? THEN"
                " payload END FROM uploads WHERE account_id = ? AND"
                " upload_date = ?",
                {qint64(m_limits.maxUploadBytes), qint64(id), text(uploadDate)});
            // -5 when this account has no upload of that date.
            if (!query.next())
                return -5;
            // The CASE gives NULL for an oversized payload while its length is still returned.
            // With a 256 MiB limit, a 300 MiB upload gives -4 without its bytes crossing the
            // connection.
            if (query.value(0).toLongLong() > m_limits.maxUploadBytes)
                return -4;
            const QByteArray bytes = query.value(1).toByteArray();
            payload.assign(bytes.begin(), bytes.end());
            // The reply is the byte count now in payload; an empty stored payload gives 0.
            return std::int64_t(payload.size());
        });
    } catch (const std::exception&) {
        // Clears whatever a partly finished read may have left.
        payload.clear();
        return -3;
    }
}

std::string SyncStore::UploadUserData(const std::string& name, const std::string& digest,
                                      const std::string& ip, const std::string& mac,
                                      const std::string& clientVersion, const std::string& remark,
                                      std::int64_t iSize, const unsigned char* data,
                                      std::int64_t size)
{
    std::int64_t id = 0;
    std::string refusal;
    if (refused<std::string>(authenticate(name, digest, id), "-1", "-2", "-3", refusal))
        return refusal;
    // iSize is the size the client announced. It must equal the bytes received, and the size must
    // be 1 to maxUploadBytes; otherwise the reply is -4 and nothing is stored.
    if (!data || size <= 0 || iSize != size || size > m_limits.maxUploadBytes)
        return "-4";
    try {
        return storeUpload(id, ip, mac, clientVersion, remark, data, size);
    } catch (const std::exception&) {
        return "-5";
    }
}

std::string SyncStore::storeUpload(std::int64_t id, const std::string& ip, const std::string& mac,
                                   const std::string& clientVersion, const std::string& remark,
                                   const unsigned char* data, std::int64_t size)
{
    return withConnection([&](SyncConnection& db) {
        // The upload, its date and the pruning of the oldest land together or not at all.
        Transaction transaction(db, beginWrite());
        // An empty lockAccount statement means beginWrite already excludes other writers, and no
        // row lock is taken.
        if (*lockAccount()) {
            QSqlQuery& held = db.Run(lockAccount(), {qint64(id)});
            if (!held.next())
                return std::string("-5");  // the account was removed meanwhile
        }
        // The date is chosen inside the transaction and after the lock, so two uploads of one
        // account cannot both build on the same newest date.
        const std::string date = nextUploadDate(db, id);
        // fromRawData wraps the caller's bytes without copying them; they stay valid for the whole
        // call.
        const QByteArray payload =
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
        db.RunOnce(
            "INSERT INTO uploads (account_id, upload_date, ip, mac, client_version, remark, size,"
            " payload) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {qint64(id), text(date), text(ip), text(mac), text(clientVersion), text(remark),
             qint64(size), payload});
        // Keeps the keepUploads newest, counting the one just written: with 10 kept and 10 already
        // stored, the oldest is removed.
        db.Run(
            "DELETE FROM uploads WHERE account_id = ? AND id NOT IN (SELECT id FROM uploads"
            " WHERE account_id = ? ORDER BY upload_date DESC LIMIT ?)",
            {qint64(id), qint64(id), qint64(m_limits.keepUploads)});
        transaction.commit();
        // The new upload's date is the success reply, told apart from the negative codes.
        return date;
    });
}

std::string SyncStore::DeleteData(const std::string& name, const std::string& digest,
                                  const std::string& uploadDate, int deleteFlag)
{
    std::int64_t id = 0;
    std::string refusal;
    if (refused<std::string>(authenticate(name, digest, id), "-1", "-2", "-3", refusal))
        return refusal;
    // Flag 0 deletes every upload, 1 the one of uploadDate, and 2 all but the newest; any other
    // flag is refused.
    if (deleteFlag < 0 || deleteFlag > 2)
        return "-4";
    try {
        return deleteUploads(id, uploadDate, deleteFlag);
    } catch (const std::exception&) {
        return "-3";
    }
}

std::string SyncStore::deleteUploads(std::int64_t id, const std::string& uploadDate, int deleteFlag)
{
    return withConnection([&](SyncConnection& db) {
        if (deleteFlag == 0) {
            db.Run("DELETE FROM uploads WHERE account_id = ?", {qint64(id)});
        } else if (deleteFlag == 1) {
            const QSqlQuery& one = db.Run(
                "DELETE FROM uploads WHERE account_id = ? AND"
                " upload_date = ?",
                {qint64(id), text(uploadDate)});
            // A date matching no upload of this account gives -4, like a bad flag.
            if (one.numRowsAffected() <= 0)
                return std::string("-4");
        } else {
            // All but the newest; one statement, so a concurrent upload is kept or
            // counted as the newest, never half of each.
            db.Run(
                "DELETE FROM uploads WHERE account_id = ? AND upload_date <> (SELECT"
                " max(upload_date) FROM uploads WHERE account_id = ?)",
                {qint64(id), qint64(id)});
        }
        // Flag 2 on an account with no uploads deletes nothing, because max() is NULL and no
        // comparison with it holds; the reply is still 0.
        return std::string("0");
    });
}

std::string SyncStore::UserRegister(const std::string& name, const std::string& digest,
                                    const std::string& ip, const std::string& mac,
                                    const std::string& clientVersion)
{
    const std::string clean = CleanName(name);
    // Names and digests that could never sign in are refused with -3 before the store is touched.
    if (clean.empty() || !IsDigest(digest))
        return "-3";
    const QString key = text(NameKey(clean));
    // taken runs before hashing, so a taken name costs no slow hash, and again after a failed
    // insert.
    const auto taken = [&](SyncConnection& db) {
        return db.Run("SELECT 1 FROM accounts WHERE name_key = ?", {key}).next();
    };
    try {
        if (withConnection(taken))
            return "-2";
    } catch (const std::exception&) {
        return "-1";
    }
    // The slow hash is made while no connection is held, as in authenticate.
    const std::string secret = PasswordHash::Make(digest, m_limits.hashIterations);
    try {
        // Quiet: a name registered meanwhile through another server ends here too.
        withConnection(
            [&](SyncConnection& db) {
                db.Run(
                    "INSERT INTO accounts (name, name_key, secret, ip, mac, client_version,"
                    " created) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {text(clean), key, text(secret), text(ip), text(mac), text(clientVersion),
                     text(formatTime(std::time(nullptr)))});
            },
            true);
    } catch (const std::exception&) {
        // Another server may have registered the name a moment ago: the unique
        // key let only one of them in.
        try {
            // If the name now exists, the insert lost to another registration and the reply is -2;
            // otherwise it failed for some other reason and the reply is -1.
            return withConnection(taken) ? "-2" : "-1";
        } catch (const std::exception&) {
            return "-1";
        }
    }
    return "1";
}

std::string SyncStore::ChangePassword(const std::string& name, const std::string& oldDigest,
                                      const std::string& newDigest)
{
    std::int64_t id = 0;
    std::string refusal, before;
    // Here Unknown maps to -3 and Failed to -1, the reverse of the upload requests.
    if (refused<std::string>(authenticate(name, oldDigest, id, &before), "-3", "-2", "-1", refusal))
        return refusal;
    // The new digest is checked only after the old password, so an unknown account and an
    // unacceptable new digest both answer -3.
    if (!IsDigest(newDigest))
        return "-3";
    const std::string secret = PasswordHash::Make(newDigest, m_limits.hashIterations);
    try {
        return withConnection([&](SyncConnection& db) {
            // Only while the secret is still the one the old password matched: of
            // two changes made with it at the same moment, the second finds it gone.
            const QSqlQuery& update = db.Run(
                "UPDATE accounts SET secret = ? WHERE id = ? AND"
                " secret = ?",
                {text(secret), qint64(id), text(before)});
            // One row changes only when the secret is still the one read as before.
            if (update.numRowsAffected() > 0)
                return std::string("0");
            const bool exists = db.Run("SELECT 1 FROM accounts WHERE id = ?", {qint64(id)}).next();
            // An account that still exists has a different secret by now, so the old password no
            // longer holds and the reply is -2. A vanished account gives -3.
            return std::string(exists ? "-2" : "-3");
        });
    } catch (const std::exception&) {
        return "-1";
    }
}

std::string SyncStore::UnRegisterSynUser(const std::string& name, const std::string& digest)
{
    std::int64_t id = 0;
    std::string refusal;
    // Same mapping as ChangePassword: unknown -3, wrong -2, failure -1.
    if (refused<std::string>(authenticate(name, digest, id), "-3", "-2", "-1", refusal))
        return refusal;
    try {
        withConnection([&](SyncConnection& db) {
            // The account's uploads and then the account go in one transaction, so a failure
            // between the two statements leaves both in place.
            Transaction transaction(db, beginWrite());
            db.Run("DELETE FROM uploads WHERE account_id = ?", {qint64(id)});
            db.Run("DELETE FROM accounts WHERE id = ?", {qint64(id)});
            transaction.commit();
        });
    } catch (const std::exception&) {
        return "-1";
    }
    return "1";
}
