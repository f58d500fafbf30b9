/*
 * Edits one grant list of one user on top of TfrmBaseAddForm, filling its Do* hooks for a kind and
 * user name fixed at construction. DoRefresh lists the granted users in vtMain with display and
 * login name, DoSetFocusControl refills the chooser with candidates, DoAdd grants the chosen user
 * and DoDelete revokes every selected row. Each successful add or delete sets m_changed, which
 * showEvent clears on a non-spontaneous show and DoAfterClose reads to decide whether the main
 * window reloads. Modify and show-info do nothing and the modify button is hidden.
 */
#include "users/ui/tfrmusermanageex.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"

namespace {

const QString section = QStringLiteral("UserManageExForm");
// Two columns, matching the two values, display name and login name, that DoRefresh puts in each
// row.
constexpr int columnCount = 2;
// Width used when the language data gives none or a width of zero or less.
constexpr int defaultColumnWidth = 160;

}  // namespace

TfrmUserManageEx::TfrmUserManageEx(TSystemController& controller, TUserManager::GrantKind kind,
                                   const QString& userName, QWidget* parent)
    : TfrmBaseAddForm(controller, parent), m_kind(kind), m_userName(userName)
{
    setObjectName(QStringLiteral("frmUserManageEx"));
    BuildControls();
    btnModify->hide();
}

void TfrmUserManageEx::ShowUserManageEx(TSystemController& controller, TUserManager::GrantKind kind,
                                        const QString& userName, QWidget* parent)
{
    auto form = Create<TfrmUserManageEx>(controller, kind, userName, parent);
    form->exec();
}

void TfrmUserManageEx::BuildControls()
{
    cbChooseUser = new QComboBox(gbDetail);
    cbChooseUser->setObjectName(QStringLiteral("cbChooseUser"));
    lbChooseUser = new QLabel(gbDetail);
    lbChooseUser->setObjectName(QStringLiteral("lbChooseUser"));
    lbChooseUser->setBuddy(cbChooseUser);
    auto* layout = new QHBoxLayout(gbDetail);
    layout->addWidget(lbChooseUser);
    layout->addWidget(cbChooseUser, 1);
}

void TfrmUserManageEx::DoLoadLanguage()
{
    TfrmBaseAddForm::DoLoadLanguage();
    const TSystemController& controller = Controller();
    setWindowTitle(controller.Text(section, m_kind == TUserManager::GrantKind::CanSeeOtherInfo
                                                ? QStringLiteral("Caption_1")
                                                : QStringLiteral("Caption_0")));
    gbInfo->setTitle(controller.Text(section, QStringLiteral("gbInfoCaption")));
    lbChooseUser->setText(controller.Text(section, QStringLiteral("lbChooseUserCaption")));
    // Without a language root, or with fewer than two language columns, each missing one gets an
    // empty title and width 160; with one language column the second is untitled and 160 wide.
    QList<LanguageColumn> columns = controller.LanguageRoot()
                                        ? controller.LanguageRoot()->columns(section)
                                        : QList<LanguageColumn>();
    QList<TTreeList::Column> listColumns;
    for (int i = 0; i < columnCount; ++i) {
        const LanguageColumn column = i < columns.size() ? columns.at(i) : LanguageColumn{};
        listColumns.append({column.title, column.width > 0 ? column.width : defaultColumnWidth,
                            true, TTreeList::SortKind::Text, column.position});
    }
    vtMain->SetColumns(listColumns);
}

void TfrmUserManageEx::showEvent(QShowEvent* event)
{
    TfrmBaseAddForm::showEvent(event);
    // Only a show the program caused, such as the one exec makes, resets m_changed and freezes the
    // size; a show from the window system leaves both alone.
    if (!event->spontaneous()) {
        m_changed = false;
        setFixedSize(size());
    }
}

void TfrmUserManageEx::DoRefresh()
{
    vtMain->Clear();
    for (const TUserInfo& user : TUserManager(Controller()).GetGrantedUsers(m_kind, m_userName)) {
        vtMain->AddRow({user.cName, user.cUserName}, QVariant::fromValue(user));
    }
    if (!vtMain->IsEmpty()) {
        vtMain->FocusRow(vtMain->Row(0));
    }
    TfrmBaseAddForm::DoRefresh();
}

bool TfrmUserManageEx::DatasetHasRows() const
{
    return !vtMain->IsEmpty();
}

// The chooser offers every other user who is not on the list yet.
void TfrmUserManageEx::DoSetFocusControl()
{
    {
        // The blocker keeps clear, addItem and setCurrentIndex from emitting the box's change
        // signals; it ends with the block, before setFocus.
        const QSignalBlocker quiet(cbChooseUser);
        cbChooseUser->clear();
        for (const TUserInfo& user :
             TUserManager(Controller()).GetGrantCandidates(m_kind, m_userName)) {
            // The display name is shown while the login name is kept as item data, which DoAdd
            // reads back.
            cbChooseUser->addItem(user.cName, user.cUserName);
        }
        // Index -1 leaves no user chosen, so DoAdd's check demands an explicit pick.
        cbChooseUser->setCurrentIndex(-1);
    }
    cbChooseUser->setFocus();
}

void TfrmUserManageEx::DoAdd()
{
    if (cbChooseUser->currentIndex() < 0) {
        Controller().ShowWarn(
            Controller().SystemMessage(QStringLiteral("UserManageEx_UserIsNull")));
        cbChooseUser->setFocus();
        throw SilentAbort();
    }
    if (TUserManager(Controller())
            .AddGrant(m_kind, m_userName, cbChooseUser->currentData().toString())) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmUserManageEx::DoDelete()
{
    TUserManager users(Controller());
    bool deleted = false;
    for (const QVariant& record : vtMain->SelectedRecords()) {
        // With |= every selected record is tried even after one fails, and one success is enough
        // to refresh; three selected with the second failing still gives deleted true.
        deleted |= users.DeleteGrant(m_kind, m_userName, record.value<TUserInfo>().cUserName);
    }
    if (deleted) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmUserManageEx::DoAfterClose()
{
    // Nothing is reloaded when no grant was added or deleted since the form was shown.
    if (m_changed) {
        Controller().NotifyMainReload();
    }
}
