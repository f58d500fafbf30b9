#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// The accounts and uploads of ledgerwick-syncd in an SQLite database of its own.
// Every operation first authenticates the account and then touches only that
// account's rows, so one account can never read, list or delete another's
// uploads. The answers are the reply codes installations read:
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
    };

    explicit SyncStore(Limits limits);
    ~SyncStore();
    SyncStore(const SyncStore&) = delete;
    SyncStore& operator=(const SyncStore&) = delete;

    // Opens or creates the store (readable by its owner only).
    bool Open(const std::string& path, std::string& error);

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

private:
    enum class Auth { Unknown, Wrong, Ok, Failed };
    Auth authenticate(const std::string& name, const std::string& digest, std::int64_t& id);
    std::string nextUploadDate(std::int64_t accountId);

    Limits m_limits;
    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
};
