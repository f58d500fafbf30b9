#include "users/tusermanager.h"

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "users/passworddigest.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

TUserManager::TUserManager(TSystemController& controller) : m_controller(controller) {}

void TUserManager::warnAndAbort(const QString& messageName)
{
    m_controller.ShowWarn(m_controller.SystemMessage(messageName));
    throw SilentAbort();
}

bool TUserManager::CheckUserName(const QString& userName)
{
    const int taken = m_controller.GetIntValue(
        QStringLiteral("select count(*) from USERS where cUserName=? collate nocase"), {userName});
    if (taken > 0) {
        warnAndAbort(QStringLiteral("UserManagerClass_UserNameHasExists"));
    }
    return true;
}

bool TUserManager::Add(const TUser& user)
{
    CheckUserName(user.cUserName);
    const QString digest =
        user.cPassword.isEmpty() ? PasswordDigest::ofEmptyPassword() : user.cPassword;
    try {
        m_controller.ExecuteSQL(
            QStringLiteral("insert into USERS(cUserName,cName,cPassword,Email,MSN,PhotoFile,"
                           "cRemark) values(?,?,?,?,?,?,?)"),
            {user.cUserName, user.cName, digest, user.Email, user.MSN, user.PhotoFile,
             user.cRemark});
        m_controller.ExecuteSQL(
            QStringLiteral("insert into OPTIONS(cUserName,cLanuage) values(?,?)"),
            {user.cUserName, m_controller.LanguageName()});
    } catch (const QueryError&) {
        // The USERS row stays when only the options row failed.
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("UserManagerClass_Add_AddError")));
        return false;
    }
    return true;
}

bool TUserManager::Modify(const QString& oldUserName, const TUser& user)
{
    // A change of letter case only would find the user himself.
    if (oldUserName.trimmed().toUpper() != user.cUserName.trimmed().toUpper()) {
        CheckUserName(user.cUserName);
    }
    try {
        m_controller.ExecuteSQL(
            QStringLiteral("update USERS set cUserName=?, cName=?, Email=?, MSN=?, PhotoFile=?, "
                           "cRemark=? where cUserName=?"),
            {user.cUserName, user.cName, user.Email, user.MSN, user.PhotoFile, user.cRemark,
             oldUserName});
    } catch (const QueryError&) {
        warnAndAbort(QStringLiteral("UserManagerClass_Modify_ModifyError"));
    }
    followRenameOfLoggedInUser(oldUserName, user.cUserName);
    return true;
}

void TUserManager::followRenameOfLoggedInUser(const QString& oldUserName,
                                              const QString& newUserName)
{
    if (!m_controller.CurrentUser || m_controller.CurrentUser->cUserName != oldUserName) {
        return;
    }
    m_controller.CurrentUser->cUserName = newUserName;
    m_controller.CurrentUser->Load();
    // Only the object follows: the OPTIONS row keeps the old name, like every other row.
    if (m_controller.UserOption) {
        m_controller.UserOption->SetUserName(newUserName);
    }
}

bool TUserManager::Delete(const QString& userName)
{
    m_controller.ExecuteSQL(QStringLiteral("delete from USERS where cUserName=?"), {userName});
    return true;
}

QString TUserManager::grantTable(GrantKind kind)
{
    return kind == GrantKind::CanSeeOtherInfo ? QStringLiteral("CANSEEOTHERINFO")
                                              : QStringLiteral("CANBESEENBYOTHER");
}

bool TUserManager::AddGrant(GrantKind kind, const QString& userName, const QString& otherUserName)
{
    m_controller.ExecuteSQL(
        QStringLiteral("insert into %1(Id,cUserName,cUser) values(?,?,?)").arg(grantTable(kind)),
        {TSystemController::NewId(), userName, otherUserName});
    return true;
}

bool TUserManager::DeleteGrant(GrantKind kind, const QString& userName,
                               const QString& otherUserName)
{
    m_controller.ExecuteSQL(
        QStringLiteral("delete from %1 where cUserName=? and cUser=?").arg(grantTable(kind)),
        {userName, otherUserName});
    return true;
}
