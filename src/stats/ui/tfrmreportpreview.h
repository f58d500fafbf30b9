#pragma once

#include <QList>
#include <QPrinter>
#include <memory>

#include "core/ui/tfrmbaseform.h"
#include "stats/reportlayout.h"

class QPrintPreviewWidget;
class QPushButton;

// The common window of the printed reports: the prepared pages in a preview
// (frxPreview1) filling the window, and at the bottom right the buttons to
// print them (btnPrint), to save them as a PDF file (btnSavePdf) and to close
// (btnClose). Heirs lay out their report; this window pages, shows, prints and
// saves it.
class TfrmReportPreview : public TfrmBaseForm {
    Q_OBJECT
public:
    // Lays the report out and shows it in the preview, under the hourglass.
    // False when a statement failed: its message was shown and the window is not
    // to be shown.
    bool Prepare();
    const QList<ReportLayout::Page>& Pages() const { return m_pages; }

protected:
    TfrmReportPreview(TSystemController& controller, QWidget* parent);
    ~TfrmReportPreview() override;

    // Fills the layout with the report's bands; may throw QueryError.
    virtual void BuildReport(ReportLayout& layout) = 0;
    void DoLoadLanguage() override;

private:
    void BuildControls();
    void PrintPages();
    void SavePdf();
    ReportLayout::Footer PageFooter() const;
    QString Text(const char* element) const;

    std::unique_ptr<QPrinter> m_printer;
    QList<ReportLayout::Page> m_pages;
    QPrintPreviewWidget* frxPreview1 = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSavePdf = nullptr;
    QPushButton* btnClose = nullptr;
};
