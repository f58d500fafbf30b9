#pragma once

#include <QMetaType>
#include <QString>

// A user as the user lists hold him: the texts of his USERS row. The grant lists
// fill only the login and display names.
struct TUserInfo {
    QString cUserName;
    QString cName;
    QString cPassword;
    QString Email;
    QString MSN;
    QString PhotoFile;
    QString IsEnable;
    QString IsAdmin;
    QString cRemark;

    bool IsAdministrator() const { return IsAdmin.trimmed() == QLatin1String("1"); }
};
Q_DECLARE_METATYPE(TUserInfo)
