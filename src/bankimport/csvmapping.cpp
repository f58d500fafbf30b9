/*
 * Guesses how a bank statement's CSV columns map to the date, the amount and the other fields,
 * then turns the table's rows into statement lines with that mapping. Guess searches the first
 * rows for a header whose names give a date and an amount. Where the names give too little, it
 * falls back to the shape of the data, then picks a date format and a decimal separator from up to
 * 50 sample rows. MapCsv checks that the mapping has a date column and some amount column. It then
 * runs each row below the header through RowMapper, which reads the date, amount, sign and text
 * fields and keeps the first problem as the line's error.
 */
#include "bankimport/csvmapping.h"

#include <algorithm>
#include <array>
#include <optional>

#include "bankimport/datepattern.h"
#include "bankimport/statementamount.h"
#include "bankimport/statementtext.h"

namespace {

// How many data rows the guess looks at, and how far down it looks for the header.
const int sampleRows = 50;
const int preambleSearchRows = 30;

// The fields in the order their columns are looked for: the kind column before the
// income and payout columns ("Debit/Credit" is no credit column), those before the
// amount ("Debit amount" is no total).
enum Field {
    DateField,
    KindField,
    IncomeField,
    PayoutField,
    AmountField,
    CategoryField,
    AccountField,
    RemarkField,
    // FieldCount sizes the per-field arrays and is not a field itself.
    FieldCount
};

// Header names per field, the surest first. Latin names match whole words, Chinese
// names anywhere in the header ("交易日期" holds "日期").
const std::array<QStringList, FieldCount>& headerNames()
{
    // The array is static so the lists are built once; its order must match Field, because
    // columnsByHeader indexes it by field.
    static const std::array<QStringList, FieldCount> names{
        QStringList{QStringLiteral("date"), QStringLiteral("booking date"),
                    QStringLiteral("transaction date"), QStringLiteral("posting date"),
                    QStringLiteral("value date"), QStringLiteral("datum"),
                    QStringLiteral("buchungstag"), QStringLiteral("日期"),
                    QStringLiteral("交易时间"), QStringLiteral("时间"), QStringLiteral("day")},
        QStringList{QStringLiteral("debit credit"), QStringLiteral("credit debit"),
                    QStringLiteral("dr cr"), QStringLiteral("cr dr"), QStringLiteral("in out"),
                    QStringLiteral("type"), QStringLiteral("kind"), QStringLiteral("收/支"),
                    QStringLiteral("收支"), QStringLiteral("借/贷"), QStringLiteral("借贷")},
        QStringList{QStringLiteral("income"), QStringLiteral("credit"), QStringLiteral("deposit"),
                    QStringLiteral("paid in"), QStringLiteral("money in"), QStringLiteral("收入"),
                    QStringLiteral("存入"), QStringLiteral("贷方")},
        QStringList{QStringLiteral("payout"), QStringLiteral("debit"), QStringLiteral("withdrawal"),
                    QStringLiteral("expense"), QStringLiteral("paid out"),
                    QStringLiteral("money out"), QStringLiteral("支出"), QStringLiteral("取出"),
                    QStringLiteral("借方")},
        QStringList{QStringLiteral("amount"), QStringLiteral("betrag"), QStringLiteral("sum"),
                    QStringLiteral("value"), QStringLiteral("金额"), QStringLiteral("交易额"),
                    QStringLiteral("money")},
        QStringList{QStringLiteral("category"), QStringLiteral("kategorie"), QStringLiteral("类别"),
                    QStringLiteral("分类")},
        QStringList{QStringLiteral("money type"), QStringLiteral("account"),
                    QStringLiteral("konto"), QStringLiteral("账户"), QStringLiteral("帐户"),
                    QStringLiteral("账号")},
        QStringList{QStringLiteral("remark"), QStringLiteral("memo"), QStringLiteral("description"),
                    QStringLiteral("payee"), QStringLiteral("note"), QStringLiteral("notes"),
                    QStringLiteral("details"), QStringLiteral("narrative"),
                    QStringLiteral("verwendungszweck"), QStringLiteral("text"),
                    QStringLiteral("备注"), QStringLiteral("摘要"), QStringLiteral("说明"),
                    QStringLiteral("用途"), QStringLiteral("对方")},
    };
    return names;
}

bool isLatin(const QString& text)
{
    for (const QChar c : text) {
        // Any code point above 0x7F makes a name non-Latin, so it is matched as a plain substring.
        if (c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

// " word word " from a header: lower case, anything but letters and digits a space.
QString headerWords(const QString& header)
{
    // For example, "Booking-Date (UTC)" becomes " booking date utc ".
    QString words = QStringLiteral(" ");
    for (const QChar c : header.toLower()) {
        words += c.isLetterOrNumber() ? c : QLatin1Char(' ');
    }
    return words.simplified().prepend(QLatin1Char(' ')).append(QLatin1Char(' '));
}

bool headerMatches(const QString& header, const QString& name)
{
    if (!isLatin(name)) {
        return header.contains(name);
    }
    // The padding spaces let "date" match " booking date " but not " update ".
    return headerWords(header).contains(QLatin1Char(' ') + name + QLatin1Char(' '));
}

// A cell's text without the spaces and tabs around it, and without the ="..." some
// banks wrap numbers and dates in to keep spreadsheets from converting them.
QString cellOf(const QStringList& row, int column)
{
    if (column < 0 || column >= row.size()) {
        return QString();
    }
    const QString cell = row[column].trimmed();
    // For example, ="00123" gives 00123, and ="" gives an empty cell; the size check keeps a bare
    // =" from being unwrapped.
    const bool wrapped = cell.size() >= 3 && cell.startsWith(QLatin1String("=\"")) &&
                         cell.endsWith(QLatin1Char('"'));
    return wrapped ? cell.mid(2, cell.size() - 3).trimmed() : cell;
}

// +1 for a cell that says income, -1 for one that says payout, nothing otherwise.
std::optional<int> kindOf(const QString& cell)
{
    static const QStringList income{
        QStringLiteral("收入"),   QStringLiteral("收"),      QStringLiteral("贷"),
        QStringLiteral("贷方"),   QStringLiteral("存入"),    QStringLiteral("入账"),
        QStringLiteral("credit"), QStringLiteral("cr"),      QStringLiteral("in"),
        QStringLiteral("income"), QStringLiteral("deposit"), QStringLiteral("+")};
    static const QStringList payout{
        QStringLiteral("支出"),   QStringLiteral("支"),      QStringLiteral("借"),
        QStringLiteral("借方"),   QStringLiteral("支取"),    QStringLiteral("出账"),
        QStringLiteral("debit"),  QStringLiteral("dr"),      QStringLiteral("out"),
        QStringLiteral("payout"), QStringLiteral("expense"), QStringLiteral("withdrawal"),
        QStringLiteral("-")};
    // The match is on the whole trimmed cell without regard to case: "CR" and " Credit " count,
    // but "Credit card" does not.
    const QString word = cell.trimmed().toLower();
    if (income.contains(word)) {
        return 1;
    }
    if (payout.contains(word)) {
        return -1;
    }
    return std::nullopt;
}

// A column whose cells mostly say income or payout: a "Type" column of other things
// (money types, bank transaction codes) is no kind column.
bool isKindColumn(const QList<QStringList>& rows, int column)
{
    int filled = 0;
    int kinds = 0;
    for (const QStringList& row : rows) {
        const QString cell = cellOf(row, column);
        if (!cell.trimmed().isEmpty()) {
            ++filled;
            kinds += kindOf(cell) ? 1 : 0;
        }
    }
    // More than half of the filled cells must read as a kind: 6 of 10 passes and 5 of 10 fails.
    return filled > 0 && kinds * 2 > filled;
}

// The columns the header's names give; -1 where no name fits. `rows` are the rows
// below the header, to check a kind column against.
std::array<int, FieldCount> columnsByHeader(const QStringList& header,
                                            const QList<QStringList>& rows)
{
    std::array<int, FieldCount> columns;
    columns.fill(-1);
    // A column taken by an earlier field is skipped, so "Debit/Credit", once claimed as the kind
    // column, cannot also become the payout column.
    QList<bool> taken(header.size(), false);
    for (int field = 0; field < FieldCount; ++field) {
        for (const QString& name : headerNames()[field]) {
            // Names are tried in order and, for each name, columns from left to right, so the
            // first column that matches the surest name wins.
            for (int column = 0; column < header.size() && columns[field] < 0; ++column) {
                if (taken[column] || !headerMatches(header[column], name)) {
                    continue;
                }
                // A header that names a kind column is accepted only if the data below mostly hold
                // income or payout words; otherwise the column stays free for the later fields.
                if (field != KindField || isKindColumn(rows, column)) {
                    columns[field] = column;
                    taken[column] = true;
                }
            }
            if (columns[field] >= 0) {
                break;
            }
        }
    }
    // Income without payout (or the other way) is a total's neighbour, not a pair.
    if ((columns[IncomeField] < 0) != (columns[PayoutField] < 0)) {
        // For example, with the header "Date, Credit, Amount", Credit matches income but no payout
        // column is found, so Credit is dropped and Amount remains the amount.
        columns[IncomeField] = columns[PayoutField] = -1;
    }
    if (columns[IncomeField] >= 0) {
        // A pair of income and payout columns replaces any amount column and any kind column.
        columns[AmountField] = columns[KindField] = -1;
    }
    return columns;
}

bool namesDateAndAmount(const std::array<int, FieldCount>& columns)
{
    // A header counts when it names a date and either a total amount or an income column, which by
    // now is always one half of a pair.
    return columns[DateField] >= 0 && (columns[AmountField] >= 0 || columns[IncomeField] >= 0);
}

bool namesAny(const std::array<int, FieldCount>& columns)
{
    return std::any_of(columns.begin(), columns.end(), [](int column) { return column >= 0; });
}

// The common date format that reads the most of a column's non-empty cells; empty
// when none reads most of them.
QString dateFormatOf(const QList<QStringList>& rows, int column)
{
    QString best;
    int bestCount = 0;
    int filled = 0;
    for (const QStringList& row : rows) {
        // Filled counts the cells in this column that are not blank; it is the base of the
        // majority test.
        filled += cellOf(row, column).trimmed().isEmpty() ? 0 : 1;
    }
    for (const QString& format : CsvMapping::CommonDateFormats()) {
        const DatePattern pattern(format);
        int count = 0;
        for (const QStringList& row : rows) {
            const QString cell = cellOf(row, column);
            count += !cell.trimmed().isEmpty() && pattern.Parse(cell) ? 1 : 0;
        }
        if (count > bestCount) {
            bestCount = count;
            best = format;
        }
    }
    // The winning format must read more than half of the filled cells, and a tie keeps the format
    // listed earlier in CommonDateFormats because the comparison is strict.
    return filled > 0 && bestCount * 2 > filled ? best : QString();
}

bool isAmountColumn(const QList<QStringList>& rows, int column)
{
    int filled = 0;
    int point = 0;
    int comma = 0;
    for (const QStringList& row : rows) {
        const QString cell = cellOf(row, column).trimmed();
        if (!cell.isEmpty()) {
            ++filled;
            point += StatementAmount::Parse(cell, QLatin1Char('.')) ? 1 : 0;
            comma += StatementAmount::Parse(cell, QLatin1Char(',')) ? 1 : 0;
        }
    }
    // Every filled cell must parse with the same separator: all of them with '.' or all of them
    // with ','.
    return filled > 0 && (point == filled || comma == filled);
}

QChar decimalSeparatorOf(const QList<QStringList>& rows, const QList<int>& columns)
{
    QStringList samples;
    for (const int column : columns) {
        for (const QStringList& row : rows) {
            // A column of -1, one that is not mapped, adds no samples.
            if (column >= 0) {
                samples << cellOf(row, column);
            }
        }
    }
    return StatementAmount::GuessDecimalSeparator(samples);
}

// Without header names: the first column of dates is the date, the first other
// column of amounts the amount, the longest remaining text the remark.
void guessByShape(const QList<QStringList>& rows, int width, CsvMapping& mapping)
{
    // Each loop stops as soon as its column is set, because the loop condition tests the mapping's
    // column.
    for (int column = 0; column < width && mapping.dateColumn < 0; ++column) {
        if (!dateFormatOf(rows, column).isEmpty()) {
            mapping.dateColumn = column;
        }
    }
    for (int column = 0; column < width && mapping.amountColumn < 0; ++column) {
        if (column != mapping.dateColumn && isAmountColumn(rows, column)) {
            mapping.amountColumn = column;
        }
    }
    qsizetype longest = 0;
    for (int column = 0; column < width; ++column) {
        if (column == mapping.dateColumn || column == mapping.amountColumn) {
            continue;
        }
        qsizetype length = 0;
        for (const QStringList& row : rows) {
            // Length sums the characters over the sample rows, and a tie keeps the earlier column
            // because the comparison is strict.
            length += cellOf(row, column).size();
        }
        if (length > longest) {
            longest = length;
            mapping.remarkColumn = column;
        }
    }
}

// --- mapping the rows -----------------------------------------------------

class RowMapper {
public:
    // The mapping is held by reference, so it must outlive the mapper; the date pattern is built
    // once from dateFormat.
    RowMapper(const CsvTable& table, const CsvMapping& mapping)
        : m_mapping(mapping), m_pattern(mapping.dateFormat)
    {
        // The header row is kept only to name columns in messages, and it sits at index
        // preambleRows.
        if (mapping.firstRowIsHeader && mapping.preambleRows < table.rows.size()) {
            m_header = table.rows[mapping.preambleRows];
        }
    }

    StatementLine Map(const QStringList& row, int sourceLine) const
    {
        StatementLine line;
        line.sourceLine = sourceLine;
        // The amount is read only when the date read well, so a line carries at most one problem,
        // while category, account and remark are filled in either way.
        QString problem = ReadDate(row, line);
        if (problem.isEmpty()) {
            problem = ReadAmount(row, line);
        }
        line.category = CategoryPath(cellOf(row, m_mapping.categoryColumn));
        line.account = cellOf(row, m_mapping.accountColumn).trimmed();
        line.remark = cellOf(row, m_mapping.remarkColumn).trimmed();
        if (!problem.isEmpty()) {
            line.error = StatementText::OnLine(sourceLine, problem);
        }
        return line;
    }

private:
    // "3 (Amount)" or "3": how the user knows the column.
    QString ColumnName(int column) const
    {
        // Columns are numbered from 1 for the user: index 2 titled Amount gives "3 (Amount)".
        const QString title = cellOf(m_header, column).trimmed();
        return title.isEmpty() ? QString::number(column + 1)
                               : QStringLiteral("%1 (%2)").arg(QString::number(column + 1), title);
    }

    bool Missing(const QStringList& row, int column) const
    {
        // Only a row too short for a mapped column counts as missing; an unmapped column (-1)
        // never does.
        return column >= 0 && column >= row.size();
    }

    QString ReadDate(const QStringList& row, StatementLine& line) const
    {
        const int column = m_mapping.dateColumn;
        if (Missing(row, column)) {
            return StatementText::Message("StatementRead_CsvCellMissing", {ColumnName(column)});
        }
        const QString cell = cellOf(row, column);
        const std::optional<QDate> date = m_pattern.Parse(cell);
        if (!date) {
            return StatementText::Message("StatementRead_CsvBadDate",
                                          {ColumnName(column), cell.trimmed(), m_pattern.Format()});
        }
        line.date = *date;
        return QString();
    }

    // The amount of one column: nothing for an empty cell; `problem` set when the
    // cell is there but no amount.
    std::optional<Money> ReadMoney(const QStringList& row, int column, QString& problem) const
    {
        if (Missing(row, column)) {
            problem = StatementText::Message("StatementRead_CsvCellMissing", {ColumnName(column)});
            return std::nullopt;
        }
        const QString cell = cellOf(row, column);
        // An empty cell is neither an amount nor a problem; in an income and payout pair, one of
        // the two cells is often empty.
        if (cell.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<Money> money = StatementAmount::Parse(cell, m_mapping.decimalSeparator);
        if (!money) {
            problem =
                StatementText::Message("StatementRead_CsvBadAmount", {ColumnName(column), cell});
        }
        return money;
    }

    QString ReadAmount(const QStringList& row, StatementLine& line) const
    {
        QString problem;
        if (m_mapping.amountColumn >= 0) {
            const std::optional<Money> amount = ReadMoney(row, m_mapping.amountColumn, problem);
            // A missing or bad amount leaves zero here; since a problem is already set, the
            // zero-amount check below does not replace it.
            line.amount = amount.value_or(Money());
            if (problem.isEmpty() && m_mapping.kindColumn >= 0) {
                problem = ApplyKind(row, line);
            }
        } else {
            const auto income = m_mapping.incomeColumn >= 0
                                    ? ReadMoney(row, m_mapping.incomeColumn, problem)
                                    : std::nullopt;
            // The payout column is read only when the income column raised no problem, so the
            // first problem stands.
            const auto payout = m_mapping.payoutColumn >= 0 && problem.isEmpty()
                                    ? ReadMoney(row, m_mapping.payoutColumn, problem)
                                    : std::nullopt;
            const Money out = payout.value_or(Money());
            // Payout counts as money out whatever its sign: income empty and payout 12.50 or
            // -12.50 both give -12.50, and income 100 with payout empty gives 100.
            line.amount = income.value_or(Money()) - (out < Money() ? -out : out);
        }
        // A zero amount, which includes a row whose amount cells are all empty, becomes an error
        // on the line.
        if (problem.isEmpty() && line.amount.isZero()) {
            problem = StatementText::Message("StatementRead_ZeroAmount");
        }
        return problem;
    }

    // A kind column decides the sign: banks that write one write the amount unsigned.
    QString ApplyKind(const QStringList& row, StatementLine& line) const
    {
        const int column = m_mapping.kindColumn;
        if (Missing(row, column)) {
            return StatementText::Message("StatementRead_CsvCellMissing", {ColumnName(column)});
        }
        const std::optional<int> sign = kindOf(cellOf(row, column));
        if (!sign) {
            return StatementText::Message("StatementRead_CsvBadKind",
                                          {ColumnName(column), cellOf(row, column)});
        }
        // The cell's own sign is dropped: a payout word with 30 or with -30 gives -30.
        const Money size = line.amount < Money() ? -line.amount : line.amount;
        line.amount = *sign > 0 ? size : -size;
        return QString();
    }

    // "Food / Groceries" and "Food:Groceries" alike give "Food:Groceries".
    static QString CategoryPath(const QString& cell)
    {
        // Only ':' separates levels; each level is trimmed and empty ones are dropped, so " Food :
        // : Groceries " gives "Food:Groceries".
        QStringList levels = cell.split(QLatin1Char(':'));
        for (QString& level : levels) {
            level = level.trimmed();
        }
        levels.removeAll(QString());
        return levels.join(QLatin1Char(':'));
    }

    const CsvMapping& m_mapping;
    DatePattern m_pattern;
    QStringList m_header;
};

}  // namespace

QStringList CsvMapping::CommonDateFormats()
{
    return {
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy.M.d"),
        QStringLiteral("yyyyMMdd"),   QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy"),
        QStringLiteral("M/d/yyyy"),   QStringLiteral("d-M-yyyy"), QStringLiteral("yyyy年M月d日"),
        QStringLiteral("d.M.yy"),     QStringLiteral("d/M/yy"),   QStringLiteral("M/d/yy")};
}

CsvMapping CsvMapping::Guess(const CsvTable& table)
{
    CsvMapping mapping;
    // With no rows nothing can be guessed, so the mapping keeps its defaults.
    if (table.rows.isEmpty()) {
        return mapping;
    }
    // The header: the first of the first rows that names a date and an amount (banks
    // put a summary above it), else the first row when it names anything.
    std::array<int, FieldCount> named;
    named.fill(-1);
    int headerRow = -1;
    // Each candidate header row is checked against the up to 50 rows below it.
    for (int row = 0; row < std::min<qsizetype>(table.rows.size(), preambleSearchRows); ++row) {
        named = columnsByHeader(table.rows[row], table.rows.mid(row + 1, sampleRows));
        if (namesDateAndAmount(named)) {
            headerRow = row;
            break;
        }
    }
    if (headerRow < 0) {
        // When no row names both, the first row is still taken as the header if it names at least
        // one field, and its names are used.
        named = columnsByHeader(table.rows.first(), table.rows.mid(1, sampleRows));
        headerRow = namesAny(named) ? 0 : -1;
    }
    mapping.firstRowIsHeader = headerRow >= 0;
    if (headerRow >= 0) {
        mapping.preambleRows = headerRow;
    } else {
        // Without a header, leading lines unlike the rest are the bank's summary.
        while (mapping.preambleRows < table.rowProblems.size() &&
               !table.rowProblems[mapping.preambleRows].isEmpty()) {
            ++mapping.preambleRows;
        }
    }
    // Sample rows start after the preamble and the header, up to 50 of them; width is the length
    // of the longest of them.
    const QList<QStringList> rows =
        table.rows.mid(mapping.preambleRows + (mapping.firstRowIsHeader ? 1 : 0), sampleRows);
    int width = 0;
    for (const QStringList& row : rows) {
        width = std::max(width, int(row.size()));
    }
    if (mapping.firstRowIsHeader) {
        mapping.dateColumn = named[DateField];
        mapping.kindColumn = named[KindField];
        mapping.amountColumn = named[AmountField];
        mapping.incomeColumn = named[IncomeField];
        mapping.payoutColumn = named[PayoutField];
        mapping.categoryColumn = named[CategoryField];
        mapping.accountColumn = named[AccountField];
        mapping.remarkColumn = named[RemarkField];
    }
    // The shape guess fills only what the names left open, and the remark comes from it only when
    // there is no header.
    if (mapping.dateColumn < 0 || (mapping.amountColumn < 0 && mapping.incomeColumn < 0)) {
        CsvMapping shaped;
        guessByShape(rows, width, shaped);
        if (mapping.dateColumn < 0) {
            mapping.dateColumn = shaped.dateColumn;
        }
        // A named date column of plain digits may be picked by the shape guess as the amount, and
        // is refused here.
        if (mapping.amountColumn < 0 && mapping.incomeColumn < 0 &&
            shaped.amountColumn != mapping.dateColumn) {
            mapping.amountColumn = shaped.amountColumn;
        }
        if (!mapping.firstRowIsHeader) {
            mapping.remarkColumn = shaped.remarkColumn;
        }
    }
    const QString format =
        mapping.dateColumn >= 0 ? dateFormatOf(rows, mapping.dateColumn) : QString();
    // When no format reads most cells, the mapping keeps its default dateFormat.
    if (!format.isEmpty()) {
        mapping.dateFormat = format;
    }
    // The separator is guessed from whichever of the three amount columns are mapped.
    mapping.decimalSeparator = decimalSeparatorOf(
        rows, {mapping.amountColumn, mapping.incomeColumn, mapping.payoutColumn});
    return mapping;
}

StatementFile MapCsv(const CsvTable& table, const CsvMapping& mapping)
{
    StatementFile file;
    // A table that failed to read passes its error on and produces no lines.
    if (!table.error.isEmpty()) {
        file.error = table.error;
        return file;
    }
    if (mapping.dateColumn < 0) {
        file.error = StatementText::Message("StatementRead_CsvNoDateColumn");
        return file;
    }
    if (mapping.amountColumn < 0 && mapping.incomeColumn < 0 && mapping.payoutColumn < 0) {
        file.error = StatementText::Message("StatementRead_CsvNoAmountColumn");
        return file;
    }
    const RowMapper mapper(table, mapping);
    // The data start after the preamble and, when there is one, the header.
    const int first = mapping.preambleRows + (mapping.firstRowIsHeader ? 1 : 0);
    file.lines.reserve(table.rows.size());
    for (int i = first; i < table.rows.size(); ++i) {
        StatementLine line = mapper.Map(table.rows[i], table.sourceLines.value(i));
        // A problem the table found for the row replaces any problem the mapper found.
        if (!table.rowProblems.value(i).isEmpty()) {
            line.error = table.rowProblems[i];
        }
        file.lines << line;
    }
    // A file with nothing below its header or preamble becomes an error for the whole file.
    if (file.lines.isEmpty()) {
        file.error = StatementText::Message("StatementRead_NoEntries");
    }
    return file;
}
