#pragma once

#include <QString>

// The one place where a password becomes the digest that is stored in USERS and
// sent to the synchronisation service: MD5 over the password's UTF-8 bytes,
// written as 32 lower-case hexadecimal digits.
//
// The digest is taken of the text exactly as given. Whether a typed password is
// trimmed first is the caller's rule: setting and changing a password trim it,
// the login does not.
class PasswordDigest {
public:
    static QString of(const QString& password);
    // The digest of the empty password, with which every new user starts.
    static QString ofEmptyPassword();
    // True for 32 lower-case hexadecimal digits, the form every digest has.
    static bool isDigest(const QString& text);
};
