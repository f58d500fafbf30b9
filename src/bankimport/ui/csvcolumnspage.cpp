/*
 * Lets the user set how a CSV file is split and which columns mean what, and previews the result.
 * The page keeps the file's raw bytes, the table read from them and a mapping. SetFile detects the
 * settings and guesses the columns, ReadTable reads the table again when the encoding or delimiter
 * changes, and ShowMapping puts a mapping into the controls. RefreshPreview reads the controls
 * back into m_mapping and maps the first rows. m_filling is set while code fills the controls, so
 * their change signals do not read or preview again halfway.
 */
#include "bankimport/ui/csvcolumnspage.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/makecontrol.h"

namespace {

const QString formSection = QStringLiteral("ImportStatementForm");
// Object names of the role choices, in the order shared by m_roles and by the column arrays of
// FillColumnChoices and ChosenMapping; roleCount must equal the length of this list and of
// roleCaptions.
const char* const roleNames[] = {"cbDateColumn",   "cbAmountColumn",   "cbIncomeColumn",
                                 "cbPayoutColumn", "cbCategoryColumn", "cbAccountColumn",
                                 "cbRemarkColumn"};
// Text keys of the role captions; without their last seven characters, "Caption", they give the
// labels' object names, so "lbDateColumnCaption" becomes "lbDateColumn".
const char* const roleCaptions[] = {"lbDateColumnCaption",     "lbAmountColumnCaption",
                                    "lbIncomeColumnCaption",   "lbPayoutColumnCaption",
                                    "lbCategoryColumnCaption", "lbAccountColumnCaption",
                                    "lbRemarkColumnCaption"};
constexpr int roleCount = 7;
// Indexed by cbDelimiter's current index, so the order must match the comma, semicolon and tab
// entries added in LoadLanguage.
const char delimiters[] = {',', ';', '\t'};

// A preview cell that can be neither edited nor selected.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

CsvColumnsPage::CsvColumnsPage(TSystemController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("TabSheet2"));
    gbCsv = makeControl<QGroupBox>(this, "gbCsv");
    auto* grid = new QGridLayout(gbCsv);
    lbEncoding = makeControl<QLabel>(gbCsv, "lbEncoding");
    cbEncoding = makeControl<QComboBox>(gbCsv, "cbEncoding");
    // Each entry carries its enum value as data; SetFile finds the detected encoding by it, and
    // ReadTable reads it back.
    cbEncoding->addItem(QStringLiteral("UTF-8"), int(CsvEncoding::Utf8));
    cbEncoding->addItem(QStringLiteral("GBK / GB18030"), int(CsvEncoding::Gb18030));
    lbDelimiter = makeControl<QLabel>(gbCsv, "lbDelimiter");
    cbDelimiter = makeControl<QComboBox>(gbCsv, "cbDelimiter");
    ckbHeaderRow = makeControl<QCheckBox>(gbCsv, "ckbHeaderRow");
    grid->addWidget(lbEncoding, 0, 0);
    grid->addWidget(cbEncoding, 0, 1);
    grid->addWidget(lbDelimiter, 0, 2);
    grid->addWidget(cbDelimiter, 0, 3);
    grid->addWidget(ckbHeaderRow, 0, 4, 1, 2);
    // Roles go three to a grid row, starting at row 1: role r sits at row 1 + r / 3, in columns (r
    // % 3) * 2 and the one after. So category (4) lands at row 2, columns 2 and 3, and remark (6)
    // at row 3, columns 0 and 1, beside the date format and decimal controls.
    for (int role = 0; role < roleCount; ++role) {
        auto* label = makeControl<QLabel>(gbCsv, roleCaptions[role]);
        label->setObjectName(QString::fromLatin1(roleCaptions[role]).chopped(7));
        auto* choice = makeControl<QComboBox>(gbCsv, roleNames[role]);
        label->setBuddy(choice);
        m_roleLabels.append(label);
        m_roles.append(choice);
        grid->addWidget(label, 1 + role / 3, (role % 3) * 2);
        grid->addWidget(choice, 1 + role / 3, (role % 3) * 2 + 1);
        connect(choice, &QComboBox::currentIndexChanged, this, &CsvColumnsPage::RefreshPreview);
    }
    lbDateFormat = makeControl<QLabel>(gbCsv, "lbDateFormat");
    cbDateFormat = makeControl<QComboBox>(gbCsv, "cbDateFormat");
    cbDateFormat->setEditable(true);
    cbDateFormat->addItems(CsvMapping::CommonDateFormats());
    lbDecimal = makeControl<QLabel>(gbCsv, "lbDecimal");
    cbDecimal = makeControl<QComboBox>(gbCsv, "cbDecimal");
    grid->addWidget(lbDateFormat, 3, 2);
    grid->addWidget(cbDateFormat, 3, 3);
    grid->addWidget(lbDecimal, 3, 4);
    grid->addWidget(cbDecimal, 3, 5);
    for (int column : {1, 3, 5}) {
        grid->setColumnStretch(column, 1);
    }

    gbCsvPreview = makeControl<QGroupBox>(this, "gbCsvPreview");
    // Seven columns, matching the seven texts per line in RefreshPreview and the headers set in
    // LoadLanguage.
    vtCsvPreview = new QTableWidget(0, 7, gbCsvPreview);
    vtCsvPreview->setObjectName(QStringLiteral("vtCsvPreview"));
    vtCsvPreview->verticalHeader()->hide();
    vtCsvPreview->horizontalHeader()->setStretchLastSection(true);
    vtCsvPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* preview = new QVBoxLayout(gbCsvPreview);
    preview->addWidget(vtCsvPreview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbCsv);
    layout->addWidget(gbCsvPreview, 1);

    // A new encoding or delimiter splits the bytes anew; toggling the header row only renames the
    // column choices and keeps what is chosen.
    connect(cbEncoding, &QComboBox::currentIndexChanged, this, &CsvColumnsPage::ReadTable);
    connect(cbDelimiter, &QComboBox::currentIndexChanged, this, &CsvColumnsPage::ReadTable);
    connect(ckbHeaderRow, &QCheckBox::toggled, this, [this] {
        FillColumnChoices(true);
        RefreshPreview();
    });
    connect(cbDateFormat, &QComboBox::currentTextChanged, this, &CsvColumnsPage::RefreshPreview);
    connect(cbDecimal, &QComboBox::currentIndexChanged, this, &CsvColumnsPage::RefreshPreview);
}

QString CsvColumnsPage::Text(const char* name) const
{
    return m_controller.Text(formSection, QString::fromLatin1(name));
}

void CsvColumnsPage::LoadLanguage()
{
    // Clearing and refilling the combo boxes fires their change signals; while m_filling is set,
    // ReadTable and RefreshPreview ignore those signals until the texts are in place.
    m_filling = true;
    gbCsv->setTitle(Text("gbCsvCaption"));
    lbEncoding->setText(Text("lbEncodingCaption"));
    lbDelimiter->setText(Text("lbDelimiterCaption"));
    ckbHeaderRow->setText(Text("ckbHeaderRowCaption"));
    for (int role = 0; role < roleCount; ++role) {
        m_roleLabels[role]->setText(Text(roleCaptions[role]));
    }
    lbDateFormat->setText(Text("lbDateFormatCaption"));
    lbDecimal->setText(Text("lbDecimalCaption"));
    // The delimiter and decimal indexes are saved before clear() resets them; on the first load,
    // qMax turns the -1 of a still empty box into the first entry.
    const int delimiter = qMax(0, cbDelimiter->currentIndex());
    cbDelimiter->clear();
    cbDelimiter->addItems(
        {Text("DelimiterComma"), Text("DelimiterSemicolon"), Text("DelimiterTab")});
    cbDelimiter->setCurrentIndex(delimiter);
    const int decimal = qMax(0, cbDecimal->currentIndex());
    cbDecimal->clear();
    cbDecimal->addItems({Text("DecimalPoint"), Text("DecimalComma")});
    cbDecimal->setCurrentIndex(decimal);
    gbCsvPreview->setTitle(Text("gbCsvPreviewCaption"));
    vtCsvPreview->setHorizontalHeaderLabels({Text("ColKind"), Text("ColDate"), Text("ColAmount"),
                                             Text("ColCategory"), Text("ColMoneyType"),
                                             Text("ColRemark"), Text("ColStatus")});
    m_filling = false;
    // The column choices are rebuilt so their "no column" and numbered-column texts follow the
    // language, keeping what was chosen.
    FillColumnChoices(true);
    RefreshPreview();
}

void CsvColumnsPage::SetFile(const QByteArray& bytes)
{
    m_bytes = bytes;
    // The combo boxes are set to the detected values without triggering ReadTable; the table is
    // then read once below with the same values.
    m_filling = true;
    const CsvEncoding encoding = CsvReader::DetectEncoding(bytes);
    cbEncoding->setCurrentIndex(cbEncoding->findData(int(encoding)));
    const char delimiter = CsvReader::DetectDelimiter(bytes, encoding);
    // A delimiter not in the list makes std::find return the end, which is index 3; % 3 turns that
    // into 0, the comma entry.
    cbDelimiter->setCurrentIndex(
        int(std::find(std::begin(delimiters), std::end(delimiters), delimiter) -
            std::begin(delimiters)) %
        3);
    m_filling = false;
    m_table = CsvReader::Read(m_bytes, encoding, delimiter);
    m_mapping = CsvMapping::Guess(m_table);
    ShowMapping();
}

void CsvColumnsPage::ReadTable()
{
    // There is nothing to read before SetFile, and nothing to do while code is filling the
    // controls.
    if (m_filling || m_bytes.isEmpty()) {
        return;
    }
    const auto encoding = CsvEncoding(cbEncoding->currentData().toInt());
    m_table = CsvReader::Read(m_bytes, encoding, delimiters[qMax(0, cbDelimiter->currentIndex())]);
    // Another split gives other columns: guess them anew, keeping the number formats.
    const CsvMapping kept = ChosenMapping();
    m_mapping = CsvMapping::Guess(m_table);
    m_mapping.dateFormat = kept.dateFormat;
    m_mapping.decimalSeparator = kept.decimalSeparator;
    ShowMapping();
}

void CsvColumnsPage::ShowMapping()
{
    m_filling = true;
    ckbHeaderRow->setChecked(m_mapping.firstRowIsHeader);
    // A guessed date format missing from the common ones is added, so it stays offered in the
    // list.
    if (cbDateFormat->findText(m_mapping.dateFormat) < 0) {
        cbDateFormat->addItem(m_mapping.dateFormat);
    }
    cbDateFormat->setCurrentText(m_mapping.dateFormat);
    // Index 1 is the decimal-comma entry; any other separator shows as the point.
    cbDecimal->setCurrentIndex(m_mapping.decimalSeparator == QLatin1Char(',') ? 1 : 0);
    m_filling = false;
    // The columns are shown as the new mapping has them, not as the boxes held them.
    FillColumnChoices(false);
    RefreshPreview();
}

void CsvColumnsPage::FillColumnChoices(bool keepChoices)
{
    // The caller's m_filling is restored, not cleared, so a caller that is itself filling stays
    // guarded.
    const bool wasFilling = m_filling;
    m_filling = true;
    // The names come from the row after the preamble, which is the header row when there is one.
    // Its length sets how many columns are offered; a table without that row offers only "no
    // column".
    const QStringList names = m_table.rows.value(m_mapping.preambleRows);
    const int columns = int(names.size());
    const int chosen[roleCount] = {m_mapping.dateColumn,     m_mapping.amountColumn,
                                   m_mapping.incomeColumn,   m_mapping.payoutColumn,
                                   m_mapping.categoryColumn, m_mapping.accountColumn,
                                   m_mapping.remarkColumn};
    for (int role = 0; role < roleCount; ++role) {
        QComboBox* choice = m_roles[role];
        // Keeping a choice needs a filled box; on the first fill, or when keepChoices is false,
        // the mapping's column is used.
        const int current =
            keepChoices && choice->count() > 0 ? choice->currentData().toInt() : chosen[role];
        choice->clear();
        // Data -1 stands for no column, the same value ChosenMapping writes for an empty box.
        choice->addItem(Text("NoColumn"), -1);
        for (int column = 0; column < columns; ++column) {
            // Columns are numbered from 1 for the user. With the header row checked, column index
            // 2 named "Amount" reads as the numbered text for 3, a colon, then "Amount".
            const QString numbered = TextFormat::format(Text("ColumnName"), {column + 1});
            const QString header = ckbHeaderRow->isChecked() ? names.value(column) : QString();
            choice->addItem(
                header.trimmed().isEmpty() ? numbered : numbered + QStringLiteral(": ") + header,
                column);
        }
        // A column that no longer exists after a new split is not found, and qMax turns that -1
        // into the "no column" entry.
        choice->setCurrentIndex(qMax(0, choice->findData(current)));
    }
    m_filling = wasFilling;
}

CsvMapping CsvColumnsPage::ChosenMapping() const
{
    // Starts from the guess: what the page does not offer (rows above the header, a
    // column naming the kind) stays as guessed.
    CsvMapping mapping = m_mapping;
    mapping.firstRowIsHeader = ckbHeaderRow->isChecked();
    int* columns[roleCount] = {&mapping.dateColumn,     &mapping.amountColumn,
                               &mapping.incomeColumn,   &mapping.payoutColumn,
                               &mapping.categoryColumn, &mapping.accountColumn,
                               &mapping.remarkColumn};
    // A box that is still empty, before LoadLanguage has filled it, yields -1.
    for (int role = 0; role < roleCount; ++role) {
        *columns[role] = m_roles[role]->count() > 0 ? m_roles[role]->currentData().toInt() : -1;
    }
    mapping.dateFormat = cbDateFormat->currentText().trimmed();
    // Index 1 is the decimal comma; the point entry and no selection both give '.'.
    mapping.decimalSeparator = cbDecimal->currentIndex() == 1 ? QLatin1Char(',') : QLatin1Char('.');
    return mapping;
}

StatementFile CsvColumnsPage::Lines() const
{
    // An error from reading the table is passed on with no lines, so the file is refused and not
    // mapped.
    if (!m_table.error.isEmpty()) {
        return StatementFile{{}, m_table.error};
    }
    return MapCsv(m_table, ChosenMapping());
}

void CsvColumnsPage::RefreshPreview()
{
    if (m_filling) {
        return;
    }
    // What the controls show becomes m_mapping, so a later ReadTable or header toggle starts from
    // the user's choices.
    m_mapping = ChosenMapping();
    // Only the first rows are mapped: the preview follows every change at once.
    CsvTable head = m_table;
    // Enough rows for the preamble, the header and PreviewRows data rows: with 2 preamble rows and
    // a header, rows 0 to 22 are mapped.
    const int rows = m_mapping.preambleRows + PreviewRows + (m_mapping.firstRowIsHeader ? 1 : 0);
    head.rows = m_table.rows.mid(0, rows);
    // The source lines and the row problems are cut the same way, so each stays with its row.
    head.sourceLines = m_table.sourceLines.mid(0, rows);
    head.rowProblems = m_table.rowProblems.mid(0, rows);
    const StatementFile file = MapCsv(head, m_mapping);
    const bool fileError = !file.error.isEmpty() || !m_table.error.isEmpty();
    // A file-level error replaces the lines with one row. Its status column, 6, shows the table's
    // error, or the mapping's error when the table has none.
    vtCsvPreview->setRowCount(fileError ? 1 : int(file.lines.size()));
    if (fileError) {
        vtCsvPreview->clearContents();
        vtCsvPreview->setItem(0, 6, cell(m_table.error.isEmpty() ? file.error : m_table.error));
        return;
    }
    for (int row = 0; row < file.lines.size(); ++row) {
        const StatementLine& line = file.lines.at(row);
        const bool readable = line.error.isEmpty();
        // The amount column shows the magnitude; the sign only decides the kind, where anything
        // not above Money() counts as payout.
        const Money amount = line.amount < Money() ? -line.amount : line.amount;
        const QString texts[7] = {
            readable ? (line.amount > Money() ? Text("KindIncome") : Text("KindPayout"))
                     : QString(),
            line.date.isValid() ? DateText::fromDate(line.date) : QString(),
            readable ? amount.toText(2) : QString(),
            line.category,
            line.account,
            line.remark,
            readable ? Text("StatusReady") : TextFormat::format(Text("StatusError"), {line.error})};
        for (int column = 0; column < 7; ++column) {
            QTableWidgetItem* item = cell(texts[column]);
            // A line that could not be read is red in every column, with its error in the status
            // text.
            if (!readable) {
                item->setForeground(Qt::red);
            }
            vtCsvPreview->setItem(row, column, item);
        }
    }
    vtCsvPreview->resizeColumnsToContents();
}
