/*
 * Loads and checks one user's USERS row and sets his password digest. Every lookup goes through
 * byStoredName, which resolves the held name to its stored spelling, so a name typed in another
 * letter case still finds its row. CheckPassword loads the row only after the digest matched.
 */
#include "users/tuser.h"

#include <QSqlQuery>

#include "core/systemcontroller.h"
#include "users/passworddigest.h"

namespace {

// The stored spelling of a typed login name, bound as (name, name): an exact match
// first, else one that differs only in letter case.
const QString storedUserName = QStringLiteral(
    "(select cUserName from USERS where cUserName=? collate nocase "
    "order by cUserName=? desc limit 1)");

// Appends the where clause. Its two placeholders must be bound as (name, name) before any later
// ones; Load binds {cUserName, cUserName}.
QString byStoredName(const QString& statementStart)
{
    return statementStart + QStringLiteral(" where cUserName=") + storedUserName;
}

}  // namespace

TUser::TUser(TSystemController& controller, const QString& userName)
    : cUserName(userName), m_controller(controller)
{
}

bool TUser::Load()
{
    // An empty query is created, then RefreshQuery fills it with the statement and its bindings.
    auto query = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(query.get(), byStoredName(QStringLiteral("select * from USERS")),
                              {cUserName, cUserName});
    if (!query->next()) {
        return false;
    }
    // The held name is replaced by the stored spelling: typed "anna" becomes stored "Anna".
    cUserName = query->value(QStringLiteral("cUserName")).toString();
    cName = query->value(QStringLiteral("cName")).toString();
    PhotoFile = query->value(QStringLiteral("PhotoFile")).toString();
    MSN = query->value(QStringLiteral("MSN")).toString();
    Email = query->value(QStringLiteral("Email")).toString();
    cRemark = query->value(QStringLiteral("cRemark")).toString();
    cPassword = query->value(QStringLiteral("cPassword")).toString();
    // Trimmed so IsAdministrator compares exactly with "1" even when the column holds padding.
    IsAdmin = query->value(QStringLiteral("IsAdmin")).toString().trimmed();
    return true;
}

bool TUser::CheckPassword()
{
    // The digest is bound after the two name bindings, matching the order of the placeholders.
    const int matches =
        m_controller.GetIntValue(byStoredName(QStringLiteral("select count(*) from USERS")) +
                                     QStringLiteral(" and cPassword=?"),
                                 {cUserName, cUserName, cPassword});
    if (matches <= 0) {
        return false;
    }
    // The row just counted is loaded, bringing the stored spelling and every field.
    Load();
    return true;
}

bool TUser::ResetPassword(const QString& newPassword)
{
    // Trimmed before hashing, unlike the login, which hashes the password as typed.
    const QString digest = PasswordDigest::of(newPassword.trimmed());
    m_controller.ExecuteSQL(byStoredName(QStringLiteral("update USERS set cPassword=?")),
                            {digest, cUserName, cUserName});
    // Held as well, so a later CheckPassword on this object uses the new digest.
    cPassword = digest;
    return true;
}

bool TUser::ChangePassword(const QString& oldPassword, const QString& newPassword)
{
    const int matches =
        m_controller.GetIntValue(byStoredName(QStringLiteral("select count(*) from USERS")) +
                                     QStringLiteral(" and cPassword=?"),
                                 {cUserName, cUserName, PasswordDigest::of(oldPassword.trimmed())});
    // Exactly one matching row is required; zero means the old password was wrong.
    if (matches != 1) {
        return false;
    }
    return ResetPassword(newPassword);
}

std::unique_ptr<TUser> TUser::Clone() const
{
    return std::make_unique<TUser>(*this);
}
