/*
 * Builds the list-above-detail layout inside plClient. It runs the list's focus changes through
 * RunCommand to DoShowInfo, so an error while showing an item is reported instead of escaping the
 * signal. DoSetState switches which of the two groups is locked according to the edit state. Each
 * non-spontaneous show restyles the list.
 */
#include "core/ui/tfrmbaseaddform.h"

#include <QGroupBox>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"

TfrmBaseAddForm::TfrmBaseAddForm(TSystemController& controller, QWidget* parent)
    : TfrmBaseButtonForm(controller, parent)
{
    // The controls must exist first: the connection needs vtMain.
    BuildControls();
    connect(vtMain, &TTreeList::focusChanged, this,
            [this] { RunCommand([this] { DoShowInfo(); }); });
}

TfrmBaseAddForm::~TfrmBaseAddForm()
{
    // The heir is gone by now: the list must not reach its DoShowInfo while the
    // children are taken down.
    disconnect(vtMain, nullptr, this, nullptr);
}

void TfrmBaseAddForm::BuildControls()
{
    gbInfo = new QGroupBox(plClient);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    vtMain = new TTreeList(gbInfo);
    vtMain->setObjectName(QStringLiteral("vtMain"));
    auto* info = new QVBoxLayout(gbInfo);
    info->addWidget(vtMain);

    gbDetail = new QGroupBox(plClient);
    gbDetail->setObjectName(QStringLiteral("gbDetail"));

    auto* layout = new QVBoxLayout(plClient);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the list all spare height; the detail group keeps its size hint.
    layout->addWidget(gbInfo, 1);
    layout->addWidget(gbDetail);
}

void TfrmBaseAddForm::DoSetState(quint8 state)
{
    TfrmBaseButtonForm::DoSetState(state);
    const bool editing = IsEditing(state);
    WindowHelpers::SetEditState(vtMain, editing, false, !editing);
    WindowHelpers::SetEditState(gbDetail, !editing, state == StateAdding, editing);
}

void TfrmBaseAddForm::showEvent(QShowEvent* event)
{
    TfrmBaseButtonForm::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows made by the program restyle the list.
    if (!event->spontaneous()) {
        WindowHelpers::SetTreeStyle(vtMain, true, false, false, true);
    }
}
