#include "syncstore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <stdexcept>

#include "passwordhash.h"

namespace {

const char kSchema[] =
    "PRAGMA foreign_keys = ON;"
    "CREATE TABLE IF NOT EXISTS accounts ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    "  secret TEXT NOT NULL,"
    "  ip TEXT, mac TEXT, client_version TEXT,"
    "  created TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS uploads ("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
    "  upload_date TEXT NOT NULL,"
    "  ip TEXT, mac TEXT, client_version TEXT, remark TEXT,"
    "  size INTEGER NOT NULL,"
    "  payload BLOB NOT NULL,"
    "  UNIQUE (account_id, upload_date));";

// One prepared statement; every value is bound.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text)
    {
        sqlite3_bind_text(m_stmt, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, std::int64_t value)
    {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    Statement& bindBlob(int i, const unsigned char* data, std::int64_t size)
    {
        sqlite3_bind_blob64(m_stmt, i, data, sqlite3_uint64(size), SQLITE_STATIC);
        return *this;
    }
    // True while rows come; throws on failure.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    }
    std::string text(int column)
    {
        const auto* value = sqlite3_column_text(m_stmt, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   size_t(sqlite3_column_bytes(m_stmt, column)))
                     : std::string();
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(m_stmt, column); }
    std::vector<unsigned char> blob(int column)
    {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(m_stmt, column));
        return std::vector<unsigned char>(data, data + sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "statement failed";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db) { execute(db, "BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!m_done)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        execute(m_db, "COMMIT");
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

std::string formatTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::time_t parseTime(const std::string& text)
{
    std::tm local{};
    if (!strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local))
        return 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

SyncStore::SyncStore(Limits limits) : m_limits(limits) {}

SyncStore::~SyncStore()
{
    sqlite3_close_v2(m_db);
}

bool SyncStore::Open(const std::string& path, std::string& error)
{
    const mode_t previous = umask(077);
    const int rc = sqlite3_open_v2(
        path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    umask(previous);
    if (rc != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : "cannot open the store";
        return false;
    }
    try {
        sqlite3_busy_timeout(m_db, 10000);
        execute(m_db, "PRAGMA journal_mode = WAL;");
        execute(m_db, kSchema);
        chmod(path.c_str(), S_IRUSR | S_IWUSR);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool SyncStore::IsDigest(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f'))
            return false;
    return true;
}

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

SyncStore::Auth SyncStore::authenticate(const std::string& name, const std::string& digest,
                                        std::int64_t& id)
{
    std::string secret;
    try {
        const std::string clean = CleanName(name);
        if (clean.empty())
            return Auth::Unknown;
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement query(m_db, "SELECT id, secret FROM accounts WHERE name = ?");
        query.bind(1, clean);
        if (!query.step())
            return Auth::Unknown;
        id = query.integer(0);
        secret = query.text(1);
    } catch (const std::exception&) {
        return Auth::Failed;
    }
    // The slow hash runs outside the lock, so one check does not hold up the others.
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
    throw std::runtime_error("the store cannot be read");
}

int SyncStore::GetAllUploadDate(const std::string& name, const std::string& digest,
                                std::vector<std::string>& dates)
{
    dates.clear();
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Unknown:
            return -1;
        case Auth::Wrong:
            return -2;
        case Auth::Failed:
            return -3;
        case Auth::Ok:
            break;
    }
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement query(m_db,
                        "SELECT upload_date FROM uploads WHERE account_id = ? ORDER BY id DESC");
        query.bind(1, id);
        while (query.step())
            dates.push_back(query.text(0));
    } catch (const std::exception&) {
        dates.clear();
        return -3;
    }
    return int(dates.size());
}

std::int64_t SyncStore::GetUserData(const std::string& name, const std::string& digest,
                                    const std::string& uploadDate,
                                    std::vector<unsigned char>& payload)
{
    payload.clear();
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Unknown:
            return -1;
        case Auth::Wrong:
            return -2;
        case Auth::Failed:
            return -3;
        case Auth::Ok:
            break;
    }
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement query(m_db,
                        "SELECT payload FROM uploads WHERE account_id = ? AND upload_date = ?");
        query.bind(1, id).bind(2, uploadDate);
        if (!query.step())
            return -5;
        payload = query.blob(0);
    } catch (const std::exception&) {
        payload.clear();
        return -3;
    }
    return std::int64_t(payload.size());
}

std::string SyncStore::nextUploadDate(std::int64_t accountId)
{
    // Dates are the uploads' keys: a second upload within the same second is
    // dated one second after the newest, so dates stay unique and ascending.
    std::time_t now = std::time(nullptr);
    Statement newest(m_db, "SELECT max(upload_date) FROM uploads WHERE account_id = ?");
    newest.bind(1, accountId);
    if (newest.step()) {
        const std::string latest = newest.text(0);
        const std::time_t latestTime = latest.empty() ? 0 : parseTime(latest);
        if (latestTime >= now)
            now = latestTime + 1;
    }
    return formatTime(now);
}

std::string SyncStore::UploadUserData(const std::string& name, const std::string& digest,
                                      const std::string& ip, const std::string& mac,
                                      const std::string& clientVersion, const std::string& remark,
                                      std::int64_t iSize, const unsigned char* data,
                                      std::int64_t size)
{
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Unknown:
            return "-1";
        case Auth::Wrong:
            return "-2";
        case Auth::Failed:
            return "-3";
        case Auth::Ok:
            break;
    }
    if (!data || size <= 0 || iSize != size || size > m_limits.maxUploadBytes)
        return "-4";
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Transaction transaction(m_db);
        const std::string date = nextUploadDate(id);
        Statement insert(m_db,
                         "INSERT INTO uploads (account_id, upload_date, ip, mac, client_version,"
                         " remark, size, payload) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, id).bind(2, date).bind(3, ip).bind(4, mac).bind(5, clientVersion);
        insert.bind(6, remark).bind(7, size).bindBlob(8, data, size);
        insert.step();
        Statement prune(m_db,
                        "DELETE FROM uploads WHERE account_id = ?1 AND id NOT IN (SELECT id FROM"
                        " uploads WHERE account_id = ?1 ORDER BY id DESC LIMIT ?2)");
        prune.bind(1, id).bind(2, std::int64_t(m_limits.keepUploads));
        prune.step();
        transaction.commit();
        return date;
    } catch (const std::exception&) {
        return "-5";
    }
}

std::string SyncStore::DeleteData(const std::string& name, const std::string& digest,
                                  const std::string& uploadDate, int deleteFlag)
{
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Unknown:
            return "-1";
        case Auth::Wrong:
            return "-2";
        case Auth::Failed:
            return "-3";
        case Auth::Ok:
            break;
    }
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (deleteFlag == 0) {
            Statement all(m_db, "DELETE FROM uploads WHERE account_id = ?");
            all.bind(1, id).step();
        } else if (deleteFlag == 1) {
            Statement one(m_db, "DELETE FROM uploads WHERE account_id = ? AND upload_date = ?");
            one.bind(1, id).bind(2, uploadDate).step();
            if (sqlite3_changes(m_db) == 0)
                return "-4";
        } else if (deleteFlag == 2) {
            Statement older(m_db,
                            "DELETE FROM uploads WHERE account_id = ?1 AND id <> (SELECT"
                            " max(id) FROM uploads WHERE account_id = ?1)");
            older.bind(1, id).step();
        } else {
            return "-4";
        }
    } catch (const std::exception&) {
        return "-3";
    }
    return "0";
}

std::string SyncStore::UserRegister(const std::string& name, const std::string& digest,
                                    const std::string& ip, const std::string& mac,
                                    const std::string& clientVersion)
{
    const std::string clean = CleanName(name);
    if (clean.empty() || !IsDigest(digest))
        return "-3";
    const std::string secret = PasswordHash::Make(digest, m_limits.hashIterations);
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement exists(m_db, "SELECT 1 FROM accounts WHERE name = ?");
        exists.bind(1, clean);
        if (exists.step())
            return "-2";
        Statement insert(m_db,
                         "INSERT INTO accounts (name, secret, ip, mac, client_version, created)"
                         " VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, clean).bind(2, secret).bind(3, ip).bind(4, mac).bind(5, clientVersion);
        insert.bind(6, formatTime(std::time(nullptr))).step();
    } catch (const std::exception&) {
        return "-1";
    }
    return "1";
}

std::string SyncStore::ChangePassword(const std::string& name, const std::string& oldDigest,
                                      const std::string& newDigest)
{
    std::int64_t id = 0;
    switch (authenticate(name, oldDigest, id)) {
        case Auth::Unknown:
            return "-3";
        case Auth::Wrong:
            return "-2";
        case Auth::Failed:
            return "-1";
        case Auth::Ok:
            break;
    }
    if (!IsDigest(newDigest))
        return "-3";
    const std::string secret = PasswordHash::Make(newDigest, m_limits.hashIterations);
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Statement update(m_db, "UPDATE accounts SET secret = ? WHERE id = ?");
        update.bind(1, secret).bind(2, id).step();
        if (sqlite3_changes(m_db) == 0)
            return "-3";
    } catch (const std::exception&) {
        return "-1";
    }
    return "0";
}

std::string SyncStore::UnRegisterSynUser(const std::string& name, const std::string& digest)
{
    std::int64_t id = 0;
    switch (authenticate(name, digest, id)) {
        case Auth::Unknown:
            return "-3";
        case Auth::Wrong:
            return "-2";
        case Auth::Failed:
            return "-1";
        case Auth::Ok:
            break;
    }
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        Transaction transaction(m_db);
        Statement uploads(m_db, "DELETE FROM uploads WHERE account_id = ?");
        uploads.bind(1, id).step();
        Statement account(m_db, "DELETE FROM accounts WHERE id = ?");
        account.bind(1, id).step();
        transaction.commit();
    } catch (const std::exception&) {
        return "-1";
    }
    return "1";
}
