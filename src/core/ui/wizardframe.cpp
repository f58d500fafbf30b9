/*
 * Lays a wizard out on its form. The pages go into a tab widget whose tab bar is hidden, so only
 * the active page shows. A right-aligned row of Back, Next and Close sits below the pages. The
 * returned struct holds the four controls for the wizard to connect.
 */
#include "core/ui/wizardframe.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/makecontrol.h"

WizardFrame WizardFrame::Build(QWidget* form, const QList<QWidget*>& pages)
{
    WizardFrame frame;
    frame.pcMain = makeControl<QTabWidget>(form, "pcMain");
    for (QWidget* page : pages) {
        frame.pcMain->addTab(page, QString());
    }
    frame.pcMain->tabBar()->hide();

    frame.btnPrev = makeControl<QPushButton>(form, "btnPrev");
    frame.btnNext = makeControl<QPushButton>(form, "btnNext");
    frame.btnNext->setDefault(true);
    frame.btnClose = makeControl<QPushButton>(form, "btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(frame.btnPrev);
    buttons->addWidget(frame.btnNext);
    buttons->addWidget(frame.btnClose);

    // The vertical layout is installed on the form itself, and stretch factor 1 gives all spare
    // height to the pages rather than to the button row.
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(frame.pcMain, 1);
    layout->addLayout(buttons);
    return frame;
}
