#pragma once

#include <QString>

class TSystemController;

// The login config.ini remembers for the automatic login (section AutoLogin, key
// LastLoginUserName). config.ini is an optional file of the installation in the
// data folder, beside data.dat: it is read when present and written only when it
// exists, never created.
class RememberedLogin {
public:
    // config.ini beside the open ledger.
    static QString ConfigPath(const TSystemController& controller);
    // The remembered login name; empty without the file.
    static QString Read(const QString& configPath);
    // Remembers the name (an empty one forgets). False when the file does not exist
    // or could not be written.
    static bool Store(const QString& configPath, const QString& userName);
    // A renamed user stays remembered under his new name; anybody else's entry stays.
    static void Rename(const TSystemController& controller, const QString& oldUserName,
                       const QString& newUserName);
};
