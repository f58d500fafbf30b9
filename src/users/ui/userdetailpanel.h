#pragma once

#include <QWidget>

#include "users/tuserinfo.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TSystemController;

// The user details shared by the user administration and the personal information
// windows: six edits in a column (display name, login name, e-mail, messenger,
// picture file, remark), the picture box imgPhotoFile at the right and btnBrowse
// under it.
class UserDetailPanel : public QWidget {
    Q_OBJECT
public:
    UserDetailPanel(TSystemController& controller, QWidget* parent);

    // The captions of the section UserManageForm.
    void LoadLanguage();
    void ShowUser(const TUserInfo& user);
    // The six values, trimmed.
    TUserInfo Entered() const;
    // Shows the picture file when it exists and reads as a picture; otherwise the
    // box stays empty, without a word.
    void ShowPicture(const QString& path);
    bool HasPicture() const;

    QLineEdit* edtName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtMSN = nullptr;
    QLineEdit* edtPhotoFile = nullptr;
    QLineEdit* edtRemark = nullptr;
    QPushButton* btnBrowse = nullptr;

private:
    void btnBrowseClick();

    TSystemController& m_controller;
    QLabel* lbName = nullptr;
    QLabel* lbUserName = nullptr;
    QLabel* lbEmail = nullptr;
    QLabel* lbMSN = nullptr;
    QLabel* lbPhotoFile = nullptr;
    QLabel* lbRemark = nullptr;
    QLabel* imgPhotoFile = nullptr;
};
