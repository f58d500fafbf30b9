#include "backup/ui/tfrmrestoredb.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "backup/dialogfilter.h"
#include "backup/mergeprogress.h"
#include "backup/ui/mergeprogresspage.h"
#include "core/systemcontroller.h"
#include "core/ui/filechoicebox.h"
#include "core/ui/makecontrol.h"
#include "core/ui/wizardframe.h"

namespace {

const QString formSection = QStringLiteral("RestoreForm");
constexpr int choicePage = 0;
constexpr int progressPage = 1;

}  // namespace

TfrmRestoreDB::TfrmRestoreDB(TSystemController& controller, const QString& dataDir, QWidget* parent)
    : TfrmBaseForm(controller, parent),
      QuitApplication([] { QCoreApplication::exit(0); }),
      Restart(RestorePlan::Restart::OfThisProgram(dataDir)),
      m_plan(controller, dataDir)
{
    setObjectName(QStringLiteral("frmRestoreDB"));
    BuildControls();
    resize(520, 300);
    ShowPage(choicePage);
    btnPrev->setEnabled(false);
    btnNext->setEnabled(true);
    rbIncrementRestore->click();
}

void TfrmRestoreDB::BuildControls()
{
    m_progressPage = new MergeProgressPage(Controller(), formSection);
    const WizardFrame frame = WizardFrame::Build(this, {BuildChoicePage(), m_progressPage});
    pcMain = frame.pcMain;
    btnPrev = frame.btnPrev;
    btnPrev->hide();
    btnNext = frame.btnNext;
    btnClose = frame.btnClose;

    connect(rbAllDb, &QRadioButton::clicked, this, [this] { ChooseKind(RestorePlan::Kind::Full); });
    connect(rbIncrementRestore, &QRadioButton::clicked, this,
            [this] { ChooseKind(RestorePlan::Kind::Incremental); });
    connect(gbSelectFile, &FileChoiceBox::chosen, this, [this](const QString& path) {
        m_source = path;
        // With the file chosen, Enter goes on instead of opening the dialog again.
        btnNext->setFocus();
    });
    connect(btnPrev, &QPushButton::clicked, this, [this] { ShowPage(choicePage); });
    connect(btnNext, &QPushButton::clicked, this, &TfrmRestoreDB::BeginRestore);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRestoreDB::close);
}

QWidget* TfrmRestoreDB::BuildChoicePage()
{
    auto* page = makeControl<QWidget>(nullptr, "TabSheet1");
    gbSelectRestoreType = makeControl<QGroupBox>(page, "gbSelectRestoreType");
    rbAllDb = makeControl<QRadioButton>(gbSelectRestoreType, "rbAllDb");
    rbIncrementRestore = makeControl<QRadioButton>(gbSelectRestoreType, "rbIncrementRestore");
    auto* kinds = new QVBoxLayout(gbSelectRestoreType);
    kinds->addWidget(rbIncrementRestore);
    kinds->addWidget(rbAllDb);

    gbSelectFile = new FileChoiceBox(Controller(), "edtDataFile", page);
    edtDataFile = gbSelectFile->Edit();
    btnSelectFile = gbSelectFile->BrowseButton();
    btnSelectFile->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbSelectRestoreType);
    layout->addWidget(gbSelectFile);
    layout->addStretch();
    return page;
}

void TfrmRestoreDB::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    auto text = [&controller](const QString& section, const char* name) {
        return controller.Text(section, QString::fromLatin1(name));
    };
    setWindowTitle(text(formSection, "Caption"));
    gbSelectRestoreType->setTitle(text(formSection, "gbSelectRestoreTypeCaption"));
    rbAllDb->setText(text(formSection, "rbAllDbCaption"));
    rbIncrementRestore->setText(text(formSection, "rbIncrementRestoreCaption"));
    gbSelectFile->setTitle(text(formSection, "gbSelectFileCaption"));
    gbSelectFile->SetFilter(DialogFilter::FromLanguageText(text(formSection, "OpenDialogFilter")));
    btnPrev->setText(text(formSection, "btnPrevCaption"));
    btnNext->setText(text(formSection, "BeginRestoreCaption"));
    btnSelectFile->setText(text(QStringLiteral("UserManageForm"), "btnBrowseCaption"));
    btnClose->setText(text(QStringLiteral("BaseManageForm"), "btnCloseCaption"));
    m_progressPage->LoadLanguage();
}

void TfrmRestoreDB::ShowPage(int page)
{
    pcMain->setCurrentIndex(page);
    m_progressPage->ResetBars();
    btnPrev->setEnabled(page != choicePage);
    // The restore has begun once page 1 shows: Next stays off, one restore per showing.
    btnNext->setEnabled(page == choicePage);
}

void TfrmRestoreDB::ChooseKind(RestorePlan::Kind kind)
{
    m_kind = kind;
    btnSelectFile->setEnabled(true);
}

void TfrmRestoreDB::BeginRestore()
{
    if (pcMain->currentIndex() != choicePage || m_running) {
        return;
    }
    const bool kindChosen = rbAllDb->isChecked() || rbIncrementRestore->isChecked();
    if (!m_plan.CheckChoice(kindChosen ? m_kind : RestorePlan::Kind::None, m_source)) {
        return;
    }
    btnNext->setEnabled(false);
    if (m_kind == RestorePlan::Kind::Full) {
        RunFull();
    } else {
        RunIncremental();
    }
}

void TfrmRestoreDB::RunFull()
{
    switch (m_plan.RunFull(m_source, Restart)) {
        case RestorePlan::Outcome::Refused:
            return;
        case RestorePlan::Outcome::Failed:
            close();
            return;
        case RestorePlan::Outcome::Done:
            close();
            if (QuitApplication) {
                QuitApplication();
            }
            return;
    }
}

void TfrmRestoreDB::RunIncremental()
{
    ShowPage(progressPage);
    m_progressPage->ShowProgressControls(true);
    btnClose->setEnabled(false);
    m_running = true;
    const MergeProgress progress = m_progressPage->Progress();
    const RestorePlan::Outcome outcome = m_plan.RunIncremental(m_source, progress);
    m_running = false;
    m_progressPage->ShowProgressControls(false);
    btnClose->setEnabled(true);
    if (outcome == RestorePlan::Outcome::Done) {
        close();
    }
}

void TfrmRestoreDB::reject()
{
    // Escape closes the wizard, but never in the middle of a merge.
    if (!m_running) {
        TfrmBaseForm::reject();
    }
}

void TfrmRestoreDB::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    TfrmBaseForm::closeEvent(event);
}

void TfrmRestoreDB::ShowRestoreDB(TSystemController& controller, const QString& dataDir,
                                  QWidget* parent)
{
    auto form = TfrmBaseForm::Create<TfrmRestoreDB>(controller, dataDir, parent);
    form->exec();
}
