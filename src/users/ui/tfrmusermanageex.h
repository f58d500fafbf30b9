#pragma once

#include <QString>

#include "core/ui/tfrmbaseaddform.h"
#include "users/tusermanager.h"

class QComboBox;
class QLabel;

// One grant list of one user: for kind CanSeeOtherInfo the users whose records he
// may see, for CanBeSeenByOther those who may see his. Users are added from the
// chooser, which offers every other user not on the list yet, and several are
// deleted at once after one question. The main window reloads afterwards only
// when the list was changed.
class TfrmUserManageEx : public TfrmBaseAddForm {
    Q_OBJECT
public:
    TfrmUserManageEx(TSystemController& controller, TUserManager::GrantKind kind,
                     const QString& userName, QWidget* parent = nullptr);

    static void ShowUserManageEx(TSystemController& controller, TUserManager::GrantKind kind,
                                 const QString& userName, QWidget* parent = nullptr);

    bool Changed() const { return m_changed; }

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override {}
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override {}
    void DoAfterClose() override;
    bool DatasetHasRows() const override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    TUserManager::GrantKind m_kind;
    QString m_userName;
    bool m_changed = false;

    QLabel* lbChooseUser = nullptr;
    QComboBox* cbChooseUser = nullptr;
};
