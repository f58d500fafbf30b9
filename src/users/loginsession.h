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

    // The login window's banner: the household's own "login.gif" in the data
    // folder, else the installation's standard banner; empty when neither exists.
    QString BannerPicture() const;
    // Every login name, in order.
    QStringList UserNames() const;
    // "v " and the installation's version stamp ("v " alone without SYSOPTION row).
    QString VersionText() const;
    // The remembered user, named as the users table spells him; empty when
    // config.ini is missing or unreadable. A name the table does not hold is
    // given back as it stands, without the automatic login.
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
    // Loads the language the user sees: his own, or the start language; it also
    // becomes the controller's LanguageName.
    bool LoadUserLanguage();
    // The installed file of a language a user chose; empty when there is none.
    QString UserLanguageFile(const QString& language) const;
    void Remember(const QString& userName, bool save);

    TSystemController& m_controller;
    Prompter& m_prompter;
    QString m_dataDir;
    QString m_shareDir;
    QString m_startLanguage;  // the language the program started in
};
