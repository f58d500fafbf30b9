#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class TSystemController;

// The rules of logging in, apart from the login window: what the window is
// prepared with, the automatic login, and checking a name and password. On
// success the controller holds the user (CurrentUser) and his options
// (UserOption); a failed check leaves it as it was: without a user at start, with
// the previous user when logging in again from the main window.
//
// config.ini in the data folder remembers the user who ticked "save user name and
// password" (section AutoLogin, key LastLoginUserName). It is an optional file of
// the installation: it is read when present and written only when it exists.
class LoginSession {
public:
    enum class Result {
        Success,
        Refused,  // wrong name or password: the warning was shown, try again
        Fatal     // the user's language file is unreadable: the program must end
    };

    // A user remembered by config.ini whose options ask for the automatic login.
    struct Remembered {
        QString userName;
        bool automatic = false;  // his cAutoLogin is "0": log in with the stored digest
        QString digest;          // the stored password digest, trimmed
    };

    LoginSession(TSystemController& controller, Prompter& prompter, const QString& dataDir,
                 const QString& shareDir);

    // Every login name, in order.
    QStringList UserNames() const;
    // "v " and the installation's version stamp ("v " alone without SYSOPTION row).
    QString VersionText() const;
    // The remembered user; empty when config.ini is missing, unreadable or names nobody.
    Remembered ReadRemembered() const;
    // The administrator's name and stored digest when no record exists yet (a new
    // installation logs him in without asking); empty otherwise.
    bool FirstStartAdministrator(QString& userName, QString& digest) const;

    // Checks a login. With `automatic` the given digest is checked; otherwise the
    // digest of `typedPassword` exactly as typed. `save` remembers the user for the
    // automatic login (config.ini and his cAutoLogin) or forgets him.
    Result Check(const QString& userName, bool automatic, const QString& digest,
                 const QString& typedPassword, bool save);

    QString ConfigPath() const;

private:
    bool LoadUserLanguage();
    void Remember(const QString& userName, bool save);

    TSystemController& m_controller;
    Prompter& m_prompter;
    QString m_dataDir;
    QString m_shareDir;
};
