/*
 * Provides the shared print preview of the reports. Prepare has the heir's BuildReport fill a
 * layout, then turns it into pages that carry a footer, and stores them in m_pages. The preview
 * widget, the print button and the PDF button all draw from those pages. The preview repaints
 * through ReportPainter whenever it asks, so Prepare has to fill m_pages before the window is
 * shown or the buttons can do anything.
 */
#include "stats/ui/tfrmreportpreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "backup/dialogfilter.h"
#include "core/clock.h"
#include "core/systemcontroller.h"
#include "stats/ui/reportfontmeasure.h"
#include "stats/ui/reportpainter.h"
#include "stats/ui/reportpdffile.h"
#include "users/tuser.h"

namespace {
// The language section that Text looks this window's captions and messages up in.
const QString formSection = QStringLiteral("ReportPrintForm");
const QString pdfSuffix = QStringLiteral("pdf");
}  // namespace

TfrmReportPreview::TfrmReportPreview(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Full page with zero margins on A4 portrait puts the painter's origin at the paper's corner.
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    BuildControls();
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::BuildControls()
{
    frxPreview1 = new QPrintPreviewWidget(m_printer.get(), this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    // The preview asks for painting whenever it redraws, so the lambda paints m_pages as they
    // stand at that moment.
    connect(frxPreview1, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { ReportPainter::Paint(*printer, m_pages); });
    btnPrint = new QPushButton(this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnSavePdf = new QPushButton(this);
    btnSavePdf->setObjectName(QStringLiteral("btnSavePdf"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintPages(); });
    connect(btnSavePdf, &QPushButton::clicked, this, [this] { SavePdf(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnSavePdf);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frxPreview1, 1);
    layout->addLayout(buttons);
    resize(760, 640);
}

QString TfrmReportPreview::Text(const char* element) const
{
    return Controller().Text(formSection, QLatin1String(element));
}

void TfrmReportPreview::DoLoadLanguage()
{
    setWindowTitle(Text("Caption"));
    btnPrint->setText(Text("btnPrintCaption"));
    btnSavePdf->setText(Text("btnSavePdfCaption"));
    // The close caption comes from the shared BaseManageForm section, not from this window's own
    // section.
    btnClose->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

ReportLayout::Footer TfrmReportPreview::PageFooter() const
{
    // With no one logged in, the footer shows the label, a space and no name.
    const QString name = Controller().CurrentUser ? Controller().CurrentUser->cName : QString();
    return {Text("MemoUserText") + QLatin1Char(' ') + name,
            Clock::current().today().toString(QStringLiteral("yyyy-MM-dd"))};
}

bool TfrmReportPreview::Prepare()
{
    // The wait cursor pushed here is popped below, whatever RunCommand returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared = RunCommand([this] {
        const ReportFontMeasure measure;
        ReportLayout layout(measure);
        BuildReport(layout);
        m_pages = layout.Pages(PageFooter());
    });
    if (prepared) {
        // The preview is refreshed only on success; after a failure it keeps the pages it had
        // before.
        frxPreview1->updatePreview();
    }
    QApplication::restoreOverrideCursor();
    return prepared;
}

void TfrmReportPreview::PrintPages()
{
    // Before a successful Prepare there are no pages, and print does nothing.
    if (m_pages.isEmpty()) {
        return;
    }
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Set again after the dialog, so the printed pages start at the paper's corner as they do in
    // the preview.
    m_printer->setFullPage(true);
    if (!ReportPainter::Paint(*m_printer, m_pages)) {
        Controller().ShowError(Text("PrintFailed"));
    }
}

void TfrmReportPreview::SavePdf()
{
    if (m_pages.isEmpty()) {
        return;
    }
    Prompter* prompter = Controller().GetPrompter();
    // Without a prompter there is no way to ask for a file name, so nothing is saved.
    if (!prompter) {
        return;
    }
    QString fileName =
        prompter->getSaveFileName(Text("SavePdfTitle"), QDir::homePath(),
                                  DialogFilter::FromLanguageText(Text("SavePdfFilter")));
    if (fileName.isEmpty()) {
        return;
    }
    // Only a name with no suffix gets .pdf: "report" becomes "report.pdf", while "report.txt"
    // stays as typed.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        fileName += QLatin1Char('.') + pdfSuffix;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = ReportPdfFile::Write(fileName, m_pages);
    QApplication::restoreOverrideCursor();
    // An empty failure text means the file was written; otherwise the message shows the native
    // path and the cause.
    if (!failure.isEmpty()) {
        Controller().ShowError(Text("SavePdfFailed") + QLatin1Char('\n') +
                               QDir::toNativeSeparators(fileName) + QLatin1Char('\n') + failure);
    }
}
