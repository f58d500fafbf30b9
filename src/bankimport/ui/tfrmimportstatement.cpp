/*
 * Runs a five-page import wizard over one StatementImport for the form's ledger user. The file
 * page detects the format: CSV files hand their bytes to the column page and yield lines only when
 * that page is left, other formats are read at once, and both routes end in TakeLines, which loads
 * m_import and refreshes the mapping page. The mapping page, the lines model and the counts all
 * read m_import, so a mapping change reloads the model and the counts. Booking waits for a
 * confirmation on the lines page, then the summary shows. m_format decides whether Next and Back
 * pass the CSV page.
 */
#include "bankimport/ui/tfrmimportstatement.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "backup/dialogfilter.h"
#include "bankimport/statementreader.h"
#include "bankimport/ui/csvcolumnspage.h"
#include "bankimport/ui/statementlinesmodel.h"
#include "bankimport/ui/statementmappingpage.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/filechoicebox.h"
#include "core/ui/makecontrol.h"
#include "core/ui/wizardframe.h"

namespace {

// Language section that Text looks this form's captions up in.
const QString formSection = QStringLiteral("ImportStatementForm");

}  // namespace

TfrmImportStatement::TfrmImportStatement(TSystemController& controller, const QString& dataDir,
                                         const QString& ledgerUser, QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_dataDir(dataDir),
      m_ledgerUser(ledgerUser),
      m_import(controller, dataDir)
{
    setObjectName(QStringLiteral("frmImportStatement"));
    // The import starts with the ledger user and no lines; TakeLines reloads it with the file's
    // lines later.
    m_import.Load(ledgerUser, {});
    BuildControls();
    resize(900, 600);
    // Going through ShowPage rather than setting the index also sets the buttons for the first
    // page.
    ShowPage(FilePage);
}

TfrmImportStatement::~TfrmImportStatement() = default;

QString TfrmImportStatement::Text(const char* name) const
{
    return Controller().Text(formSection, QString::fromLatin1(name));
}

void TfrmImportStatement::BuildControls()
{
    m_csvPage = new CsvColumnsPage(Controller());
    m_mappingPage = new StatementMappingPage(Controller(), m_import);
    // The pages are added in the order of the Page enum, because ShowPage, Next and Back use those
    // values as tab indices.
    const WizardFrame frame = WizardFrame::Build(
        this, {BuildFilePage(), m_csvPage, m_mappingPage, BuildLinesPage(), BuildSummaryPage()});
    pcMain = frame.pcMain;
    btnPrev = frame.btnPrev;
    btnNext = frame.btnNext;
    btnClose = frame.btnClose;

    connect(gbSelectFile, &FileChoiceBox::chosen, this, &TfrmImportStatement::FileChosen);
    connect(btnPrev, &QPushButton::clicked, this, &TfrmImportStatement::Back);
    connect(btnNext, &QPushButton::clicked, this, &TfrmImportStatement::Next);
    connect(btnClose, &QPushButton::clicked, this, &TfrmImportStatement::close);
    // A new category or account target can change each line's state, so the preview and its counts
    // are rebuilt at once rather than on the next visit.
    connect(m_mappingPage, &StatementMappingPage::mappingChanged, this, [this] {
        m_linesModel->Reload();
        ShowCounts();
    });
}

QWidget* TfrmImportStatement::BuildFilePage()
{
    auto* page = makeControl<QWidget>(nullptr, "TabSheet1");
    gbSelectFile = new FileChoiceBox(Controller(), "edtFile", page);
    edtFile = gbSelectFile->Edit();
    btnSelectFile = gbSelectFile->BrowseButton();
    lbFormat = makeControl<QLabel>(gbSelectFile, "lbFormat");
    lbFormat->setTextFormat(Qt::PlainText);
    gbSelectFile->Rows()->addWidget(lbFormat);
    lbLedger = makeControl<QLabel>(page, "lbLedger");
    lbLedger->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbSelectFile);
    layout->addWidget(lbLedger);
    layout->addStretch();
    return page;
}

QWidget* TfrmImportStatement::BuildLinesPage()
{
    auto* page = makeControl<QWidget>(nullptr, "TabSheet4");
    gbPreview = makeControl<QGroupBox>(page, "gbPreview");
    vtLines = makeControl<QTableView>(gbPreview, "vtLines");
    // The model reads the same m_import that the mapping page changes, so both pages show one set
    // of lines.
    m_linesModel = new StatementLinesModel(Controller(), m_import, this);
    vtLines->setModel(m_linesModel);
    vtLines->verticalHeader()->hide();
    vtLines->horizontalHeader()->setStretchLastSection(true);
    vtLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtLines->setWordWrap(false);
    lbCounts = makeControl<QLabel>(gbPreview, "lbCounts");
    lbCounts->setTextFormat(Qt::PlainText);
    auto* inside = new QVBoxLayout(gbPreview);
    inside->addWidget(vtLines, 1);
    inside->addWidget(lbCounts);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbPreview);
    // Ticking or unticking a line changes how many will be booked, so the counts follow each tick.
    connect(m_linesModel, &StatementLinesModel::ticksChanged, this,
            &TfrmImportStatement::ShowCounts);
    return page;
}

QWidget* TfrmImportStatement::BuildSummaryPage()
{
    auto* page = makeControl<QWidget>(nullptr, "TabSheet5");
    gbSummary = makeControl<QGroupBox>(page, "gbSummary");
    lbSummary = makeControl<QLabel>(gbSummary, "lbSummary");
    lbSummary->setTextFormat(Qt::PlainText);
    lbSummary->setWordWrap(true);
    lbSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* inside = new QVBoxLayout(gbSummary);
    inside->addWidget(lbSummary);
    inside->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbSummary);
    return page;
}

void TfrmImportStatement::DoLoadLanguage()
{
    setWindowTitle(Text("Caption"));
    gbSelectFile->setTitle(Text("gbSelectFileCaption"));
    gbSelectFile->SetFilter(DialogFilter::FromLanguageText(Text("OpenDialogFilter")));
    btnSelectFile->setText(
        Controller().Text(QStringLiteral("UserManageForm"), QStringLiteral("btnBrowseCaption")));
    // The ledger caption takes the user name as its one placeholder.
    lbLedger->setText(TextFormat::format(Text("lbLedgerCaption"), {m_ledgerUser}));
    m_csvPage->LoadLanguage();
    m_mappingPage->LoadLanguage();
    gbPreview->setTitle(Text("gbPreviewCaption"));
    gbSummary->setTitle(Text("gbSummaryCaption"));
    btnPrev->setText(
        Controller().Text(QStringLiteral("ImportForm"), QStringLiteral("btnPrevCaption")));
    btnClose->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
    // Re-showing the current page brings Next's caption, which depends on the page, into the new
    // language.
    ShowPage(pcMain->currentIndex());
}

void TfrmImportStatement::ShowPage(int page)
{
    pcMain->setCurrentIndex(page);
    // Prev is hidden on the first page and on the summary; Back also refuses to move from either.
    btnPrev->setVisible(page != FilePage && page != SummaryPage);
    btnNext->setVisible(page != SummaryPage);
    // On the lines page Next is the button that books, so it carries the import caption.
    btnNext->setText(page == LinesPage ? Text("btnImportCaption")
                                       : Controller().Text(QStringLiteral("ImportForm"),
                                                           QStringLiteral("btnNextCaption")));
    // The preview is rebuilt on every visit, since the CSV columns or the mapping may have changed
    // since the last one.
    if (page == LinesPage) {
        m_linesModel->Reload();
        vtLines->resizeColumnsToContents();
        ShowCounts();
    }
}

void TfrmImportStatement::FileChosen(const QString& path)
{
    m_file = path;
    lbFormat->clear();
    // Resetting the format and its label makes the next Next detect the new file again instead of
    // trusting the old result.
    m_format = StatementFormat::Unknown;
    // With the file chosen, Enter goes on instead of opening the dialog again.
    btnNext->setFocus();
}

bool TfrmImportStatement::OpenFile()
{
    if (m_file.isEmpty()) {
        Controller().ShowWarn(Controller().SystemMessage(QStringLiteral("StatementImport_NoFile")));
        return false;
    }
    // The lambda returns false, so each failure below warns and leaves OpenFile in one statement.
    auto refuse = [this](const QString& reason) {
        Controller().ShowWarn(TextFormat::format(
            Controller().SystemMessage(QStringLiteral("StatementImport_Unreadable")), {reason}));
        return false;
    };
    QString error;
    m_format = StatementReader::Detect(m_file, &error);
    if (m_format == StatementFormat::Unknown) {
        return refuse(error);
    }
    // Indexed by the format's integer value, so its order has to follow StatementFormat's.
    static const char* const formatNames[] = {"", "FormatCsv", "FormatOfx", "FormatQif"};
    lbFormat->setText(Text("lbFormatCaption") + QLatin1Char(' ') +
                      Text(formatNames[int(m_format)]));
    // For CSV only the raw bytes go to the column page; the lines come from it later, when Next
    // leaves the CSV page.
    if (m_format == StatementFormat::Csv) {
        const std::optional<QByteArray> bytes = StatementReader::Load(m_file, &error);
        if (!bytes) {
            return refuse(error);
        }
        m_csvPage->SetFile(*bytes);
        return true;
    }
    // Other formats are parsed here and go straight to TakeLines.
    const StatementFile file = StatementReader::Read(m_file);
    if (!file.error.isEmpty()) {
        return refuse(file.error);
    }
    return TakeLines(file);
}

bool TfrmImportStatement::TakeLines(const StatementFile& file)
{
    // Lines from OpenFile were already checked; this check matters for the lines the CSV page
    // builds.
    if (!file.error.isEmpty()) {
        Controller().ShowWarn(TextFormat::format(
            Controller().SystemMessage(QStringLiteral("StatementImport_Unreadable")),
            {file.error}));
        return false;
    }
    // Loading replaces any lines from an earlier file, and the mapping page then lists the new
    // file's sources.
    m_import.Load(m_ledgerUser, file.lines);
    m_mappingPage->Reload();
    return true;
}

void TfrmImportStatement::Next()
{
    RunCommand([this] {
        switch (pcMain->currentIndex()) {
            case FilePage:
                if (OpenFile()) {
                    // A CSV file first needs its columns chosen; other formats skip straight to
                    // the mapping.
                    ShowPage(m_format == StatementFormat::Csv ? CsvPage : MappingPage);
                }
                break;
            case CsvPage:
                if (TakeLines(m_csvPage->Lines())) {
                    ShowPage(MappingPage);
                }
                break;
            case MappingPage:
                // Leaving the mapping page checks nothing; lines without a target show as unmapped
                // in the counts.
                ShowPage(LinesPage);
                break;
            case LinesPage:
                // The wizard stays on the lines page unless booking succeeds.
                BookLines();
                break;
            default:
                break;
        }
    });
}

void TfrmImportStatement::Back()
{
    const int page = pcMain->currentIndex();
    if (page == MappingPage) {
        // Mirrors Next: from the mapping page a non-CSV file goes back to the file page, passing
        // the CSV page it never used.
        ShowPage(m_format == StatementFormat::Csv ? CsvPage : FilePage);
    } else if (page > FilePage && page < SummaryPage) {
        ShowPage(page - 1);
    }
}

void TfrmImportStatement::ShowCounts()
{
    // Lines over the limit are counted here from the lines themselves rather than taken from a
    // count of the import.
    int overLimit = 0;
    for (const StatementImport::Line& line : m_import.Lines()) {
        overLimit += line.overLimit ? 1 : 0;
    }
    // The five values fill lbCountsCaption's placeholders in this order: to book, duplicates,
    // unmapped, errors, over limit.
    lbCounts->setText(TextFormat::format(
        Text("lbCountsCaption"),
        {m_import.CountToBook(), m_import.CountInState(StatementImport::State::Duplicate),
         m_import.CountInState(StatementImport::State::Unmapped),
         m_import.CountInState(StatementImport::State::Error), overLimit}));
}

void TfrmImportStatement::BookLines()
{
    TSystemController& controller = Controller();
    const int toBook = m_import.CountToBook();
    // With nothing to book the user is warned and stays on the lines page.
    if (toBook == 0) {
        controller.ShowWarn(
            controller.SystemMessage(QStringLiteral("StatementImport_NothingToBook")));
        return;
    }
    // Declining the confirmation books nothing and leaves the wizard where it was.
    if (!controller.ShowYesNo(
            TextFormat::format(controller.SystemMessage(QStringLiteral("StatementImport_Confirm")),
                               {toBook, m_ledgerUser}))) {
        return;
    }
    StatementImport::Summary summary;
    try {
        // A QueryError is shown and the wizard stays on the lines page with m_booked still false.
        summary = m_import.Book();
    } catch (const QueryError& error) {
        controller.ShowError(TextFormat::format(
            controller.SystemMessage(QStringLiteral("StatementImport_Failed")), {error.message()}));
        return;
    }
    // Booked() reports this after the modal wizard closes.
    m_booked = true;
    lbSummary->setText(TextFormat::format(
        Text("SummaryText"),
        {summary.booked, summary.skipped, summary.duplicates, summary.categoriesCreated,
         QDir::toNativeSeparators(summary.safetyCopy)}));
    ShowPage(SummaryPage);
    // Only a successful booking asks the main window to reload.
    controller.NotifyMainReload();
}

void TfrmImportStatement::ShowImportStatement(TSystemController& controller, const QString& dataDir,
                                              const QString& ledgerUser, QWidget* parent)
{
    auto form = TfrmBaseForm::Create<TfrmImportStatement>(controller, dataDir, ledgerUser, parent);
    // exec keeps the wizard modal until it is closed.
    form->exec();
}
