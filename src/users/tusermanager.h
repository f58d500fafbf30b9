#pragma once

#include <QString>

class TSystemController;
class TUser;

// The user and grant operations behind the user administration windows.
//
// A refused command shows its message and ends with SilentAbort (core/silentabort.h);
// a failing statement elsewhere throws QueryError. Deleting or renaming a user
// touches only his USERS row: his options, records, categories, money types,
// limits, notes and grants keep the name they were stored under.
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
    // UserManagerClass_Add_AddError and gives false.
    bool Add(const TUser& user);
    // Changes the user stored under oldUserName; password and flags stay. A new name
    // that differs from the old one in more than letter case is checked first. When
    // the logged-in user is renamed, he stays logged in under the new name. A failed
    // update warns UserManagerClass_Modify_ModifyError and throws SilentAbort.
    bool Modify(const QString& oldUserName, const TUser& user);
    // Removes the USERS row only. Refusing the administrator is the window's task.
    bool Delete(const QString& userName);

    bool AddGrant(GrantKind kind, const QString& userName, const QString& otherUserName);
    bool DeleteGrant(GrantKind kind, const QString& userName, const QString& otherUserName);

private:
    [[noreturn]] void warnAndAbort(const QString& messageName);
    void followRenameOfLoggedInUser(const QString& oldUserName, const QString& newUserName);
    static QString grantTable(GrantKind kind);

    TSystemController& m_controller;
};
