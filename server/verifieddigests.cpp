#include "verifieddigests.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

VerifiedDigests& VerifiedDigests::Instance()
{
    static VerifiedDigests instance;
    return instance;
}

VerifiedDigests::VerifiedDigests()
{
    if (RAND_bytes(m_key.data(), int(m_key.size())) != 1)
        throw std::runtime_error("no random key");
}

VerifiedDigests::Mac VerifiedDigests::mac(const std::string& digest) const
{
    Mac result{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), m_key.data(), int(m_key.size()),
         reinterpret_cast<const unsigned char*>(digest.data()), digest.size(), result.data(),
         &length);
    return result;
}

bool VerifiedDigests::Contains(const std::string& stored, const std::string& digest)
{
    const Mac wanted = mac(digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(stored);
    return found != m_entries.end() &&
           CRYPTO_memcmp(found->second.data(), wanted.data(), wanted.size()) == 0;
}

void VerifiedDigests::Add(const std::string& stored, const std::string& digest)
{
    const Mac entry = mac(digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    m_entries[stored] = entry;
}
