#include "bankimport/csvmapping.h"

#include <array>
#include <optional>

#include "bankimport/datepattern.h"
#include "bankimport/statementamount.h"
#include "bankimport/statementtext.h"

namespace {

// How many data rows the guess looks at.
const int sampleRows = 50;

enum Field {
    DateField,
    AmountField,
    IncomeField,
    PayoutField,
    CategoryField,
    AccountField,
    RemarkField,
    FieldCount
};

// Header names per field, the surest first. Latin names match whole words, Chinese
// names anywhere in the header ("交易日期" holds "日期").
const std::array<QStringList, FieldCount>& headerNames()
{
    static const std::array<QStringList, FieldCount> names{
        QStringList{QStringLiteral("date"), QStringLiteral("booking date"),
                    QStringLiteral("transaction date"), QStringLiteral("posting date"),
                    QStringLiteral("value date"), QStringLiteral("datum"),
                    QStringLiteral("buchungstag"), QStringLiteral("日期"),
                    QStringLiteral("交易时间"), QStringLiteral("时间"), QStringLiteral("day")},
        QStringList{QStringLiteral("amount"), QStringLiteral("betrag"), QStringLiteral("sum"),
                    QStringLiteral("value"), QStringLiteral("金额"), QStringLiteral("交易额"),
                    QStringLiteral("money")},
        QStringList{QStringLiteral("income"), QStringLiteral("credit"), QStringLiteral("deposit"),
                    QStringLiteral("paid in"), QStringLiteral("money in"), QStringLiteral("收入"),
                    QStringLiteral("存入"), QStringLiteral("贷方")},
        QStringList{QStringLiteral("payout"), QStringLiteral("debit"), QStringLiteral("withdrawal"),
                    QStringLiteral("expense"), QStringLiteral("paid out"),
                    QStringLiteral("money out"), QStringLiteral("支出"), QStringLiteral("取出"),
                    QStringLiteral("借方")},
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
        if (c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

// " word word " from a header: lower case, anything but letters and digits a space.
QString headerWords(const QString& header)
{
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
    return headerWords(header).contains(QLatin1Char(' ') + name + QLatin1Char(' '));
}

// The columns the header's names give; -1 where no name fits.
std::array<int, FieldCount> columnsByHeader(const QStringList& header)
{
    std::array<int, FieldCount> columns;
    columns.fill(-1);
    QList<bool> taken(header.size(), false);
    for (int field = 0; field < FieldCount; ++field) {
        for (const QString& name : headerNames()[field]) {
            for (int column = 0; column < header.size() && columns[field] < 0; ++column) {
                if (!taken[column] && headerMatches(header[column], name)) {
                    columns[field] = column;
                    taken[column] = true;
                }
            }
            if (columns[field] >= 0) {
                break;
            }
        }
    }
    return columns;
}

QString cellOf(const QStringList& row, int column)
{
    return column >= 0 && column < row.size() ? row[column] : QString();
}

// The common date format that reads the most of a column's non-empty cells; empty
// when none reads most of them.
QString dateFormatOf(const QList<QStringList>& rows, int column)
{
    QString best;
    int bestCount = 0;
    int filled = 0;
    for (const QStringList& row : rows) {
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
    return filled > 0 && (point == filled || comma == filled);
}

QChar decimalSeparatorOf(const QList<QStringList>& rows, const QList<int>& columns)
{
    QStringList samples;
    for (const int column : columns) {
        for (const QStringList& row : rows) {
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
    RowMapper(const CsvTable& table, const CsvMapping& mapping)
        : m_mapping(mapping), m_pattern(mapping.dateFormat)
    {
        if (mapping.firstRowIsHeader && !table.rows.isEmpty()) {
            m_header = table.rows.first();
        }
    }

    StatementLine Map(const QStringList& row, int sourceLine) const
    {
        StatementLine line;
        line.sourceLine = sourceLine;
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
        const QString title = cellOf(m_header, column).trimmed();
        return title.isEmpty() ? QString::number(column + 1)
                               : QStringLiteral("%1 (%2)").arg(QString::number(column + 1), title);
    }

    bool Missing(const QStringList& row, int column) const
    {
        return column >= 0 && column >= row.size();
    }

    QString ReadDate(const QStringList& row, StatementLine& line) const
    {
        const int column = m_mapping.dateColumn;
        if (Missing(row, column)) {
            return StatementText::Message("StatementImport_CsvCellMissing", {ColumnName(column)});
        }
        const QString cell = row[column];
        const std::optional<QDate> date = m_pattern.Parse(cell);
        if (!date) {
            return StatementText::Message("StatementImport_CsvBadDate",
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
            problem =
                StatementText::Message("StatementImport_CsvCellMissing", {ColumnName(column)});
            return std::nullopt;
        }
        const QString cell = row[column].trimmed();
        if (cell.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<Money> money = StatementAmount::Parse(cell, m_mapping.decimalSeparator);
        if (!money) {
            problem =
                StatementText::Message("StatementImport_CsvBadAmount", {ColumnName(column), cell});
        }
        return money;
    }

    QString ReadAmount(const QStringList& row, StatementLine& line) const
    {
        QString problem;
        if (m_mapping.amountColumn >= 0) {
            const std::optional<Money> amount = ReadMoney(row, m_mapping.amountColumn, problem);
            line.amount = amount.value_or(Money());
        } else {
            const auto income = m_mapping.incomeColumn >= 0
                                    ? ReadMoney(row, m_mapping.incomeColumn, problem)
                                    : std::nullopt;
            const auto payout = m_mapping.payoutColumn >= 0 && problem.isEmpty()
                                    ? ReadMoney(row, m_mapping.payoutColumn, problem)
                                    : std::nullopt;
            const Money out = payout.value_or(Money());
            line.amount = income.value_or(Money()) - (out < Money() ? -out : out);
        }
        if (problem.isEmpty() && line.amount.isZero()) {
            problem = StatementText::Message("StatementImport_ZeroAmount");
        }
        return problem;
    }

    // "Food / Groceries" and "Food:Groceries" alike give "Food:Groceries".
    static QString CategoryPath(const QString& cell)
    {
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
    if (table.rows.isEmpty()) {
        return mapping;
    }
    const std::array<int, FieldCount> named = columnsByHeader(table.rows.first());
    const bool anyNamed = named[DateField] >= 0 || named[AmountField] >= 0 ||
                          named[IncomeField] >= 0 || named[PayoutField] >= 0;
    mapping.firstRowIsHeader = anyNamed;
    const QList<QStringList> rows = table.rows.mid(mapping.firstRowIsHeader ? 1 : 0, sampleRows);
    int width = 0;
    for (const QStringList& row : rows) {
        width = std::max(width, int(row.size()));
    }
    if (anyNamed) {
        mapping.dateColumn = named[DateField];
        mapping.amountColumn = named[AmountField];
        mapping.incomeColumn = named[IncomeField];
        mapping.payoutColumn = named[PayoutField];
        mapping.categoryColumn = named[CategoryField];
        mapping.accountColumn = named[AccountField];
        mapping.remarkColumn = named[RemarkField];
        if (mapping.amountColumn >= 0 && mapping.incomeColumn >= 0 && mapping.payoutColumn >= 0) {
            mapping.amountColumn = -1;  // separate columns say more than a total beside them
        }
        if (mapping.amountColumn < 0 && (mapping.incomeColumn < 0 || mapping.payoutColumn < 0)) {
            mapping.incomeColumn = mapping.payoutColumn = -1;
        }
    }
    if (mapping.dateColumn < 0 || (mapping.amountColumn < 0 && mapping.incomeColumn < 0)) {
        CsvMapping shaped;
        guessByShape(rows, width, shaped);
        if (mapping.dateColumn < 0) {
            mapping.dateColumn = shaped.dateColumn;
        }
        if (mapping.amountColumn < 0 && mapping.incomeColumn < 0 &&
            shaped.amountColumn != mapping.dateColumn) {
            mapping.amountColumn = shaped.amountColumn;
        }
        if (!anyNamed) {
            mapping.remarkColumn = shaped.remarkColumn;
        }
    }
    const QString format =
        mapping.dateColumn >= 0 ? dateFormatOf(rows, mapping.dateColumn) : QString();
    if (!format.isEmpty()) {
        mapping.dateFormat = format;
    }
    mapping.decimalSeparator = decimalSeparatorOf(
        rows, {mapping.amountColumn, mapping.incomeColumn, mapping.payoutColumn});
    return mapping;
}

StatementFile MapCsv(const CsvTable& table, const CsvMapping& mapping)
{
    StatementFile file;
    if (!table.error.isEmpty()) {
        file.error = table.error;
        return file;
    }
    if (mapping.dateColumn < 0) {
        file.error = StatementText::Message("StatementImport_CsvNoDateColumn");
        return file;
    }
    if (mapping.amountColumn < 0 && mapping.incomeColumn < 0 && mapping.payoutColumn < 0) {
        file.error = StatementText::Message("StatementImport_CsvNoAmountColumn");
        return file;
    }
    const RowMapper mapper(table, mapping);
    const int first = mapping.firstRowIsHeader ? 1 : 0;
    file.lines.reserve(table.rows.size());
    for (int i = first; i < table.rows.size(); ++i) {
        StatementLine line = mapper.Map(table.rows[i], table.sourceLines.value(i));
        if (!table.rowProblems.value(i).isEmpty()) {
            line.error = table.rowProblems[i];
        }
        file.lines << line;
    }
    if (file.lines.isEmpty()) {
        file.error = StatementText::Message("StatementImport_NoEntries");
    }
    return file;
}
