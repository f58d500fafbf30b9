/*
 * Carries out user administration and each user's money types, fund warnings and fixed amounts
 * against the database through the controller. Checks that refuse an action call warnAndAbort,
 * which shows a warning and throws SilentAbort so callers unwind without further messages. Add
 * instead returns false on a QueryError. Renaming a user rewrites his name in every table that
 * holds it inside one transaction, then updates config.ini and the logged-in user. Work that
 * touches several tables runs in a StoreTransaction committed through the controller.
 */
#include "users/tusermanager.h"

#include <QSqlQuery>

#include "core/silentabort.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/readingorder.h"
#include "users/passworddigest.h"
#include "users/rememberedlogin.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

TUserManager::TUserManager(TSystemController& controller) : m_controller(controller) {}

// Does not return: SilentAbort unwinds past the caller. That is why CheckUserName and the
// duplicate checks simply fall through to true.
void TUserManager::warnAndAbort(const QString& messageName)
{
    m_controller.ShowWarn(m_controller.SystemMessage(messageName));
    throw SilentAbort();
}

bool TUserManager::CheckUserName(const QString& userName)
{
    // Case-insensitive, so "Anna" is refused while "anna" exists. This keeps names unique
    // regardless of case, which TUser's lookups rely on.
    const int taken = m_controller.GetIntValue(
        QStringLiteral("select count(*) from USERS where cUserName=? collate nocase"), {userName});
    if (taken > 0) {
        warnAndAbort(QStringLiteral("UserManagerClass_UserNameHasExists"));
    }
    return true;
}

bool TUserManager::Add(const TUser& user)
{
    // A refused name throws here, before any transaction starts.
    CheckUserName(user.cUserName);
    const QString digest =
        user.cPassword.isEmpty() ? PasswordDigest::ofEmptyPassword() : user.cPassword;
    try {
        // A user without his options row would be half made: both or neither.
        StoreTransaction transaction(m_controller.Connection());
        m_controller.ExecuteSQL(
            QStringLiteral("insert into USERS(cUserName,cName,cPassword,Email,MSN,PhotoFile,"
                           "cRemark) values(?,?,?,?,?,?,?)"),
            {user.cUserName, user.cName, digest, user.Email, user.MSN, user.PhotoFile,
             user.cRemark});
        // A deleted user's options stay behind; a user added again under his name
        // takes them up, as he takes up his records.
        m_controller.ExecuteSQL(
            QStringLiteral("insert into OPTIONS(cUserName,cLanuage) select ?,? where not exists "
                           "(select 1 from OPTIONS where cUserName=?)"),
            {user.cUserName, m_controller.LanguageName(), user.cUserName});
        m_controller.Commit(transaction);
    } catch (const QueryError&) {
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
    TUser stored(m_controller, oldUserName);
    // The stored spelling is used in the where clause and in the renames, since the given old name
    // may differ in case. Without a row, the given name is used.
    const QString storedName = stored.Load() ? stored.cUserName : oldUserName;
    try {
        StoreTransaction transaction(m_controller.Connection());
        m_controller.ExecuteSQL(
            QStringLiteral("update USERS set cUserName=?, cName=?, Email=?, MSN=?, PhotoFile=?, "
                           "cRemark=? where cUserName=?"),
            {user.cUserName, user.cName, user.Email, user.MSN, user.PhotoFile, user.cRemark,
             storedName});
        // An exact comparison, so a change of case alone also rewrites the other tables.
        if (storedName != user.cUserName) {
            renameEverywhere(storedName, user.cUserName);
        }
        m_controller.Commit(transaction);
    } catch (const QueryError&) {
        // On a database error the warning is shown and SilentAbort thrown, so config.ini and the
        // logged-in user are left untouched.
        warnAndAbort(QStringLiteral("UserManagerClass_Modify_ModifyError"));
    }
    if (storedName != user.cUserName) {
        // Done after the commit, because config.ini lies outside the database and should follow
        // only once the rows carry the new name.
        RememberedLogin::Rename(m_controller, storedName, user.cUserName);
    }
    // Also runs without a rename; the names then match, and the logged-in user is reloaded with
    // his changed fields.
    followRenameOfLoggedInUser(storedName, user.cUserName);
    return true;
}

// Every row that belongs to a user carries his login name; a renamed user who
// left them behind would lose his ledger, his options and his grants.
void TUserManager::renameEverywhere(const QString& oldUserName, const QString& newUserName)
{
    // Thirteen table and column pairs. FUNDWARNING and FIXEDMONEY also record who set a row, and
    // both grant tables name the granting and the granted user. USERS itself is updated by Modify.
    static const char* const columns[][2] = {
        {"OPTIONS", "cUserName"},      {"EXPENSE", "cUserName"},
        {"EXPENSETYPE", "cUserName"},  {"MONEYTYPE", "cUserName"},
        {"FUNDWARNING", "cUserName"},  {"FUNDWARNING", "cSetUserName"},
        {"FIXEDMONEY", "cUserName"},   {"FIXEDMONEY", "cSetUserName"},
        {"NOTES", "cUserName"},        {"CANSEEOTHERINFO", "cUserName"},
        {"CANSEEOTHERINFO", "cUser"},  {"CANBESEENBYOTHER", "cUserName"},
        {"CANBESEENBYOTHER", "cUser"},
    };
    for (const auto& column : columns) {
        // Table and column names come from the fixed list above and only the values are bound.
        // Each statement runs inside Modify's transaction.
        m_controller.ExecuteSQL(QStringLiteral("update %1 set %2=? where %2=?")
                                    .arg(QLatin1String(column[0]), QLatin1String(column[1])),
                                {newUserName, oldUserName});
    }
}

void TUserManager::followRenameOfLoggedInUser(const QString& oldUserName,
                                              const QString& newUserName)
{
    // Compared without regard to case, since the stored name may be spelled differently from the
    // one the current user holds.
    if (!m_controller.CurrentUser ||
        m_controller.CurrentUser->cUserName.compare(oldUserName, Qt::CaseInsensitive) != 0) {
        return;
    }
    // The new name must be set before Load, which looks the row up by it.
    m_controller.CurrentUser->cUserName = newUserName;
    m_controller.CurrentUser->Load();
    if (m_controller.UserOption) {
        // The options follow too, so their next save goes to the renamed user.
        m_controller.UserOption->SetUserName(newUserName);
    }
}

bool TUserManager::Delete(const QString& userName)
{
    // Only the USERS row is removed. His options and other rows stay, and a later Add under the
    // same name takes the options up again.
    m_controller.ExecuteSQL(QStringLiteral("delete from USERS where cUserName=? collate nocase"),
                            {userName});
    return true;
}

QString TUserManager::grantTable(GrantKind kind)
{
    // Any kind other than CanSeeOtherInfo selects CANBESEENBYOTHER.
    return kind == GrantKind::CanSeeOtherInfo ? QStringLiteral("CANSEEOTHERINFO")
                                              : QStringLiteral("CANBESEENBYOTHER");
}

QList<TUserInfo> TUserManager::GetUsers()
{
    const auto query = m_controller.GetQuery(
        QStringLiteral("select cUserName,cName,cPassword,Email,MSN,PhotoFile,IsEnable,IsAdmin,"
                       "cRemark from USERS order by cName"));
    QList<TUserInfo> users;
    while (query->next()) {
        users.append(
            {query->value(0).toString(), query->value(1).toString(), query->value(2).toString(),
             query->value(3).toString(), query->value(4).toString(), query->value(5).toString(),
             query->value(6).toString(), query->value(7).toString(), query->value(8).toString()});
    }
    return users;
}

bool TUserManager::MayBeDeleted(const TUserInfo& user, const QString& loggedInUserName)
{
    // The administrator and the logged-in user (in any letter case) may not be deleted.
    return !user.IsAdministrator() &&
           user.cUserName.compare(loggedInUserName, Qt::CaseInsensitive) != 0;
}

namespace {

QList<TUserInfo> readNames(QSqlQuery& query)
{
    QList<TUserInfo> users;
    while (query.next()) {
        TUserInfo user;
        user.cUserName = query.value(0).toString();
        user.cName = query.value(1).toString();
        users.append(user);
    }
    return users;
}

}  // namespace

QList<TUserInfo> TUserManager::GetGrantedUsers(GrantKind kind, const QString& userName)
{
    // The table name is inserted as text from grantTable and only the user is bound. The result
    // lists the users paired with this user in that table.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select a.cUserName,a.cName from USERS a where a.cUserName in "
                       "(select cUser from %1 b where b.cUserName=?) order by a.cName")
            .arg(grantTable(kind)),
        {userName});
    return readNames(*query);
}

QList<TUserInfo> TUserManager::GetGrantCandidates(GrantKind kind, const QString& userName)
{
    // Every other user not yet paired. The null filter matters because NOT IN against a list that
    // holds a null matches nothing.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select a.cUserName,a.cName from USERS a where a.cUserName<>? and "
                       "a.cUserName not in (select b.cUser from %1 b where b.cUserName=? and "
                       "b.cUser is not null)")
            .arg(grantTable(kind)),
        {userName, userName});
    return readNames(*query);
}

bool TUserManager::AddGrant(GrantKind kind, const QString& userName, const QString& otherUserName)
{
    // Each grant row gets a fresh Id from NewId.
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

void TUserManager::AskForOtherLedger(const QString& owner)
{
    // Another user's ledger needs a yes; a no throws SilentAbort, ending the caller's action.
    if (owner != loggedInName() && !m_controller.ShowYesNo(m_controller.SystemMessage(
                                       QStringLiteral("Main_btnOKClick_NotIsCurrentUser")))) {
        throw SilentAbort();
    }
}

// --- money types -------------------------------------------------------------

bool TUserManager::isLoggedIn(const QString& userName) const
{
    // The user and his options must both be loaded, and the name must match exactly, before the
    // loaded options are changed.
    return m_controller.CurrentUser && m_controller.UserOption &&
           m_controller.CurrentUser->cUserName == userName;
}

QList<TMoneyTypeInfo> TUserManager::GetMoneyTypes(const QString& userName)
{
    const auto query = m_controller.GetQuery(QString());
    // Ordered by name in SQL first, then sorted again below by the language's reading order.
    m_controller.RefreshQuery(
        query.get(),
        QStringLiteral("select cCode,cName,cUserName,cRemark from MONEYTYPE where cUserName=? "
                       "order by cName"),
        {userName});
    QList<TMoneyTypeInfo> moneyTypes;
    while (query->next()) {
        moneyTypes.append({query->value(0).toString(), query->value(1).toString(),
                           query->value(2).toString(), query->value(3).toString()});
    }
    // The logged-in user's language when his options exist; otherwise the controller's language.
    const QString language = m_controller.HasUserOption() ? m_controller.CurrentUserLanguage()
                                                          : m_controller.LanguageName();
    // Sorted by display name in that language's reading order.
    ReadingOrder(language).Sort(moneyTypes, [](const TMoneyTypeInfo& info) { return info.cName; });
    return moneyTypes;
}

bool TUserManager::HasMoneyTypes(const QString& userName)
{
    const int moneyTypes = m_controller.GetIntValue(
        QStringLiteral("select count(1) from MONEYTYPE where cUserName=?"), {userName});
    return moneyTypes > 0;
}

bool TUserManager::MoneyTypeNameExists(const TMoneyTypeInfo& info)
{
    // Case-insensitive within one user's types, excluding the type itself by its code. Renaming a
    // type to its own name in another case is therefore allowed.
    return m_controller.GetIntValue(
               QStringLiteral("select count(*) from MONEYTYPE where cName=? collate nocase and "
                              "cUserName=? and cCode<>?"),
               {info.cName, info.cUserName, info.cCode}) > 0;
}

bool TUserManager::AddMoneyType(TMoneyTypeInfo& info)
{
    // Cleared because a new type has no code yet, so the duplicate test compares against every
    // existing row of the user.
    info.cCode.clear();
    if (MoneyTypeNameExists(info)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    info.cCode = TSystemController::NewId();
    m_controller.ExecuteSQL(
        QStringLiteral("insert into MONEYTYPE(cCode,cName,cUserName,cRemark) values(?,?,?,?)"),
        {info.cCode, info.cName, info.cUserName, info.cRemark});
    // Counted after the insert: a count of 1 means this is the user's first type, and it becomes
    // his default.
    const int ownedByUser = m_controller.GetIntValue(
        QStringLiteral("select count(*) from MONEYTYPE where cUserName=?"), {info.cUserName});
    if (ownedByUser == 1) {
        m_controller.ExecuteSQL(
            QStringLiteral("update OPTIONS set cDefaultMoneyType=? where cUserName=?"),
            {info.cCode, info.cUserName});
        if (isLoggedIn(info.cUserName)) {
            // The loaded options take the default too, or their next save would write the old
            // value back.
            m_controller.UserOption->cDefaultMoneyType = info.cCode;
        }
    }
    return true;
}

bool TUserManager::ModifyMoneyType(const QString& oldName, const TMoneyTypeInfo& info)
{
    // An unchanged name skips the test; the update matches by code and owner.
    if (info.cName != oldName && MoneyTypeNameExists(info)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    return m_controller.ExecuteSQL(
        QStringLiteral("update MONEYTYPE set cName=?,cRemark=? where cCode=? and cUserName=?"),
        {info.cName, info.cRemark, info.cCode, info.cUserName});
}

bool TUserManager::DeleteMoneyType(const TMoneyTypeInfo& info)
{
    // The three statements in removeMoneyTypeRows are committed together.
    StoreTransaction transaction(m_controller.Connection());
    removeMoneyTypeRows(info);
    m_controller.Commit(transaction);
    // After the commit, so the loaded options change only once the rows have.
    forgetDeletedDefault(info);
    return true;
}

void TUserManager::removeMoneyTypeRows(const TMoneyTypeInfo& info)
{
    const QVariantList codeAndOwner{info.cCode, info.cUserName};
    m_controller.ExecuteSQL(QStringLiteral("delete from MONEYTYPE where cCode=? and cUserName=?"),
                            codeAndOwner);
    // Expense types and the default option that pointed at the type are emptied, not deleted.
    m_controller.ExecuteSQL(
        QStringLiteral("update EXPENSETYPE set cMoneyType='' where cMoneyType=? and cUserName=?"),
        codeAndOwner);
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set cDefaultMoneyType='' where cDefaultMoneyType=? and "
                       "cUserName=?"),
        codeAndOwner);
}

// The loaded options would otherwise write the deleted default back at their next save.
void TUserManager::forgetDeletedDefault(const TMoneyTypeInfo& info)
{
    if (isLoggedIn(info.cUserName) && m_controller.UserOption->cDefaultMoneyType == info.cCode) {
        m_controller.UserOption->cDefaultMoneyType = QLatin1String("");
    }
}

bool TUserManager::confirmRecordsGo(int records)
{
    const QString question =
        m_controller.SystemMessage(QStringLiteral("MoneyTypeManage_DoDelete_RecordsGoToo"));
    // The record count fills the message's placeholder, for example 12.
    return m_controller.ShowYesNo(TextFormat::format(question, {records}));
}

int TUserManager::GetRecordCount(const TMoneyTypeInfo& info)
{
    return m_controller.GetIntValue(
        QStringLiteral("select count(1) from EXPENSE where cMoneyType=? and cUserName=?"),
        {info.cCode, info.cUserName});
}

bool TUserManager::DeleteMoneyTypeWithRecords(const TMoneyTypeInfo& info, bool protectRecords)
{
    const int records = GetRecordCount(info);
    // With protectRecords any type still in use is refused. Otherwise the user is asked, and a no
    // leaves everything as it is.
    if (records > 0 && protectRecords) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("MoneyTypeManage_DoDelete_IsExists")));
        return false;
    }
    if (records > 0 && !confirmRecordsGo(records)) {
        return false;
    }
    // The records, the type and its references are removed in one transaction.
    StoreTransaction transaction(m_controller.Connection());
    m_controller.ExecuteSQL(
        QStringLiteral("delete from EXPENSE where cMoneyType=? and cUserName=?"),
        {info.cCode, info.cUserName});
    removeMoneyTypeRows(info);
    m_controller.Commit(transaction);
    forgetDeletedDefault(info);
    return true;
}

// --- fund warnings -------------------------------------------------------------

QString TUserManager::loggedInName() const
{
    // Empty when nobody is logged in. The value is stored as the setter of a warning or fixed
    // amount.
    return m_controller.CurrentUser ? m_controller.CurrentUser->cUserName : QString();
}

QVariantList TUserManager::fundWarningKey(const TWarningMoneyInfo& info) const
{
    // Six values in the order of FUNDWARNING's where clauses. The owner comes first, so mid(1)
    // drops just the owner.
    return {info.cUserName,  info.cType,       info.cOperation,
            info.YearText(), info.MonthText(), info.fMoney.toStoreValue()};
}

bool TUserManager::FundWarningExists(const TWarningMoneyInfo& info)
{
    return m_controller.GetIntValue(
               QStringLiteral("select count(*) from FUNDWARNING where cUserName=? and cType=? "
                              "and cOperation=? and cYear=? and cMonth=? and fMoney=?"),
               fundWarningKey(info)) > 0;
}

bool TUserManager::AddFundWarning(const TWarningMoneyInfo& info)
{
    if (FundWarningExists(info)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    return m_controller.ExecuteSQL(
        QStringLiteral("insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,"
                       "fMoney,cRemark,cSetUserName) values(?,?,?,?,?,?,?,?,?)"),
        QVariantList{TSystemController::NewId()} + fundWarningKey(info) +
            QVariantList{info.cRemark.trimmed(), loggedInName()});
}

bool TUserManager::ModifyFundWarning(const TWarningMoneyInfo& oldInfo,
                                     const TWarningMoneyInfo& newInfo)
{
    // Compares everything but the owner. When only the remark changed, the keys are equal and the
    // duplicate test is skipped.
    const bool identityChanged = fundWarningKey(oldInfo).mid(1) != fundWarningKey(newInfo).mid(1);
    if (identityChanged && FundWarningExists(newInfo)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    // Binding order: five new key values, the remark and the setter, then the six old key values
    // for the where clause. The owner is never changed.
    return m_controller.ExecuteSQL(
        QStringLiteral("update FUNDWARNING set cType=?,cOperation=?,cYear=?,cMonth=?,fMoney=?,"
                       "cRemark=?,cSetUserName=? where cUserName=? and cType=? and "
                       "cOperation=? and cYear=? and cMonth=? and fMoney=?"),
        fundWarningKey(newInfo).mid(1) + QVariantList{newInfo.cRemark.trimmed(), loggedInName()} +
            fundWarningKey(oldInfo));
}

bool TUserManager::DeleteFundWarning(const TWarningMoneyInfo& info)
{
    // Deletes by the full key, so every row equal in all six values goes.
    return m_controller.ExecuteSQL(
        QStringLiteral("delete from FUNDWARNING where cUserName=? and cType=? and cOperation=? "
                       "and cYear=? and cMonth=? and fMoney=?"),
        fundWarningKey(info));
}

QVariantList TUserManager::fixedMoneyKey(const TFixedMoneyInfo& info)
{
    // Five values, owner first, in the order of FIXEDMONEY's where clauses.
    return {info.cUserName, info.cType, info.cExpenseType, info.YearText(),
            info.fMoney.toStoreValue()};
}

bool TUserManager::FixedMoneyExists(const TFixedMoneyInfo& info)
{
    return m_controller.GetIntValue(
               QStringLiteral("select count(*) from FIXEDMONEY where cUserName=? and cType=? "
                              "and cExpenseType=? and cYear=? and fMoney=?"),
               fixedMoneyKey(info)) > 0;
}

bool TUserManager::AddFixedMoney(const TFixedMoneyInfo& info)
{
    if (FixedMoneyExists(info)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    return m_controller.ExecuteSQL(
        QStringLiteral("insert into FIXEDMONEY(Id,cUserName,cType,cExpenseType,cYear,fMoney,"
                       "cRemark,cSetUserName) values(?,?,?,?,?,?,?,?)"),
        QVariantList{TSystemController::NewId()} + fixedMoneyKey(info) +
            QVariantList{info.cRemark.trimmed(), loggedInName()});
}

bool TUserManager::ModifyFixedMoney(const TFixedMoneyInfo& oldInfo, const TFixedMoneyInfo& newInfo)
{
    // As with fund warnings, the owner is left out of the comparison, so a change of remark alone
    // skips the duplicate test.
    const bool identityChanged = fixedMoneyKey(oldInfo).mid(1) != fixedMoneyKey(newInfo).mid(1);
    if (identityChanged && FixedMoneyExists(newInfo)) {
        warnAndAbort(QStringLiteral("UserManagerClass_SameRecordHasExist"));
    }
    // Binding order: four new key values, the remark and the setter, then the five old key values
    // for the where clause.
    return m_controller.ExecuteSQL(
        QStringLiteral("update FIXEDMONEY set cType=?,cExpenseType=?,cYear=?,fMoney=?,cRemark=?,"
                       "cSetUserName=? where cUserName=? and cType=? and cExpenseType=? and "
                       "cYear=? and fMoney=?"),
        fixedMoneyKey(newInfo).mid(1) + QVariantList{newInfo.cRemark.trimmed(), loggedInName()} +
            fixedMoneyKey(oldInfo));
}

bool TUserManager::DeleteFixedMoney(const TFixedMoneyInfo& info)
{
    // Every row equal in all five key values is deleted.
    return m_controller.ExecuteSQL(
        QStringLiteral("delete from FIXEDMONEY where cUserName=? and cType=? and cExpenseType=? "
                       "and cYear=? and fMoney=?"),
        fixedMoneyKey(info));
}
