#pragma once

#include "core/ui/tfrmbasebuttonform.h"

class QGroupBox;
class QSplitter;
class QTabBar;
class TTreeList;

// A maintenance window with the items on the left - the tree list vtLeft above the
// user tabs tcMain (tabs at the bottom; heirs fill them, WindowHelpers::
// LoadVisibleUsers) - and the detail group gbInfo on the right, where the heir puts
// its edit controls with a layout of its own.
//
// While adding or modifying the tree is locked (read-only and grey) and gbInfo is
// editable, cleared when adding; while browsing it is the other way round. A focus
// change in the tree shows the item (DoShowInfo). Showing gives the tree the tree
// look with hot tracking; heirs that want root and tree lines set them after.
class TfrmBaseMaintainForm : public TfrmBaseButtonForm {
    Q_OBJECT
public:
    // The user whose items are shown: the logged-in user or the one of the tab chosen.
    QString UserName() const { return m_userName; }

protected:
    explicit TfrmBaseMaintainForm(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmBaseMaintainForm() override;

    void DoSetState(quint8 state) override;
    // The base refresh, then the tree is usable again.
    void DoRefresh() override;
    void showEvent(QShowEvent* event) override;

    // Fills the user tabs with the logged-in user and everyone he may see; the
    // logged-in user is shown first. A tab chosen later shows its user and runs
    // ShownUserChanged.
    void LoadUserTabs();
    // The shown user changed: by default the items are loaded again.
    virtual void ShownUserChanged();

    QString m_userName;
    QSplitter* spMain = nullptr;
    QWidget* plLeft = nullptr;  // holds vtLeft and tcMain
    TTreeList* vtLeft = nullptr;
    QTabBar* tcMain = nullptr;
    QGroupBox* gbInfo = nullptr;

private:
    void BuildControls();
    void TabChanged(int index);

    QStringList m_userNames;
};
