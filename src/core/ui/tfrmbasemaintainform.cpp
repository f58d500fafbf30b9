/*
 * Builds the maintenance window's two panes and ties the tree's focus, the user tabs and the edit
 * state together. The constructor places the tree and tab bar in plLeft and gbInfo on the right of
 * a splitter inside plClient, and every focus change in the tree runs DoShowInfo through
 * RunCommand. LoadUserTabs fills the tabs and only then listens to them; a tab change stores that
 * user in m_userName and calls ShownUserChanged, which refreshes by default. DoSetState locks one
 * pane and opens the other, and the tab bar is usable only while browsing.
 */
#include "core/ui/tfrmbasemaintainform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "users/tuser.h"

TfrmBaseMaintainForm::TfrmBaseMaintainForm(TSystemController& controller, QWidget* parent)
    : TfrmBaseButtonForm(controller, parent)
{
    BuildControls();
    // The detail pane follows the tree: whichever item takes the focus is shown at once.
    connect(vtLeft, &TTreeList::focusChanged, this,
            [this] { RunCommand([this] { DoShowInfo(); }); });
}

TfrmBaseMaintainForm::~TfrmBaseMaintainForm()
{
    // The heir is gone by now: the tree must not reach its DoShowInfo while the
    // children are taken down.
    disconnect(vtLeft, nullptr, this, nullptr);
}

void TfrmBaseMaintainForm::LoadUserTabs()
{
    TSystemController& controller = Controller();
    if (controller.CurrentUser) {
        m_userName = controller.CurrentUser->cUserName;
        QStringList displayNames;
        RunCommand([&] {
            WindowHelpers::LoadVisibleUsers(controller, m_userName, controller.CurrentUser->cName,
                                            m_userNames, displayNames, tcMain);
        });
    }
    // Connected only after the tabs are filled, so adding the first tab (which makes it current
    // and signals) does not reload the items while the window is still being set up.
    connect(tcMain, &QTabBar::currentChanged, this, &TfrmBaseMaintainForm::TabChanged);
}

void TfrmBaseMaintainForm::TabChanged(int index)
{
    // An index of -1 comes when no tab is current; an index past m_userNames cannot be mapped to a
    // user, so both are ignored.
    if (index < 0 || index >= m_userNames.size()) {
        return;
    }
    m_userName = m_userNames[index];
    ShownUserChanged();
}

void TfrmBaseMaintainForm::ShownUserChanged()
{
    RunCommand([this] { DoRefresh(); });
}

void TfrmBaseMaintainForm::BuildControls()
{
    plLeft = new QWidget;
    plLeft->setObjectName(QStringLiteral("plLeft"));
    vtLeft = new TTreeList(plLeft);
    vtLeft->setObjectName(QStringLiteral("vtLeft"));
    tcMain = new QTabBar(plLeft);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    tcMain->setShape(QTabBar::RoundedSouth);
    auto* left = new QVBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(vtLeft, 1);
    left->addWidget(tcMain);

    gbInfo = new QGroupBox;
    gbInfo->setObjectName(QStringLiteral("gbInfo"));

    // spMain lives in plClient, the client area of the button form; with stretch factor 1 on
    // gbInfo, a wider window widens the detail pane and the tree keeps its width.
    spMain = new QSplitter(Qt::Horizontal, plClient);
    spMain->setObjectName(QStringLiteral("spMain"));
    spMain->setChildrenCollapsible(false);
    spMain->addWidget(plLeft);
    spMain->addWidget(gbInfo);
    spMain->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(plClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spMain);
}

void TfrmBaseMaintainForm::DoSetState(quint8 state)
{
    TfrmBaseButtonForm::DoSetState(state);
    // Editing is the adding or modifying state; anything else counts as browsing.
    const bool editing = IsEditing(state);
    WindowHelpers::SetEditState(vtLeft, editing, false, !editing);
    WindowHelpers::SetEditState(gbInfo, !editing, state == StateAdding, editing);
    // The user tabs stay where they are while an item is being edited, so that a
    // tab change never throws typed values away.
    tcMain->setEnabled(!editing);
}

void TfrmBaseMaintainForm::DoRefresh()
{
    TfrmBaseButtonForm::DoRefresh();
    WindowHelpers::SetEditState(vtLeft, false, false, true);
}

void TfrmBaseMaintainForm::showEvent(QShowEvent* event)
{
    TfrmBaseButtonForm::showEvent(event);
    // Only a show made by the program restyles the tree, not one the window system sends (such as
    // restoring from minimized), so settings an heir made after the first show are not undone.
    if (!event->spontaneous()) {
        WindowHelpers::SetTreeStyle(vtLeft, false, false, false, true);
    }
}
