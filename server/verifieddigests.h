#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include <openssl/types.h>

// Digests that passed the slow hash in this process, so that an installation's
// every call does not pay PBKDF2 again. An entry is keyed by the stored hash
// text itself: a changed password (through any process) stores a new text,
// and the old entry is simply never found again. Only a keyed HMAC of the
// digest, under a random key of this process, is kept; failed checks are never
// remembered, so guessing still pays the slow hash each time. Thread-safe.
class VerifiedDigests {
public:
    static VerifiedDigests& Instance();

    bool Contains(const std::string& stored, const std::string& digest);
    void Add(const std::string& stored, const std::string& digest);

private:
    using Mac = std::array<unsigned char, 32>;
    VerifiedDigests();
    ~VerifiedDigests();
    Mac mac(const std::string& digest) const;

    static const std::size_t MaxEntries = 200000;
    EVP_MAC_CTX* m_keyed = nullptr;  // HMAC-SHA256 under this process's random key
    std::mutex m_mutex;
    std::unordered_map<std::string, Mac> m_entries;
};
