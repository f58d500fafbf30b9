#include "ui/main/tfrmmain.h"

#include <QStatusBar>

#include "core/appinfo.h"
#include "core/systemcontroller.h"
#include "notes/notereminder.h"
#include "users/tuser.h"

namespace {
const int panelWidths[TfrmMain::StatusPanelCount] = {177, 70, 150, 130, 50};
}

TfrmMain::TfrmMain(TSystemController& controller, QWidget* parent)
    : QMainWindow(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppInfo::applicationTitle());
    resize(900, 600);
    BuildStatusBar();
    if (m_controller.CurrentUser) {
        SetStatusPanelText(1, m_controller.CurrentUser->cName);
    }
}

void TfrmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        panel->setMinimumWidth(panelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel, i == StatusPanelCount - 1 ? 1 : 0);
        m_panels.append(panel);
    }
}

QString TfrmMain::StatusPanelText(int panel) const
{
    return m_panels.value(panel) ? m_panels.at(panel)->text() : QString();
}

void TfrmMain::SetStatusPanelText(int panel, const QString& text)
{
    if (QLabel* label = m_panels.value(panel)) {
        label->setText(text);
    }
}

void TfrmMain::ShowAndRaise()
{
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_remindedSinceLogin) {
        // Today's alarms, once after each login.
        m_remindedSinceLogin = true;
        NoteReminder(m_controller).Show();
    }
}
