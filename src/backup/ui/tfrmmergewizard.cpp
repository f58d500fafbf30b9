/*
 * Builds and drives the two-page merge wizard that restore and import share. BuildWizard puts the
 * heir's group of kinds above a file chooser on the choice page, adds the progress page, and wires
 * Next to the heir's `begin` callback. The heir calls KindChosen to turn on Browse with a file
 * filter and checks MayBegin before it starts. It then hands its merge to RunMerge, which switches
 * to the progress page and keeps m_running true for as long as the call lasts. reject and
 * closeEvent read m_running, so neither Escape nor the window's close box ends a merge that is
 * still running.
 */
#include "backup/ui/tfrmmergewizard.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "backup/mergeprogress.h"
#include "backup/ui/mergeprogresspage.h"
#include "core/systemcontroller.h"
#include "core/ui/filechoicebox.h"
#include "core/ui/makecontrol.h"
#include "core/ui/wizardframe.h"

TfrmMergeWizard::TfrmMergeWizard(TSystemController& controller, const QString& section,
                                 QWidget* parent)
    : TfrmBaseForm(controller, parent), m_section(section)
{
}

void TfrmMergeWizard::BuildWizard(QGroupBox* kinds, const std::function<void()>& begin)
{
    // The choice page is made without a parent, and the kinds group is reparented to it so that
    // both are laid out together on page 0.
    auto* choice = makeControl<QWidget>(nullptr, "TabSheet1");
    kinds->setParent(choice);
    gbSelectFile = new FileChoiceBox(Controller(), "edtDataFile", choice);
    edtDataFile = gbSelectFile->Edit();
    btnSelectFile = gbSelectFile->BrowseButton();
    // Browse stays off until the heir calls KindChosen, which sets the dialog's file filter first.
    btnSelectFile->setEnabled(false);
    auto* layout = new QVBoxLayout(choice);
    layout->addWidget(kinds);
    layout->addWidget(gbSelectFile);
    layout->addStretch();

    // The progress page reads its texts from the heir's section too.
    m_progressPage = new MergeProgressPage(Controller(), m_section);
    const WizardFrame frame = WizardFrame::Build(this, {choice, m_progressPage});
    pcMain = frame.pcMain;
    btnPrev = frame.btnPrev;
    // Prev is hidden here, and ShowPage only changes whether it is enabled, never whether it
    // shows.
    btnPrev->hide();
    btnNext = frame.btnNext;
    btnClose = frame.btnClose;

    connect(gbSelectFile, &FileChoiceBox::chosen, this, [this](const QString& path) {
        // The chosen path is kept in m_source, and Source() hands it to the heir's begin step.
        m_source = path;
        // With the file chosen, Enter goes on instead of opening the dialog again.
        btnNext->setFocus();
    });
    connect(btnPrev, &QPushButton::clicked, this, [this] { ShowPage(ChoicePage); });
    // Next only calls `begin`; the guard against a second start is the heir's own call to
    // MayBegin.
    connect(btnNext, &QPushButton::clicked, this, begin);
    connect(btnClose, &QPushButton::clicked, this, &TfrmMergeWizard::close);
}

void TfrmMergeWizard::LoadWizardTexts(const QString& nextCaption)
{
    TSystemController& controller = Controller();
    setWindowTitle(controller.Text(m_section, QStringLiteral("Caption")));
    gbSelectFile->setTitle(controller.Text(m_section, QStringLiteral("gbSelectFileCaption")));
    btnPrev->setText(controller.Text(m_section, QStringLiteral("btnPrevCaption")));
    btnNext->setText(nextCaption);
    btnSelectFile->setText(
        controller.Text(QStringLiteral("UserManageForm"), QStringLiteral("btnBrowseCaption")));
    btnClose->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
    m_progressPage->LoadLanguage();
}

void TfrmMergeWizard::ShowPage(int page)
{
    pcMain->setCurrentIndex(page);
    // Each page change clears the progress bars, so going back to page 0 and on again starts from
    // empty bars.
    m_progressPage->ResetBars();
    btnPrev->setEnabled(page != ChoicePage);
    // The merge has begun once page 1 shows: Next stays off, one merge per showing.
    btnNext->setEnabled(page == ChoicePage);
}

void TfrmMergeWizard::KindChosen(const QString& dialogFilter)
{
    gbSelectFile->SetFilter(dialogFilter);
    btnSelectFile->setEnabled(true);
}

bool TfrmMergeWizard::MayBegin() const
{
    return pcMain->currentIndex() == ChoicePage && !m_running;
}

void TfrmMergeWizard::RunMerge(const std::function<bool(const MergeProgress&)>& merge)
{
    // ShowPage(ProgressPage) also turns Next off and Prev on before the merge starts.
    ShowPage(ProgressPage);
    m_progressPage->ShowProgressControls(true);
    btnClose->setEnabled(false);
    // m_running is set only around the synchronous call to `merge`, and Close is disabled first,
    // so no path closes the window during it.
    m_running = true;
    const bool done = merge(m_progressPage->Progress());
    m_running = false;
    m_progressPage->ShowProgressControls(false);
    btnClose->setEnabled(true);
    // When the merge is not done, the wizard stays open on the progress page with Close and Prev
    // enabled, so the user can read the outcome or go back.
    if (done) {
        close();
    }
}

void TfrmMergeWizard::reject()
{
    // Escape closes the wizard, but never in the middle of a merge.
    if (!m_running) {
        TfrmBaseForm::reject();
    }
}

void TfrmMergeWizard::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        // Ignoring the event keeps the window open; once the merge ends, RunMerge closes it if the
        // merge was done.
        event->ignore();
        return;
    }
    TfrmBaseForm::closeEvent(event);
}
