#include "bankimport/ofxreader.h"

#include <libofx/libofx.h>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "bankimport/datepattern.h"
#include "bankimport/statementreader.h"
#include "bankimport/statementtext.h"

namespace {

// A transaction as the file spells it, found before libofx reads the file: where it
// starts, its bank's id and its posting date as written (the day the bank meant,
// whatever time zone libofx converts through).
struct OfxEntry {
    int line = 0;
    QString fitId;
    QString posted;
    bool taken = false;
};

// Ledger amounts have thirteen digits before the point at most.
constexpr double largestAmount = 1e13;

QString lower(const QString& text)
{
    return text.toLower();
}

// The text after `<tag>` on `line` up to the next tag or the line's end.
QString elementText(const QString& line, const QString& tag)
{
    const qsizetype at = lower(line).indexOf(tag);
    if (at < 0) {
        return QString();
    }
    const qsizetype start = at + tag.size();
    const qsizetype end = line.indexOf(QLatin1Char('<'), start);
    return line.mid(start, end < 0 ? -1 : end - start).trimmed();
}

QStringList linesOf(const QByteArray& bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QString text = QString::fromLatin1(bom ? bytes.mid(3) : bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The line and text of a damaged header, or nothing when the header is sound.
struct HeaderFault {
    int line = 0;
    QString text;
};

// The KEY:VALUE fields of a 1.x header, one a line or (as some banks write them)
// several on one line, up to the blank line or the <OFX> that ends the header.
std::optional<HeaderFault> checkSgmlHeader(const QStringList& lines, int first)
{
    bool data = false;
    bool version = false;
    for (int i = first; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString fields = line.left(line.indexOf(QLatin1Char('<'))).trimmed();
        for (const QString& field : fields.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype colon = field.indexOf(QLatin1Char(':'));
            const QString key = field.left(colon).toUpper();
            const QString value = field.mid(colon + 1).toUpper();
            const bool sgml = key != QLatin1String("DATA") || value == QLatin1String("OFXSGML");
            if (colon <= 0 || !sgml) {
                return HeaderFault{i + 1, line.left(60)};
            }
            data = data || key == QLatin1String("DATA");
            version = version || key == QLatin1String("VERSION");
        }
        if (fields.size() < line.size() || line.isEmpty()) {
            break;
        }
    }
    if (!data || !version) {
        return HeaderFault{first + 1, lines[first].trimmed().left(60)};
    }
    return std::nullopt;
}

std::optional<HeaderFault> checkXmlHeader(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].toUpper();
        const qsizetype at = line.indexOf(QLatin1String("<?OFX"));
        if (at >= 0) {
            const QString declaration = line.mid(at);
            const bool sound = declaration.contains(QLatin1String("OFXHEADER=\"200\"")) &&
                               declaration.contains(QLatin1String("VERSION=")) &&
                               declaration.contains(QLatin1String("?>"));
            return sound ? std::nullopt
                         : std::optional<HeaderFault>(
                               HeaderFault{i + 1, lines[i].trimmed().left(60)});
        }
        if (line.contains(QLatin1String("<OFX>"))) {
            break;
        }
    }
    return HeaderFault{1, lines.value(0).trimmed().left(60)};
}

// The header of a 1.x file ("OFXHEADER:100" and its KEY:VALUE lines) or of a 2.x
// file (the "<?OFX OFXHEADER="200" ...?>" declaration), and an <OFX> element after it.
std::optional<HeaderFault> checkHeader(const QStringList& lines)
{
    int first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty()) {
        ++first;
    }
    if (first == lines.size()) {
        return HeaderFault{1, QString()};
    }
    const QString start = lines[first].trimmed().toUpper();
    std::optional<HeaderFault> fault;
    if (start.startsWith(QLatin1String("OFXHEADER"))) {
        if (!start.startsWith(QLatin1String("OFXHEADER:100"))) {
            return HeaderFault{first + 1, lines[first].trimmed().left(60)};
        }
        fault = checkSgmlHeader(lines, first);
    } else if (start.startsWith(QLatin1String("<?XML")) || start.contains(QLatin1String("<?OFX"))) {
        fault = checkXmlHeader(lines);
    } else if (!start.startsWith(QLatin1String("<OFX>"))) {
        return HeaderFault{first + 1, lines[first].trimmed().left(60)};
    }
    if (fault) {
        return fault;
    }
    for (const QString& line : lines) {
        if (line.toUpper().contains(QLatin1String("<OFX>"))) {
            return std::nullopt;
        }
    }
    return HeaderFault{int(lines.size()), QStringLiteral("<OFX>")};
}

QList<OfxEntry> findEntries(const QStringList& lines)
{
    QList<OfxEntry> entries;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lower(lines[i]);
        if (line.contains(QLatin1String("<stmttrn>"))) {
            entries.append({i + 1, {}, {}, false});
        }
        if (entries.isEmpty()) {
            continue;
        }
        if (line.contains(QLatin1String("<fitid>"))) {
            entries.last().fitId = elementText(lines[i], QStringLiteral("<fitid>"));
        }
        if (line.contains(QLatin1String("<dtposted>"))) {
            entries.last().posted = elementText(lines[i], QStringLiteral("<dtposted>"));
        }
    }
    return entries;
}

QString textOf(const char* text, int valid)
{
    return valid ? QString::fromUtf8(text).trimmed() : QString();
}

// The account as the file numbers it. libofx's own account name puts English
// words before the number; the number alone reads the same in every language,
// so that a mapping remembered under it holds whichever language imports next.
QString accountOf(const OfxAccountData& data)
{
    const QString number = textOf(data.account_number, data.account_number_valid);
    return number.isEmpty() ? textOf(data.account_name, data.account_id_valid) : number;
}

// Collects libofx's callbacks into statement lines.
class OfxCollector {
public:
    explicit OfxCollector(QList<OfxEntry> entries) : m_entries(std::move(entries)) {}

    static int account(const OfxAccountData data, void* self)
    {
        static_cast<OfxCollector*>(self)->m_account = accountOf(data);
        return 0;
    }

    static int transaction(const OfxTransactionData data, void* self)
    {
        static_cast<OfxCollector*>(self)->Add(data);
        return 0;
    }

    // Lines for the transactions of the file that libofx gave no callback for.
    QList<StatementLine> Missed() const
    {
        QList<StatementLine> missed;
        for (const OfxEntry& entry : m_entries) {
            if (!entry.taken) {
                StatementLine line;
                line.sourceLine = entry.line;
                line.error = StatementText::OnLine(
                    entry.line, StatementText::Message("StatementRead_OfxEntryUnreadable"));
                missed << line;
            }
        }
        return missed;
    }

    QList<StatementLine> lines;

private:
    // The file's own entry of a transaction: by its bank id, else the next one.
    OfxEntry* Match(const OfxTransactionData& data)
    {
        const QString fitId = textOf(data.fi_id, data.fi_id_valid);
        for (OfxEntry& entry : m_entries) {
            if (!entry.taken && !fitId.isEmpty() && entry.fitId == fitId) {
                return &entry;
            }
        }
        if (data.invtransactiontype_valid) {
            return nullptr;  // the file's bank entries are not where it stands
        }
        for (OfxEntry& entry : m_entries) {
            if (!entry.taken) {
                return &entry;
            }
        }
        return nullptr;
    }

    void Add(const OfxTransactionData& data)
    {
        StatementLine line;
        OfxEntry* entry = Match(data);
        if (entry) {
            entry->taken = true;
            line.sourceLine = entry->line;
        }
        line.account = data.account_ptr ? accountOf(*data.account_ptr) : m_account;
        const QString name = textOf(data.name, data.name_valid);
        const QString memo = textOf(data.memo, data.memo_valid);
        line.remark = name.isEmpty() || memo.isEmpty() || memo == name
                          ? (name.isEmpty() ? memo : name)
                          : name + QStringLiteral(" - ") + memo;
        line.date = PostedDate(data, entry);
        QString problem;
        if (data.invtransactiontype_valid) {
            problem = StatementText::Message("StatementRead_OfxNotBankEntry");
        } else if (!line.date.isValid()) {
            problem = StatementText::Message("StatementRead_OfxNoDate");
        } else if (!data.amount_valid || !std::isfinite(data.amount) ||
                   std::abs(data.amount) >= largestAmount) {
            // Beyond what a ledger amount holds, the file's figure is no amount at all.
            problem = StatementText::Message("StatementRead_OfxNoAmount");
        } else {
            line.amount = Money::fromDouble(data.amount).roundedToCents();
            if (line.amount.isZero()) {
                problem = StatementText::Message("StatementRead_ZeroAmount");
            }
        }
        if (!problem.isEmpty()) {
            line.error = StatementText::OnLine(line.sourceLine, problem);
        }
        lines << line;
    }

    static QDate PostedDate(const OfxTransactionData& data, const OfxEntry* entry)
    {
        // A day the file writes wrongly ("20241301") is no day, even where libofx's
        // conversion would roll it over into another.
        static const DatePattern written(QStringLiteral("yyyyMMdd"));
        if (entry && !entry->posted.isEmpty()) {
            return written.Parse(QStringView(entry->posted).left(8)).value_or(QDate());
        }
        if (data.date_posted_valid) {
            return QDateTime::fromSecsSinceEpoch(data.date_posted).date();
        }
        return QDate();
    }

    QList<OfxEntry> m_entries;
    QString m_account;
};

// libofx keeps its state in globals and prints to stderr unless told not to.
void quietLibofx()
{
    ofx_PARSER_msg = 0;
    ofx_DEBUG_msg = 0;
    ofx_DEBUG1_msg = 0;
    ofx_DEBUG2_msg = 0;
    ofx_DEBUG3_msg = 0;
    ofx_DEBUG4_msg = 0;
    ofx_DEBUG5_msg = 0;
    ofx_STATUS_msg = 0;
    ofx_INFO_msg = 0;
    ofx_WARNING_msg = 0;
    ofx_ERROR_msg = 0;
    ofx_show_position = 0;
}

QMutex& libofxLock()
{
    static QMutex lock;
    return lock;
}

}  // namespace

StatementFile ReadOfx(const QString& path)
{
    StatementFile file;
    const std::optional<QByteArray> bytes = StatementReader::Load(path, &file.error);
    if (!bytes) {
        return file;
    }
    const QStringList lines = linesOf(*bytes);
    if (const std::optional<HeaderFault> fault = checkHeader(lines)) {
        file.error = StatementText::OnLine(
            fault->line, StatementText::Message("StatementRead_OfxBadHeader", {fault->text}));
        return file;
    }
    OfxCollector collector(findEntries(lines));
    {
        QMutexLocker locker(&libofxLock());
        quietLibofx();
        LibofxContextPtr context = libofx_get_new_context();
        ofx_set_account_cb(context, &OfxCollector::account, &collector);
        ofx_set_transaction_cb(context, &OfxCollector::transaction, &collector);
        const int result = libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
        libofx_free_context(context);
        if (result != 0 && collector.lines.isEmpty()) {
            file.error = StatementText::Message("StatementRead_OfxUnreadable");
            return file;
        }
    }
    file.lines = collector.lines + collector.Missed();
    std::stable_sort(
        file.lines.begin(), file.lines.end(),
        [](const StatementLine& a, const StatementLine& b) { return a.sourceLine < b.sourceLine; });
    if (file.lines.isEmpty()) {
        file.error = StatementText::Message("StatementRead_NoEntries");
    }
    return file;
}
