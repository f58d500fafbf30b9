#pragma once

#include <QString>

#include "bankimport/statementfile.h"
#include "bankimport/statementimport.h"
#include "core/ui/tfrmbaseform.h"

class FileChoiceBox;
class CsvColumnsPage;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class StatementLinesModel;
class StatementMappingPage;

// The wizard that imports a bank statement or another program's file into the
// shown user's ledger: the file, for a CSV file its columns, where categories and
// accounts go, every line with its duplicate tick and marks, then the summary.
// Nothing is booked before the user confirms on the lines page; the rules are
// StatementImport's and the readers'.
class TfrmImportStatement : public TfrmBaseForm {
    Q_OBJECT
public:
    enum Page { FilePage, CsvPage, MappingPage, LinesPage, SummaryPage };

    TfrmImportStatement(TSystemController& controller, const QString& dataDir,
                        const QString& ledgerUser, QWidget* parent = nullptr);
    ~TfrmImportStatement() override;

    // The menu command: shows the wizard modally for the shown user's ledger; tells
    // the main window to reload when something was booked.
    static void ShowImportStatement(TSystemController& controller, const QString& dataDir,
                                    const QString& ledgerUser, QWidget* parent = nullptr);

    bool Booked() const { return m_booked; }

protected:
    void DoLoadLanguage() override;

private:
    QString Text(const char* name) const;
    void BuildControls();
    QWidget* BuildFilePage();
    QWidget* BuildLinesPage();
    QWidget* BuildSummaryPage();
    void ShowPage(int page);
    void FileChosen(const QString& path);
    void Next();
    void Back();
    bool OpenFile();
    bool TakeLines(const StatementFile& file);
    void ShowCounts();
    void BookLines();

    QString m_dataDir;
    QString m_ledgerUser;
    StatementImport m_import;
    StatementFormat m_format = StatementFormat::Unknown;
    QString m_file;
    bool m_booked = false;

    QTabWidget* pcMain = nullptr;
    FileChoiceBox* gbSelectFile = nullptr;
    QLineEdit* edtFile = nullptr;
    QPushButton* btnSelectFile = nullptr;
    QLabel* lbFormat = nullptr;
    QLabel* lbLedger = nullptr;
    CsvColumnsPage* m_csvPage = nullptr;
    StatementMappingPage* m_mappingPage = nullptr;
    QGroupBox* gbPreview = nullptr;
    QTableView* vtLines = nullptr;
    StatementLinesModel* m_linesModel = nullptr;
    QLabel* lbCounts = nullptr;
    QGroupBox* gbSummary = nullptr;
    QLabel* lbSummary = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
};
