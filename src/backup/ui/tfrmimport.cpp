#include "backup/ui/tfrmimport.h"

#include <QCloseEvent>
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

const QString formSection = QStringLiteral("ImportForm");
constexpr int choicePage = 0;
constexpr int progressPage = 1;

}  // namespace

TfrmImport::TfrmImport(TSystemController& controller, const QString& dataDir, QWidget* parent)
    : TfrmBaseForm(controller, parent), m_import(controller, dataDir)
{
    setObjectName(QStringLiteral("frmImport"));
    m_import.KeepLive = [this] { m_progressPage->KeepWindowLive(); };
    BuildControls();
    resize(520, 300);
    ShowPage(choicePage);
}

void TfrmImport::BuildControls()
{
    m_progressPage = new MergeProgressPage(Controller(), formSection);
    const WizardFrame frame = WizardFrame::Build(this, {BuildChoicePage(), m_progressPage});
    pcMain = frame.pcMain;
    btnPrev = frame.btnPrev;
    btnPrev->hide();
    btnNext = frame.btnNext;
    btnClose = frame.btnClose;

    connect(rbFrom10, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::Version10); });
    connect(rbFrom20, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::Version20); });
    connect(rbFromDailyExpense, &QRadioButton::clicked, this,
            [this] { ChooseKind(LegacyImport::Kind::DailyExpense); });
    connect(gbSelectFile, &FileChoiceBox::chosen, this, [this](const QString& path) {
        m_source = path;
        // With the file chosen, Enter goes on instead of opening the dialog again.
        btnNext->setFocus();
    });
    connect(btnPrev, &QPushButton::clicked, this, [this] { ShowPage(choicePage); });
    connect(btnNext, &QPushButton::clicked, this, &TfrmImport::BeginImport);
    connect(btnClose, &QPushButton::clicked, this, &TfrmImport::close);
}

QWidget* TfrmImport::BuildChoicePage()
{
    auto* page = makeControl<QWidget>(nullptr, "TabSheet1");
    gbSelectSource = makeControl<QGroupBox>(page, "gbSelectSource");
    rbFrom20 = makeControl<QRadioButton>(gbSelectSource, "rbFrom20");
    rbFrom10 = makeControl<QRadioButton>(gbSelectSource, "rbFrom10");
    rbFromDailyExpense = makeControl<QRadioButton>(gbSelectSource, "rbFromDailyExpense");
    auto* kinds = new QVBoxLayout(gbSelectSource);
    kinds->addWidget(rbFrom20);
    kinds->addWidget(rbFrom10);
    kinds->addWidget(rbFromDailyExpense);

    gbSelectFile = new FileChoiceBox(Controller(), "edtDataFile", page);
    edtDataFile = gbSelectFile->Edit();
    btnSelectFile = gbSelectFile->BrowseButton();
    btnSelectFile->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbSelectSource);
    layout->addWidget(gbSelectFile);
    layout->addStretch();
    return page;
}

void TfrmImport::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    auto text = [&controller](const QString& section, const char* name) {
        return controller.Text(section, QString::fromLatin1(name));
    };
    setWindowTitle(text(formSection, "Caption"));
    gbSelectSource->setTitle(text(formSection, "gbSelectSourceCaption"));
    rbFrom10->setText(text(formSection, "rbFrom10Caption"));
    rbFrom20->setText(text(formSection, "rbFrom20Caption"));
    rbFromDailyExpense->setText(text(formSection, "rbFromDailyExpenseCaption"));
    gbSelectFile->setTitle(text(formSection, "gbSelectFileCaption"));
    btnPrev->setText(text(formSection, "btnPrevCaption"));
    btnNext->setText(text(formSection, "BeginImportCaption"));
    btnSelectFile->setText(text(QStringLiteral("UserManageForm"), "btnBrowseCaption"));
    btnClose->setText(text(QStringLiteral("BaseManageForm"), "btnCloseCaption"));
    m_progressPage->LoadLanguage();
}

void TfrmImport::ShowPage(int page)
{
    pcMain->setCurrentIndex(page);
    m_progressPage->ResetBars();
    btnPrev->setEnabled(page != choicePage);
    // The import has begun once page 1 shows: Next stays off, one import per showing.
    btnNext->setEnabled(page == choicePage);
}

void TfrmImport::ChooseKind(LegacyImport::Kind kind)
{
    m_kind = kind;
    gbSelectFile->SetFilter(DialogFilter::FromLanguageText(DialogFilterText()));
    btnSelectFile->setEnabled(true);
}

QString TfrmImport::DialogFilterText() const
{
    switch (m_kind) {
        case LegacyImport::Kind::Version10:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilter10"));
        case LegacyImport::Kind::Version20:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilter20"));
        case LegacyImport::Kind::DailyExpense:
            return Controller().Text(formSection, QStringLiteral("OpenDialogFilterDE"));
        case LegacyImport::Kind::None:
            break;
    }
    return QString();
}

void TfrmImport::BeginImport()
{
    if (pcMain->currentIndex() != choicePage || m_running) {
        return;
    }
    if (!m_import.CheckChoice(m_kind, m_source)) {
        return;
    }
    ShowPage(progressPage);
    btnNext->setEnabled(false);
    m_progressPage->ShowProgressControls(true);
    btnClose->setEnabled(false);
    m_running = true;
    const MergeProgress progress = m_progressPage->Progress();
    const LegacyImport::Outcome outcome = m_import.Run(m_kind, m_source, progress);
    m_running = false;
    m_progressPage->ShowProgressControls(false);
    btnClose->setEnabled(true);
    if (outcome == LegacyImport::Outcome::Done) {
        close();
    }
}

void TfrmImport::reject()
{
    // Escape closes the wizard, but never in the middle of an import.
    if (!m_running) {
        TfrmBaseForm::reject();
    }
}

void TfrmImport::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    TfrmBaseForm::closeEvent(event);
}

void TfrmImport::ShowImport(TSystemController& controller, const QString& dataDir, QWidget* parent)
{
    if (!LegacyImport::MayImport(controller)) {
        return;
    }
    auto form = TfrmBaseForm::Create<TfrmImport>(controller, dataDir, parent);
    form->exec();
}
