#pragma once

#include <QMetaType>
#include <QString>

// The values of one money type (a fund or account of a user) as the money type
// operations of TUserManager take them.
struct TMoneyTypeInfo {
    QString cCode;  // the key, a GUID text made when the money type is added
    QString cName;  // unique within the owner's money types
    QString cUserName;
    QString cRemark;
};

Q_DECLARE_METATYPE(TMoneyTypeInfo)
