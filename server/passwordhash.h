#pragma once

#include <string>

// The stored form of an account's password: a salted PBKDF2-HMAC-SHA256 of the
// digest the client sends, written "pbkdf2-sha256$ROUNDS$SALT$HASH" (hex), so
// that a copy of the store gives away neither the passwords nor their digests.
class PasswordHash {
public:
    static std::string Make(const std::string& digest, int iterations);
    // Constant-time comparison; false for anything not made by Make.
    static bool Verify(const std::string& digest, const std::string& stored);
};
