/*
 * Turns the digest a client sends into the stored PBKDF2 form, and checks a digest against that
 * form. Make draws a 16-byte random salt, derives 32 bytes with HMAC-SHA256 and writes scheme,
 * rounds, salt and hash joined by '$', salt and hash in hex. Verify splits that form, derives
 * again with the stored salt and rounds, and compares in constant time. Both record a matching
 * pair in VerifiedDigests, which Verify checks before any parsing.
 */
#include "passwordhash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "verifieddigests.h"

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
const char kScheme[] = "pbkdf2-sha256";

// Lowercase, high nibble first: the byte 0xA7 becomes "a7".
std::string toHex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Two characters per byte, so an odd length fails before anything is parsed; bytes is cleared
// first, and a failure may leave it partly filled.
bool fromHex(const std::string& text, std::vector<unsigned char>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        // A character that is not hex stops strtol early, leaving end short of the pair's
        // terminator: "3g" stops at 'g' and fails.
        if (*end != '\0')
            return false;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// The digest, not the password, is the PBKDF2 input; the iterations come from the caller or from
// the stored form.
std::vector<unsigned char> derive(const std::string& digest, const std::vector<unsigned char>& salt,
                                  int iterations)
{
    std::vector<unsigned char> hash(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(digest.data(), int(digest.size()), salt.data(), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, hash.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

}  // namespace

std::string PasswordHash::Make(const std::string& digest, int iterations)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1)
        throw std::runtime_error("no random salt");
    std::ostringstream stored;
    stored << kScheme << '$' << iterations << '$' << toHex(salt) << '$'
           << toHex(derive(digest, salt, iterations));
    // The account's next calls to this process need not pay the hash again.
    VerifiedDigests::Instance().Add(stored.str(), digest);
    return stored.str();
}

bool PasswordHash::Verify(const std::string& digest, const std::string& stored)
{
    // A pair already recorded skips parsing and derivation entirely.
    if (VerifiedDigests::Instance().Contains(stored, digest))
        return true;
    std::istringstream in(stored);
    std::string scheme, rounds, saltHex, hashHex;
    if (!std::getline(in, scheme, '$') || !std::getline(in, rounds, '$') ||
        !std::getline(in, saltHex, '$') || !std::getline(in, hashHex) || scheme != kScheme)
        return false;
    const int iterations = std::atoi(rounds.c_str());
    std::vector<unsigned char> salt, expected;
    // An unparsable rounds field also lands here, since atoi returns 0 for it.
    if (iterations < 1 || !fromHex(saltHex, salt) || !fromHex(hashHex, expected) ||
        expected.size() != size_t(kHashBytes))
        return false;
    const std::vector<unsigned char> actual = derive(digest, salt, iterations);
    if (CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) != 0)
        return false;
    VerifiedDigests::Instance().Add(stored, digest);
    return true;
}
