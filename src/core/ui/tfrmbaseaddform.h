#pragma once

#include "core/ui/tfrmbasebuttonform.h"

class QGroupBox;
class TTreeList;

// A maintenance window with the items in the list vtMain (inside gbInfo) on top and
// the detail group gbDetail below it, where the heir puts its edit controls with a
// layout of its own.
//
// While adding or modifying the list is locked (read-only and grey) and gbDetail is
// editable, cleared when adding; while browsing it is the other way round. A focus
// change in the list shows the item (DoShowInfo); a click on a column head sorts the
// list. Showing gives the list the list look with hot tracking.
class TfrmBaseAddForm : public TfrmBaseButtonForm {
    Q_OBJECT
protected:
    explicit TfrmBaseAddForm(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmBaseAddForm() override;

    void DoSetState(quint8 state) override;
    void showEvent(QShowEvent* event) override;

    QGroupBox* gbInfo = nullptr;
    TTreeList* vtMain = nullptr;
    QGroupBox* gbDetail = nullptr;

private:
    void BuildControls();
};
