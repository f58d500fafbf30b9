/*
 * Turns the text of a Quicken interchange file into statement lines in two passes. QifParser::Read
 * first walks the text line by line: "!" headers switch the current section, field lines of
 * statement sections collect into QifEntry records with their splits, account blocks set the
 * account that following entries carry, and other sections only count their entries for a note.
 * Once all lines are read, BuildLines settles the date order and decimal separator from every
 * entry at once, converts each entry into one line or one per split, and merges the skip notes in
 * by source line. A field line before any header ends reading with an error, while a bad date or
 * amount only marks its own line.
 */
#include "bankimport/qifreader.h"

#include <QList>
#include <QStringList>
#include <optional>

#include "bankimport/csvtable.h"
#include "bankimport/statementamount.h"
#include "bankimport/statementtext.h"

namespace {

// One split of an entry; line is the number of its S line, or of the E or $ line that opened it
// when no S came first.
struct QifSplit {
    int line = 0;
    QString category;
    QString memo;
    QString amount;
};

// One entry as the file spells it, before dates and amounts are read.
struct QifEntry {
    // Number of the entry's first field line, used in its error messages.
    int line = 0;
    // The account in force when the entry's first field was read.
    QString account;
    QString date;
    QString amount;
    QString payee;
    QString memo;
    QString category;
    QList<QifSplit> splits;
    // Set by the first field; FinishEntry keeps only entries where it is set, so "^" right after
    // "^" adds nothing.
    bool hasFields = false;
};

// A date field taken apart: three numbers, the first a year in "2024-01-31".
struct QifDate {
    // Without yearFirst these are the first two numbers in the file's order, read as day or month
    // later by DecideDateOrder; with it, month then day.
    int first = 0;
    int second = 0;
    int year = 0;
    bool yearFirst = false;
};

// None until the first "!" header; Skipped marks sections whose fields are only counted.
enum class Section { None, Entries, Account, Skipped };

// "Bank", "Cash", "CCard" and Quicken's other asset and liability accounts hold
// entries of money in and out; every other list is not a statement.
bool isStatementType(const QString& type)
{
    // Compared after trimming and lowering, so "!Type:CCard " and "!type:ccard" both match.
    static const QStringList types{QStringLiteral("bank"), QStringLiteral("cash"),
                                   QStringLiteral("ccard"), QStringLiteral("oth a"),
                                   QStringLiteral("oth l")};
    return types.contains(type.trimmed().toLower());
}

// Years of three or more digits are taken as written; shorter ones get a century: "24" after an
// apostrophe becomes 2024, and so does "24" without one because it is below 70, while "85" without
// one becomes 1985.
int yearOf(const QString& digits, bool afterApostrophe)
{
    const int value = digits.toInt();
    if (digits.size() > 2) {
        return value;
    }
    // Quicken writes the years from 2000 on after an apostrophe ("1/31'24").
    return afterApostrophe || value < 70 ? 2000 + value : 1900 + value;
}

// Spaces are dropped first, so "1/31' 24" reads like "1/31'24". Only ASCII digits and the marks /
// - . ' are allowed, each mark ending a part, and the text must give exactly three parts;
// "31.01.2024" gives 31, 1, 2024 with yearFirst false.
std::optional<QifDate> splitDate(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    const bool apostrophe = compact.contains(QLatin1Char('\''));
    QStringList parts;
    QString part;
    for (const QChar c : compact) {
        if (c.isDigit() && c.unicode() < 128) {
            part += c;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                   c == QLatin1Char('\'')) {
            parts << part;
            part.clear();
        } else {
            return std::nullopt;
        }
    }
    parts << part;
    if (parts.size() != 3) {
        return std::nullopt;
    }
    // Two marks in a row or a mark at either end leave an empty part, and no part may exceed four
    // digits.
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 4) {
            return std::nullopt;
        }
    }
    QifDate date;
    // A four-digit first part means year, month, day in that order, as in "2024-01-31".
    if (parts[0].size() == 4) {
        date.yearFirst = true;
        date.year = parts[0].toInt();
        date.first = parts[1].toInt();
        date.second = parts[2].toInt();
    } else {
        date.first = parts[0].toInt();
        date.second = parts[1].toInt();
        date.year = yearOf(parts[2], apostrophe);
    }
    return date;
}

// All reading state lives in members: m_entry is the entry being collected, m_entries those
// already closed, m_notes the skip notes, and m_file the result Read returns.
class QifParser {
public:
    explicit QifParser(const QString& text) : m_lines(text.split(QLatin1Char('\n'))) {}

    StatementFile Read()
    {
        // Lines are numbered from 1 for messages.
        for (int i = 0; i < m_lines.size(); ++i) {
            QString line = m_lines[i];
            if (line.endsWith(QLatin1Char('\r'))) {
                line.chop(1);
            }
            // ReadLine fails only for a field before any header; the file then carries that single
            // error and no lines.
            if (!ReadLine(i + 1, line)) {
                return m_file;
            }
        }
        // Closes the last section so its open entry, account name and skip count are kept.
        EndSection();
        // A section still None means no header was met, which here means the file had no non-blank
        // line at all.
        if (m_section == Section::None && m_file.error.isEmpty()) {
            m_file.error = StatementText::Message("StatementRead_FileEmpty");
        }
        if (!m_file.error.isEmpty()) {
            return m_file;
        }
        BuildLines();
        // Skip notes count as lines, so NoEntries comes only when there are neither entries nor
        // notes.
        if (m_file.lines.isEmpty()) {
            m_file.error = StatementText::Message("StatementRead_NoEntries");
        }
        return m_file;
    }

private:
    bool ReadLine(int number, const QString& text)
    {
        const QString line = text.trimmed();
        if (line.isEmpty()) {
            return true;
        }
        if (line.startsWith(QLatin1Char('!'))) {
            StartSection(number, line);
            return true;
        }
        if (m_section == Section::None) {
            m_file.error = StatementText::OnLine(
                number, StatementText::Message("StatementRead_QifNoHeader", {line.left(40)}));
            return false;
        }
        // The first character names the field and the rest is its value; a lone "^" gives an empty
        // value.
        const QChar field = line[0];
        const QString value = line.mid(1).trimmed();
        switch (m_section) {
            case Section::Entries:
                ReadEntryField(number, field, value);
                break;
            case Section::Account:
                ReadAccountField(field, value);
                break;
            case Section::Skipped:
                // Each "^" closes one skipped entry, and m_skippedPending says fields followed the
                // last "^": "D, T, ^, D" counts 1 here and 2 once EndSection adds the open one.
                m_skippedEntries += field == QLatin1Char('^') ? 1 : 0;
                m_skippedPending = field != QLatin1Char('^');
                break;
            default:
                break;
        }
        return true;
    }

    void StartSection(int number, const QString& header)
    {
        // Ends the previous section first, so its open entry, account name or skip count is
        // settled under the old section.
        EndSection();
        const QString lower = header.toLower();
        if (lower.startsWith(QLatin1String("!type:"))) {
            // The type keeps the header's case; isStatementType lowers it itself.
            const QString type = header.mid(6);
            m_section = isStatementType(type) ? Section::Entries : Section::Skipped;
        } else if (lower == QLatin1String("!account")) {
            m_section = Section::Account;
            // A new account block starts without a name; m_account keeps the previous account
            // until this block ends.
            m_accountName.clear();
        } else {
            // Quicken's switches (!Option:AutoSwitch) hold no entries and so go unmentioned.
            m_section = Section::Skipped;
        }
        m_sectionLine = number;
        m_sectionHeader = header;
    }

    void EndSection()
    {
        FinishEntry();
        if (m_section == Section::Account && !m_accountName.isEmpty()) {
            m_account = m_accountName;  // an account block without its closing "^"
        }
        // The open skipped entry counts only if fields followed the last "^".
        const int entries = m_skippedEntries + (m_skippedPending ? 1 : 0);
        if (m_section == Section::Skipped && entries > 0) {
            StatementLine note;
            // The note takes the header's line number, by which BuildLines places it among the
            // entries.
            note.sourceLine = m_sectionLine;
            note.error = StatementText::OnLine(
                m_sectionLine, StatementText::Message("StatementRead_QifSectionSkipped",
                                                      {m_sectionHeader, entries}));
            m_notes << note;
        }
        m_skippedEntries = 0;
        m_skippedPending = false;
    }

    void ReadAccountField(QChar field, const QString& value)
    {
        // m_account changes only at "^" or at the block's end, so entries already read keep the
        // earlier account.
        if (field == QLatin1Char('N')) {
            m_accountName = value;
        } else if (field == QLatin1Char('^')) {
            m_account = m_accountName;
        }
    }

    void ReadEntryField(int number, QChar field, const QString& value)
    {
        // A second date starts the next entry where a writer left out the "^" between.
        if (field == QLatin1Char('^') || (field == QLatin1Char('D') && !m_entry.date.isEmpty())) {
            // For "D" the new date is then stored in the fresh entry below.
            FinishEntry();
            if (field == QLatin1Char('^')) {
                return;
            }
        }
        // The first field of an entry fixes its line number and the account it books on.
        if (!m_entry.hasFields) {
            m_entry.line = number;
            m_entry.account = m_account;
            m_entry.hasFields = true;
        }
        switch (field.unicode()) {
            case 'D':
                m_entry.date = value;
                break;
            case 'T':
                m_entry.amount = value;
                break;
            case 'U':
                // U fills the amount only when no T came before it; a later T still replaces it.
                if (m_entry.amount.isEmpty()) {
                    m_entry.amount = value;
                }
                break;
            case 'P':
                m_entry.payee = value;
                break;
            case 'M':
                m_entry.memo = value;
                break;
            case 'L':
                m_entry.category = value;
                break;
            case 'S':
                // Each S opens a new split with its category; the E and $ lines after it fill that
                // split.
                m_entry.splits.append({number, value, {}, {}});
                break;
            case 'E':
                CurrentSplit(number).memo = value;
                break;
            case '$':
                CurrentSplit(number).amount = value;
                break;
            default:
                break;  // number, cleared flag, address lines, percentages: nothing to book
        }
    }

    // The split an E or $ field belongs to; one without its S line has no category.
    QifSplit& CurrentSplit(int number)
    {
        if (m_entry.splits.isEmpty()) {
            m_entry.splits.append({number, {}, {}, {}});
        }
        return m_entry.splits.last();
    }

    void FinishEntry()
    {
        // An entry with no fields, as between two "^", is dropped.
        if (m_entry.hasFields) {
            m_entries << m_entry;
        }
        m_entry = QifEntry();
    }

    // --- from entries to lines ---------------------------------------------

    // Day first when more dates can only be read so ("31/01/2024") than only month first.
    void DecideDateOrder()
    {
        // Only unambiguous dates vote: "31/01/2024" counts for day first, "01/31/2024" for month
        // first, "05/06/2024" for neither.
        int dayFirst = 0;
        int monthFirst = 0;
        for (const QifEntry& entry : m_entries) {
            const std::optional<QifDate> date = splitDate(entry.date);
            if (date && !date->yearFirst) {
                dayFirst += date->first > 12 && date->second <= 12 ? 1 : 0;
                monthFirst += date->second > 12 && date->first <= 12 ? 1 : 0;
            }
        }
        // A tie, including no votes at all, keeps month first, so a file of only ambiguous dates
        // reads "05/06/2024" as May 6.
        m_dayFirst = dayFirst > monthFirst;
    }

    // Amounts of entries and splits vote together, so every line of the file is read with one
    // separator.
    void DecideDecimalSeparator()
    {
        QStringList amounts;
        for (const QifEntry& entry : m_entries) {
            amounts << entry.amount;
            for (const QifSplit& split : entry.splits) {
                amounts << split.amount;
            }
        }
        m_decimal = StatementAmount::GuessDecimalSeparator(amounts);
    }

    std::optional<QDate> DateOf(const QString& text) const
    {
        const std::optional<QifDate> parts = splitDate(text);
        if (!parts) {
            return std::nullopt;
        }
        // Year-first dates are always month then day; the others swap only when m_dayFirst is set.
        const int month = parts->yearFirst || !m_dayFirst ? parts->first : parts->second;
        const int day = parts->yearFirst || !m_dayFirst ? parts->second : parts->first;
        const QDate date(parts->year, month, day);
        // QDate rejects impossible dates such as 2/30, which then become a bad-date error.
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }

    // "Food:Groceries/Holiday" books on "Food:Groceries": what follows "/" is a class.
    static QString CategoryPath(const QString& text)
    {
        QString path = text;
        // A bracketed name is kept up to and including its "]", dropping anything after it:
        // "[Savings]/X" gives "[Savings]"; without a "]" the text is kept whole.
        if (path.startsWith(QLatin1Char('['))) {
            const qsizetype close = path.indexOf(QLatin1Char(']'));
            return close > 0 ? path.left(close + 1) : path;
        }
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            path.truncate(slash);
        }
        // Levels are trimmed and empty ones dropped: " Food : :Groceries" gives "Food:Groceries".
        QStringList levels = path.split(QLatin1Char(':'));
        for (QString& level : levels) {
            level = level.trimmed();
        }
        levels.removeAll(QString());
        return levels.join(QLatin1Char(':'));
    }

    static QString Remark(const QString& payee, const QString& memo)
    {
        // Either part alone, or a memo equal to the payee, gives just that text; two different
        // ones join as "Shop - Receipt".
        if (payee.isEmpty() || memo.isEmpty() || payee == memo) {
            return payee.isEmpty() ? memo : payee;
        }
        return payee + QStringLiteral(" - ") + memo;
    }

    // The line's amount from `text`, or its error.
    void ReadAmount(const QString& text, int number, StatementLine& line) const
    {
        // A line that already failed, such as on its date, keeps that first error and gets no
        // amount.
        if (!line.error.isEmpty()) {
            return;
        }
        if (text.isEmpty()) {
            line.error =
                StatementText::OnLine(number, StatementText::Message("StatementRead_QifNoAmount"));
            return;
        }
        const std::optional<Money> amount = StatementAmount::Parse(text, m_decimal);
        if (!amount) {
            line.error = StatementText::OnLine(
                number, StatementText::Message("StatementRead_QifBadAmount", {text}));
        } else if (amount->isZero()) {
            // A zero amount is reported as an error rather than set on the line.
            line.error =
                StatementText::OnLine(number, StatementText::Message("StatementRead_ZeroAmount"));
        } else {
            line.amount = *amount;
        }
    }

    StatementLine BaseLine(const QifEntry& entry) const
    {
        // The date and account shared by every line of an entry; a missing or unreadable date is
        // the error each of those lines carries.
        StatementLine line;
        line.sourceLine = entry.line;
        line.account = entry.account;
        if (entry.date.isEmpty()) {
            line.error = StatementText::OnLine(entry.line,
                                               StatementText::Message("StatementRead_QifNoDate"));
        } else if (const std::optional<QDate> date = DateOf(entry.date)) {
            line.date = *date;
        } else {
            line.error = StatementText::OnLine(
                entry.line, StatementText::Message("StatementRead_QifBadDate", {entry.date}));
        }
        return line;
    }

    void AddEntry(const QifEntry& entry)
    {
        const StatementLine base = BaseLine(entry);
        // Without splits the entry gives one line with its own category, memo and total.
        if (entry.splits.isEmpty()) {
            StatementLine line = base;
            line.category = CategoryPath(entry.category);
            line.remark = Remark(entry.payee, entry.memo);
            ReadAmount(entry.amount, entry.line, line);
            m_file.lines << line;
            return;
        }
        Money splitTotal;
        bool allRead = true;
        for (const QifSplit& split : entry.splits) {
            StatementLine line = base;
            // Each split line points at its own line and uses the entry's memo when the split has
            // none.
            line.sourceLine = split.line;
            line.category = CategoryPath(split.category);
            line.remark = Remark(entry.payee, split.memo.isEmpty() ? entry.memo : split.memo);
            ReadAmount(split.amount, split.line, line);
            // allRead stays true only while every split got a nonzero amount; once one failed, no
            // rest is computed.
            allRead = allRead && !line.amount.isZero();
            splitTotal += line.amount;
            m_file.lines << line;
        }
        AddUnsplitRest(entry, base, splitTotal, allRead);
    }

    // Splits that do not add up to the entry's total leave a rest no split books:
    // it is shown, so that no money of the file goes unmentioned.
    void AddUnsplitRest(const QifEntry& entry, const StatementLine& base, Money splitTotal,
                        bool allRead)
    {
        const std::optional<Money> total = StatementAmount::Parse(entry.amount, m_decimal);
        // No rest line when a split failed, the total cannot be read, or the splits match it
        // exactly.
        if (!allRead || !total || *total == splitTotal) {
            return;
        }
        StatementLine rest = base;
        // Example: a total of -100.00 with splits of -60.00 and -30.00 gives a rest line of -10.00
        // under the entry's own category.
        rest.amount = *total - splitTotal;
        rest.category = CategoryPath(entry.category);
        rest.remark = Remark(entry.payee, entry.memo);
        // The rest line carries the mismatch as its error, naming both sums.
        rest.error = StatementText::OnLine(
            entry.line,
            StatementText::Message("StatementRead_QifSplitsDoNotAddUp",
                                   {QVariant::fromValue(splitTotal), QVariant::fromValue(*total)}));
        m_file.lines << rest;
    }

    void BuildLines()
    {
        // Both decisions look at every entry, so they must come before any entry is converted.
        DecideDateOrder();
        DecideDecimalSeparator();
        // Entries and notes of skipped sections in the order of their lines.
        int note = 0;
        for (const QifEntry& entry : m_entries) {
            // Entries and notes are each in file order; notes whose header line comes before the
            // entry go first.
            while (note < m_notes.size() && m_notes[note].sourceLine < entry.line) {
                m_file.lines << m_notes[note++];
            }
            AddEntry(entry);
        }
        while (note < m_notes.size()) {
            m_file.lines << m_notes[note++];
        }
    }

    QStringList m_lines;
    StatementFile m_file;
    Section m_section = Section::None;
    // Line and text of the current header, used for its skip note.
    int m_sectionLine = 0;
    QString m_sectionHeader;
    int m_skippedEntries = 0;
    bool m_skippedPending = false;
    // Name collected in the current account block, not yet applied.
    QString m_accountName;
    // Account given to each entry started from now on.
    QString m_account;
    QifEntry m_entry;
    QList<QifEntry> m_entries;
    QList<StatementLine> m_notes;
    // Set by DecideDateOrder; false reads day-month-year dates as month first.
    bool m_dayFirst = false;
    // "." until DecideDecimalSeparator runs.
    QChar m_decimal = QLatin1Char('.');
};

}  // namespace

// Decodes the bytes with the encoding CsvReader detects, then parses the text.
StatementFile ReadQif(const QByteArray& bytes)
{
    return QifParser(CsvReader::Decode(bytes, CsvReader::DetectEncoding(bytes))).Read();
}
