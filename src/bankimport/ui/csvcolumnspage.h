#pragma once

#include <QByteArray>
#include <QWidget>

#include "bankimport/csvmapping.h"
#include "bankimport/csvtable.h"
#include "bankimport/statementfile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class TSystemController;

// The wizard's page for a CSV file: its encoding and delimiter (detected, and
// changeable), which column holds what, the date format and decimal separator,
// and the first 20 rows as they will be booked, errors included. Every change
// shows at once in the preview.
class CsvColumnsPage : public QWidget {
    Q_OBJECT
public:
    explicit CsvColumnsPage(TSystemController& controller, QWidget* parent = nullptr);

    void LoadLanguage();
    // Takes the file's bytes: detects encoding and delimiter, reads the table and
    // guesses the columns from its header and cells.
    void SetFile(const QByteArray& bytes);
    // The whole file as statement lines with the columns as chosen.
    StatementFile Lines() const;

    static constexpr int PreviewRows = 20;

private:
    QString Text(const char* name) const;
    QComboBox* RoleChoice(const char* name);
    void ReadTable();
    // Lists the table's columns in every role's choice: keeping what the user chose,
    // or showing the mapping's columns.
    void FillColumnChoices(bool keepChoices);
    void ShowMapping();
    CsvMapping ChosenMapping() const;
    void RefreshPreview();

    TSystemController& m_controller;
    QByteArray m_bytes;
    CsvTable m_table;
    CsvMapping m_mapping;
    bool m_filling = false;

    QGroupBox* gbCsv = nullptr;
    QLabel* lbEncoding = nullptr;
    QComboBox* cbEncoding = nullptr;
    QLabel* lbDelimiter = nullptr;
    QComboBox* cbDelimiter = nullptr;
    QCheckBox* ckbHeaderRow = nullptr;
    QList<QLabel*> m_roleLabels;
    QList<QComboBox*> m_roles;  // date, amount, income, payout, category, account, remark
    QLabel* lbDateFormat = nullptr;
    QComboBox* cbDateFormat = nullptr;
    QLabel* lbDecimal = nullptr;
    QComboBox* cbDecimal = nullptr;
    QGroupBox* gbCsvPreview = nullptr;
    QTableWidget* vtCsvPreview = nullptr;
};
