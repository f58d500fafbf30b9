#pragma once

#include "core/ui/tfrmbaseform.h"

class QGroupBox;
class QPushButton;
class UserDetailPanel;

// The logged-in user's own details and picture. A new login name keeps him logged
// in and takes his data along (TUserManager::Modify).
class TfrmModifyPersonalInfo : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmModifyPersonalInfo(TSystemController& controller, QWidget* parent = nullptr);

    // True when the details were stored.
    static bool ShowModifyPersonalInfo(TSystemController& controller, QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;

private:
    void BuildControls();
    void btnSaveClick();

    QGroupBox* gbInfo = nullptr;
    UserDetailPanel* plDetail = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
