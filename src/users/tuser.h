#pragma once

#include <QString>
#include <memory>

class TSystemController;

// One user as the program holds it: the fields of his USERS row.
//
// Login names are looked up without regard to (ASCII) letter case, as the name
// check of TUserManager keeps them unique that way; a stored name spelled exactly
// as given wins over one that differs only in case. After a successful Load the
// object carries the name as it is stored.
class TUser {
public:
    TUser(TSystemController& controller, const QString& userName);

    // Fields, named after their USERS columns.
    QString cUserName;  // login name
    QString cName;      // display name
    QString PhotoFile;
    QString MSN;
    QString Email;
    QString cRemark;
    QString cPassword;  // the password digest (see PasswordDigest)
    QString IsAdmin;    // trimmed; "1" for the administrator

    bool IsAdministrator() const { return IsAdmin == QLatin1String("1"); }

    // Fills every field from the user's row, the login name included. Without a
    // row the object stays as it is and false comes back.
    bool Load();
    // True when the login name and the digest in cPassword match a row; the row is
    // then loaded. Otherwise nothing is loaded.
    bool CheckPassword();
    // Stores (and holds) the digest of the trimmed new password.
    bool ResetPassword(const QString& newPassword);
    // Stores the new password when the trimmed old one matches the stored digest;
    // otherwise false and nothing changes.
    bool ChangePassword(const QString& oldPassword, const QString& newPassword);

    std::unique_ptr<TUser> Clone() const;

private:
    TSystemController& m_controller;
};
