#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "budget/tfixedmoneyinfo.h"
#include "budget/twarningmoneyinfo.h"
#include "ledger/tmoneytypeinfo.h"
#include "users/tuserinfo.h"

class TSystemController;
class TUser;

// The user and grant operations behind the user administration windows.
//
// A refused command shows its message and ends with SilentAbort (core/silentabort.h);
// a failing statement elsewhere throws QueryError. Deleting a user touches only his
// USERS row: his options, records, categories, money types, limits, notes and
// grants stay. Renaming a user takes all of them along to the new name.
class TUserManager {
public:
    // The two grant tables. A row (A, B) of CanSeeOtherInfo lets A see B's records;
    // a row (A, B) of CanBeSeenByOther lets B see A's records.
    enum class GrantKind { CanBeSeenByOther = 0, CanSeeOtherInfo = 1 };

    explicit TUserManager(TSystemController& controller);

    // True when no user has this login name, letter case disregarded. Otherwise
    // warns UserManagerClass_UserNameHasExists and throws SilentAbort.
    bool CheckUserName(const QString& userName);
    // Stores a new user and his options row (the controller's language; every other
    // option reads its default). A user without a digest gets the empty password.
    // A taken name aborts as CheckUserName; a failed insert warns
    // UserManagerClass_Add_AddError and gives false with nothing stored.
    bool Add(const TUser& user);
    // Changes the user stored under oldUserName; password and flags stay. A new name
    // that differs from the old one in more than letter case is checked first. A new
    // login name (a change of letter case included) renames the user in every table
    // that holds his name, in one transaction, and in config.ini's remembered login.
    // When the logged-in user is renamed, he stays logged in under the new name. A
    // failed update changes nothing, warns UserManagerClass_Modify_ModifyError and
    // throws SilentAbort.
    bool Modify(const QString& oldUserName, const TUser& user);
    // Removes the USERS row only. Refusing the administrator is the window's task.
    bool Delete(const QString& userName);

    // Every user, ordered by display name.
    QList<TUserInfo> GetUsers();
    // Neither the administrator nor the logged-in user (letter case disregarded)
    // may be deleted.
    static bool MayBeDeleted(const TUserInfo& user, const QString& loggedInUserName);

    // The users on a grant list of `userName`, ordered by display name: for
    // CanSeeOtherInfo those whose records he may see, for CanBeSeenByOther those
    // who may see his (as granted from his side).
    QList<TUserInfo> GetGrantedUsers(GrantKind kind, const QString& userName);
    // Whom the grant list may add: every other user not on it yet.
    QList<TUserInfo> GetGrantCandidates(GrantKind kind, const QString& userName);

    bool AddGrant(GrantKind kind, const QString& userName, const QString& otherUserName);
    bool DeleteGrant(GrantKind kind, const QString& userName, const QString& otherUserName);

    // A change to the data of `owner`, when he is not the logged-in user (a user
    // whose data the logged-in one may see), goes ahead only after a Yes to
    // Main_btnOKClick_NotIsCurrentUser; a No throws SilentAbort. Nothing is asked
    // about the logged-in user's own data.
    void AskForOtherLedger(const QString& owner);

    // --- money types ---------------------------------------------------------
    // A user's money types are unique by name within the user. Names compare
    // without regard to ASCII letter case ("Cash" and "cash" are one name), as the
    // stores of earlier versions compared them; other letters compare exactly.
    //
    // The user's default money type (OPTIONS.cDefaultMoneyType) follows: the first
    // money type added becomes it, and deleting it leaves the user without one. When
    // the owner is the logged-in user, his loaded options follow as well.

    // The owner's money types ordered by name as people read them (ReadingOrder,
    // in the logged-in user's language).
    QList<TMoneyTypeInfo> GetMoneyTypes(const QString& userName);
    // Whether the owner has any money type at all.
    bool HasMoneyTypes(const QString& userName);
    // True when another money type of the owner carries this name. The money type
    // info.cCode itself does not count, so a money type keeps its own name.
    bool MoneyTypeNameExists(const TMoneyTypeInfo& info);
    // Stores a new money type under a new code, which comes back in info.cCode. A
    // taken name warns UserManagerClass_SameRecordHasExist and throws SilentAbort.
    bool AddMoneyType(TMoneyTypeInfo& info);
    // Renames the money type info.cCode and stores its remark. A new name (compared
    // with oldName exactly) that another money type of the owner carries aborts as
    // AddMoneyType does.
    bool ModifyMoneyType(const QString& oldName, const TMoneyTypeInfo& info);
    // Removes the money type; categories stop proposing it and it stops being the
    // owner's default. Records that use it are left alone (see below). All of it in
    // one transaction: a failure changes nothing.
    bool DeleteMoneyType(const TMoneyTypeInfo& info);
    // The owner's records that use the money type.
    int GetRecordCount(const TMoneyTypeInfo& info);
    // Removes a money type with the record rule of the money type dialog. With
    // `protectRecords` a money type that records of the owner use is refused with
    // MoneyTypeManage_DoDelete_IsExists. Without it those records are deleted with
    // it, but only after MoneyTypeManage_DoDelete_RecordsGoToo, which names how many
    // they are, was answered Yes: records never go without a word. Refused or
    // declined, false comes back with nothing changed. The records and the money
    // type go in one transaction, so a failure changes nothing either.
    bool DeleteMoneyTypeWithRecords(const TMoneyTypeInfo& info, bool protectRecords);

    // --- fund warnings ---------------------------------------------------------
    // A limit row with all six identifying values of `info` exists.
    bool FundWarningExists(const TWarningMoneyInfo& info);
    // Stores a new limit set by the logged-in user. An identical limit warns
    // UserManagerClass_SameRecordHasExist and throws SilentAbort.
    bool AddFundWarning(const TWarningMoneyInfo& info);
    // Changes the limit identified by `oldInfo`. When an identifying value changes
    // and the new limit already exists: the same warning and abort. A change of the
    // remark alone is saved without that check.
    bool ModifyFundWarning(const TWarningMoneyInfo& oldInfo, const TWarningMoneyInfo& newInfo);
    bool DeleteFundWarning(const TWarningMoneyInfo& info);

private:
    QVariantList fundWarningKey(const TWarningMoneyInfo& info) const;
    QString loggedInName() const;

    bool isLoggedIn(const QString& userName) const;
    void removeMoneyTypeRows(const TMoneyTypeInfo& info);
    void forgetDeletedDefault(const TMoneyTypeInfo& info);
    bool confirmRecordsGo(int records);
    [[noreturn]] void warnAndAbort(const QString& messageName);
    void renameEverywhere(const QString& oldUserName, const QString& newUserName);
    void followRenameOfLoggedInUser(const QString& oldUserName, const QString& newUserName);
    static QString grantTable(GrantKind kind);

    TSystemController& m_controller;

public:
    // --- fixed amounts -----------------------------------------------------------
    // A fixed amount with all five identifying values of `info` exists.
    bool FixedMoneyExists(const TFixedMoneyInfo& info);
    // Stores a new fixed amount set by the logged-in user. An identical one warns
    // UserManagerClass_SameRecordHasExist and throws SilentAbort.
    bool AddFixedMoney(const TFixedMoneyInfo& info);
    // Changes the fixed amount identified by `oldInfo`. When an identifying value
    // changes and the new amount already exists: the same warning and abort. A
    // change of the remark alone is saved without that check.
    bool ModifyFixedMoney(const TFixedMoneyInfo& oldInfo, const TFixedMoneyInfo& newInfo);
    bool DeleteFixedMoney(const TFixedMoneyInfo& info);

private:
    static QVariantList fixedMoneyKey(const TFixedMoneyInfo& info);
};
