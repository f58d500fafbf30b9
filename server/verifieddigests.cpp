/*
 * Keeps, for each stored hash text, an HMAC-SHA256 of a digest that has already passed the slow
 * check, so that Contains can answer without hashing again. The constructor draws a random key,
 * builds one keyed context and then wipes its copy of the key. mac() duplicates that context for
 * each digest, so concurrent callers never share a context. Contains and Add both compute the MAC
 * before taking the mutex, which guards only the map, and Instance() hands out the single
 * process-wide object.
 */
#include "verifieddigests.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <stdexcept>

VerifiedDigests& VerifiedDigests::Instance()
{
    // A function-local static is built on first use, once, even under concurrent calls; an
    // exception from the constructor leaves it unbuilt, so the next call tries again.
    static VerifiedDigests instance;
    return instance;
}

VerifiedDigests::VerifiedDigests()
{
    std::array<unsigned char, 32> key{};
    if (RAND_bytes(key.data(), int(key.size())) != 1)
        throw std::runtime_error("no random key");
    // The keyed context is made once; every MAC starts from a copy of it, which
    // spares looking the algorithms up and keying them on every request.
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    m_keyed = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
    EVP_MAC_free(hmac);
    char sha256[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha256, 0),
                                 OSSL_PARAM_END};
    // A null m_keyed covers both a failed algorithm fetch and a failed context allocation.
    if (!m_keyed || EVP_MAC_init(m_keyed, key.data(), key.size(), params) != 1)
        throw std::runtime_error("no HMAC-SHA256");
    OPENSSL_cleanse(key.data(), key.size());
}

VerifiedDigests::~VerifiedDigests()
{
    EVP_MAC_CTX_free(m_keyed);
}

VerifiedDigests::Mac VerifiedDigests::mac(const std::string& digest) const
{
    Mac result{};
    // The keyed context is duplicated because finalizing it would use it up; m_keyed itself is
    // never updated.
    EVP_MAC_CTX* context = EVP_MAC_CTX_dup(m_keyed);
    std::size_t length = 0;
    const bool done = context &&
                      EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(digest.data()),
                                     digest.size()) == 1 &&
                      EVP_MAC_final(context, result.data(), &length, result.size()) == 1 &&
                      length == result.size();
    EVP_MAC_CTX_free(context);
    if (!done)
        throw std::runtime_error("HMAC failed");
    return result;
}

bool VerifiedDigests::Contains(const std::string& stored, const std::string& digest)
{
    const Mac wanted = mac(digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(stored);
    // CRYPTO_memcmp takes the same time wherever the bytes differ; a stored text with no entry is
    // simply false.
    return found != m_entries.end() &&
           CRYPTO_memcmp(found->second.data(), wanted.data(), wanted.size()) == 0;
}

void VerifiedDigests::Add(const std::string& stored, const std::string& digest)
{
    const Mac entry = mac(digest);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The map is emptied all at once rather than losing one entry: an Add at 200000 entries, even
    // for a stored text already present, leaves only the new entry, and every other installation
    // pays the slow hash again.
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    m_entries[stored] = entry;
}
