#pragma once

#include <QString>
#include <optional>

#include "core/ui/tfrmbasemaintainform.h"
#include "users/tuserinfo.h"

class QMenu;
class UserDetailPanel;

// User administration: every user in a list on the left (the administrator in
// red), the focused one's details on the right; users are added, changed and
// deleted here with TUserManager's rules. The list's pop-up menu opens, for the
// focused user, the password reset, his fund warnings and fixed money (all of
// them) and his two grant lists. Closing always has the main window reload.
class TfrmUserManage : public TfrmBaseMaintainForm {
    Q_OBJECT
public:
    explicit TfrmUserManage(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowUserManage(TSystemController& controller, QWidget* parent = nullptr);

    // The focused user's login name; empty when none is focused.
    QString FocusedUserName() const;
    QMenu* PopupMenu() const { return mmMain; }

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override;
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override;
    void DoSetState(quint8 state) override;
    void DoAfterClose() override;
    bool DatasetHasRows() const override;

private:
    void BuildControls();
    void BuildPopupMenu();
    void RunPopupCommand(const QString& onClick);
    void ApplyDeleteRule();
    void DoCheckInput();
    std::optional<TUserInfo> FocusedUser() const;

    UserDetailPanel* plDetail = nullptr;
    QMenu* mmMain = nullptr;
};
