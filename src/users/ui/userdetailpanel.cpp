/*
 * Shared panel of six labelled edits for a user's details plus a picture preview. The constructor
 * builds the grid from two parallel tables of member pointers and object names; LoadLanguage sets
 * the captions from section UserManageForm. ShowUser fills the edits and the picture from a
 * TUserInfo, Entered reads them back trimmed, and btnBrowse lets the user pick a picture file
 * through the controller's prompter, writing its path into edtPhotoFile and previewing it. The
 * edits are public so the owning forms can read them and set focus on them when input is refused.
 */
#include "users/ui/userdetailpanel.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "core/prompter.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"

namespace {

const QString section = QStringLiteral("UserManageForm");
// Side of the square picture box in pixels.
constexpr int pictureSide = 90;
// File-dialog filter with three entries separated by ";;", one per picture type.
const QString pictureFilter = QStringLiteral("JPG文件 (*.jpg);;BMP文件 (*.bmp);;ICO文件 (*.ico)");

}  // namespace

UserDetailPanel::UserDetailPanel(TSystemController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("plUserDetail"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // rows and names must list the six fields in the same order; row i puts its label in column 0
    // and its edit in column 1.
    const QList<QPair<QLabel**, QLineEdit**>> rows = {
        {&lbName, &edtName}, {&lbUserName, &edtUserName},   {&lbEmail, &edtEmail},
        {&lbMSN, &edtMSN},   {&lbPhotoFile, &edtPhotoFile}, {&lbRemark, &edtRemark},
    };
    const char* const names[][2] = {{"lbName", "edtName"},           {"lbUserName", "edtUserName"},
                                    {"lbEmail", "edtEmail"},         {"lbMSN", "edtMSN"},
                                    {"lbPhotoFile", "edtPhotoFile"}, {"lbRemark", "edtRemark"}};
    // Each edit is made before its label so setBuddy receives an existing widget.
    for (int i = 0; i < rows.size(); ++i) {
        *rows[i].second = named(new QLineEdit(this), names[i][1]);
        *rows[i].first = named(new QLabel(this), names[i][0]);
        (*rows[i].first)->setBuddy(*rows[i].second);
        (*rows[i].first)->setTextFormat(Qt::PlainText);
        grid->addWidget(*rows[i].first, i, 0);
        grid->addWidget(*rows[i].second, i, 1);
    }
    imgPhotoFile = named(new QLabel(this), "imgPhotoFile");
    imgPhotoFile->setFixedSize(pictureSide, pictureSide);
    imgPhotoFile->setFrameShape(QFrame::StyledPanel);
    imgPhotoFile->setAlignment(Qt::AlignCenter);
    btnBrowse = named(new QPushButton(this), "btnBrowse");
    // The picture spans rows 0 to 3 of column 2, with the browse button below it in row 4 beside
    // the picture-file edit; column 1 takes the spare width.
    grid->addWidget(imgPhotoFile, 0, 2, 4, 1, Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(btnBrowse, 4, 2);
    grid->setColumnStretch(1, 1);
    connect(btnBrowse, &QPushButton::clicked, this, &UserDetailPanel::btnBrowseClick);
}

void UserDetailPanel::LoadLanguage()
{
    const auto text = [this](const char* name) {
        return m_controller.Text(section, QString::fromLatin1(name));
    };
    lbName->setText(text("edtNameCaption"));
    lbUserName->setText(text("edtUserNameCaption"));
    lbEmail->setText(text("edtEmailCaption"));
    lbMSN->setText(text("edtMSNCaption"));
    lbPhotoFile->setText(text("edtPhotoFileCaption"));
    lbRemark->setText(text("edtRemarkCaption"));
    btnBrowse->setText(text("btnBrowseCaption"));
}

void UserDetailPanel::ShowUser(const TUserInfo& user)
{
    edtName->setText(user.cName);
    edtUserName->setText(user.cUserName);
    edtEmail->setText(user.Email);
    edtMSN->setText(user.MSN);
    edtPhotoFile->setText(user.PhotoFile);
    edtRemark->setText(user.cRemark);
    // The preview follows the same path and is cleared when the file cannot be shown.
    ShowPicture(user.PhotoFile);
}

TUserInfo UserDetailPanel::Entered() const
{
    TUserInfo user;
    user.cName = edtName->text().trimmed();
    user.cUserName = edtUserName->text().trimmed();
    user.Email = edtEmail->text().trimmed();
    user.MSN = edtMSN->text().trimmed();
    user.PhotoFile = edtPhotoFile->text().trimmed();
    user.cRemark = edtRemark->text().trimmed();
    return user;
}

void UserDetailPanel::ShowPicture(const QString& path)
{
    const QString file = path.trimmed();
    QPixmap picture;
    // Only an existing regular file is loaded; an empty path, a folder or a missing file leaves
    // the pixmap null.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        picture.load(file);
    }
    // The pixmap is also null when the file does not read as a picture; clearing keeps a previous
    // user's picture from lingering.
    if (picture.isNull()) {
        imgPhotoFile->clear();
        return;
    }
    imgPhotoFile->setPixmap(
        picture.scaled(imgPhotoFile->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool UserDetailPanel::HasPicture() const
{
    // True only after ShowPicture last succeeded in loading a file.
    return !imgPhotoFile->pixmap().isNull();
}

void UserDetailPanel::btnBrowseClick()
{
    Prompter* prompter = m_controller.GetPrompter();
    // Without a prompter the button does nothing.
    if (!prompter) {
        return;
    }
    // The button's caption is passed with its '&' mnemonic markers removed, so "&Browse" becomes
    // "Browse"; the search starts in the home folder.
    const QString chosen = prompter->getOpenFileName(btnBrowse->text().remove(QLatin1Char('&')),
                                                     QDir::homePath(), pictureFilter);
    if (chosen.isEmpty()) {
        return;
    }
    // The edit gets the absolute path with native separators, while the preview loads the path as
    // the prompter returned it.
    edtPhotoFile->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
    ShowPicture(chosen);
}
