#pragma once

#include <QString>

#include "core/ui/tfrmbaseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets a user's password: in reset mode without the old one (user administration),
// in change mode only after the old one was given right (the user himself). The
// typed passwords are trimmed; only their digests are stored.
class TfrmSetPassword : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSetPassword(TSystemController& controller, const QString& userName, bool reset,
                    QWidget* parent = nullptr);

    static void ShowSetPassword(TSystemController& controller, const QString& userName, bool reset,
                                QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void BuildControls();
    void btnSaveClick();

    QString m_userName;
    bool m_reset;

    QGroupBox* gbSetPwd = nullptr;
    QLabel* lbOldPassword = nullptr;
    QLineEdit* edtOldPassword = nullptr;
    QLabel* lbNewPassword = nullptr;
    QLineEdit* edtNewPassword = nullptr;
    QLabel* lbConfirmNewPassword = nullptr;
    QLineEdit* edtConfirmNewPassword = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
