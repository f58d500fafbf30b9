/*
 * Builds, checks and stores the fixed amounts that one user keeps in FIXEDMONEY for the fixed
 * money dialog. ListStatement and ListValues go together: the second bind value, for cSetUserName,
 * exists only when the list is limited to the amounts the user set. ReadLines turns rows into
 * TFixedMoneyInfo with names looked up through the language file. Entry, Validate and
 * MonthlyShares prepare an entry before Add, Modify or Delete pass it to TUserManager. A yearly
 * entry that is spread becomes twelve monthly rows, each carrying FixedMoneyRounding::MonthShare
 * of the yearly amount.
 */
#include "budget/tfixedmoneylist.h"

#include <QSqlQuery>

#include "budget/fixedmoneyrounding.h"
#include "budget/tfundwarninglist.h"
#include "core/constclass.h"
#include "core/silentabort.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "users/tusermanager.h"

namespace {

const QString formSection = QStringLiteral("FixedMoneyForm");
const QString monthlyCode = QStringLiteral("0");
const QString yearlyCode = QStringLiteral("1");
// The years a yearly amount's number may take; RangeFor hands this range to the dialog's number
// editor.
constexpr int firstYear = 1900;
constexpr int lastYear = 2900;

// Turns a selector position into its stored code: -1 (NoChoice) gives an empty code, which
// Validate reports as a missing field, and 1 gives "1".
QString codeOf(int position)
{
    return position < 0 ? QString() : QString::number(position);
}

}  // namespace

TFixedMoneyList::TFixedMoneyList(TSystemController& controller, const QString& userName,
                                 bool showAll)
    : m_controller(controller), m_userName(userName), m_showAll(showAll)
{
}

QString TFixedMoneyList::ListStatement() const
{
    const QString columns = QStringLiteral(
        "select cUserName,cType,cExpenseType,cYear,fMoney,cRemark from FIXEDMONEY "
        "where cUserName=?");
    // Month 2 before month 10: the numbers are texts in the store.
    const QString byNumber = QStringLiteral(" order by cast(cYear as integer)");
    // Without showAll, the extra cSetUserName=? filter needs a second bind value, which ListValues
    // supplies; the two methods must stay in step.
    return m_showAll ? columns + byNumber
                     : columns + QStringLiteral(" and cSetUserName=?") + byNumber;
}

QVariantList TFixedMoneyList::ListValues() const
{
    // Both placeholders take the dialog's user: once as the owner of the amount and once as the
    // one who set it.
    return m_showAll ? QVariantList{m_userName} : QVariantList{m_userName, m_userName};
}

QList<TFixedMoneyInfo> TFixedMoneyList::ReadLines(QSqlQuery& rows) const
{
    // The kind choices are read once for all rows, not once per row.
    const QList<LanguageChoice> types = TypeChoices();
    QList<TFixedMoneyInfo> lines;
    // first() starts from the first row even if the query was already advanced; an empty result
    // gives an empty list.
    for (bool more = rows.first(); more; more = rows.next()) {
        TFixedMoneyInfo line;
        line.cUserName = rows.value(QStringLiteral("cUserName")).toString();
        // Codes are trimmed before the lookup, so a padded stored code such as "1 " still finds
        // its name.
        line.cType = rows.value(QStringLiteral("cType")).toString().trimmed();
        line.cTypeName = TFundWarningList::NameOf(types, line.cType);
        line.cExpenseType = rows.value(QStringLiteral("cExpenseType")).toString().trimmed();
        line.cExpenseTypeName = ExpenseTypeName(line.cExpenseType);
        // A number text that is not numeric becomes 0 through toInt.
        line.Year = rows.value(QStringLiteral("cYear")).toString().trimmed().toInt();
        line.fMoney = Money::fromVariant(rows.value(QStringLiteral("fMoney")));
        line.cRemark = rows.value(QStringLiteral("cRemark")).toString();
        lines.append(line);
    }
    return lines;
}

QList<LanguageColumn> TFixedMoneyList::Columns() const
{
    const auto language = m_controller.LanguageRoot();
    QList<LanguageColumn> columns =
        language ? language->columns(formSection) : QList<LanguageColumn>();
    // Cuts the language columns to ColumnCount and pads any shortfall with default columns that
    // carry only their position, so the result always has exactly five entries.
    columns = columns.mid(0, ColumnCount);
    while (columns.size() < ColumnCount) {
        LanguageColumn missing;
        missing.position = int(columns.size());
        columns.append(missing);
    }
    return columns;
}

QStringList TFixedMoneyList::ColumnTexts(const TFixedMoneyInfo& line)
{
    return {line.cTypeName, line.cExpenseTypeName, line.YearText(),
            TFundWarningList::AmountText(line.fMoney), line.cRemark};
}

QStringList TFixedMoneyList::SortTexts(const TFixedMoneyInfo& line)
{
    // %4d turns 7 into "   7" and leaves 2024 as "2024", so number texts compare by value. Padding
    // amounts to 20 places does the same for amounts such as "300.00".
    return {line.cTypeName, line.cExpenseTypeName, QString::asprintf("%4d", line.Year),
            line.fMoney.toText(2).rightJustified(20, QLatin1Char(' ')), line.cRemark};
}

QStringList TFixedMoneyList::TypeNames() const
{
    QStringList names;
    for (const LanguageChoice& choice : TypeChoices()) {
        names.append(choice.text);
    }
    return names;
}

QStringList TFixedMoneyList::ExpenseTypeNames() const
{
    const TConstClass texts(m_controller);
    return {texts.IncomeName(), texts.PayoutName()};
}

QString TFixedMoneyList::TypeName(const QString& code) const
{
    return TFundWarningList::NameOf(TypeChoices(), code);
}

QString TFixedMoneyList::ExpenseTypeName(const QString& code) const
{
    const QStringList names = ExpenseTypeNames();
    bool isNumber = false;
    // A code that is not a number or lies outside the two names gives an empty name, e.g. "" or
    // "2".
    const int position = code.toInt(&isNumber);
    return isNumber && position >= 0 && position < names.size() ? names.at(position) : QString();
}

TFixedMoneyList::NumberRange TFixedMoneyList::RangeFor(int typePosition)
{
    // Any other position, NoChoice included, gets the month range 1 to 12.
    if (typePosition == Yearly) {
        return {firstYear, lastYear, false};
    }
    return {1, MonthsOfYear, true};
}

TFixedMoneyInfo TFixedMoneyList::Entry(int typePosition, int expenseTypePosition, int number,
                                       Money amount, const QString& remark) const
{
    TFixedMoneyInfo entry;
    entry.cUserName = m_userName;
    entry.cType = codeOf(typePosition);
    entry.cTypeName = TypeName(entry.cType);
    entry.cExpenseType = codeOf(expenseTypePosition);
    entry.cExpenseTypeName = ExpenseTypeName(entry.cExpenseType);
    entry.Year = number;
    entry.fMoney = amount;
    entry.cRemark = remark.trimmed();
    return entry;
}

TFixedMoneyList::Field TFixedMoneyList::Validate(const TFixedMoneyInfo& entry, bool spread)
{
    // The checks run in a fixed order and the first failing field wins. A missing number is
    // reported as Year only for a yearly entry and as Month for any other.
    if (entry.cType.isEmpty()) {
        return Field::Type;
    }
    if (entry.cExpenseType.isEmpty()) {
        return Field::ExpenseType;
    }
    if (entry.Year <= 0) {
        return entry.cType == yearlyCode ? Field::Year : Field::Month;
    }
    // When spreading, the monthly share must be above zero, not the yearly amount, so a yearly
    // amount whose MonthShare is zero or less is refused.
    const Money stored = spread ? FixedMoneyRounding::MonthShare(entry.fMoney) : entry.fMoney;
    if (stored <= Money()) {
        return Field::Money;
    }
    return Field::None;
}

// Returns message keys for SystemMessage; None has no message and yields an empty string.
QString TFixedMoneyList::MessageName(Field field)
{
    switch (field) {
        case Field::Type:
            return QStringLiteral("FixedMoney_TypeIsNull");
        case Field::ExpenseType:
            return QStringLiteral("FixedMoney_ExpenseIsNull");
        case Field::Year:
            return QStringLiteral("FixedMoney_YearIsNull");
        case Field::Month:
            return QStringLiteral("FixedMoney_MonthIsNull");
        case Field::Money:
            return QStringLiteral("FixedMoney_MoneyMustGreatThanZero");
        case Field::None:
            break;
    }
    return QString();
}

QList<TFixedMoneyInfo> TFixedMoneyList::MonthlyShares(const TFixedMoneyInfo& yearly)
{
    // Each share starts as a copy of the yearly entry; only its kind, amount and number are then
    // overwritten.
    TFixedMoneyInfo share = yearly;
    share.cType = monthlyCode;
    share.fMoney = FixedMoneyRounding::MonthShare(yearly.fMoney);
    QList<TFixedMoneyInfo> shares;
    for (int month = 1; month <= MonthsOfYear; ++month) {
        // The same share object is reused, with its number set before each append, which gives
        // months 1 through 12 in order.
        share.Year = month;
        shares.append(share);
    }
    return shares;
}

int TFixedMoneyList::Add(const TFixedMoneyInfo& entry, bool spread)
{
    TUserManager users(m_controller);
    // Without spread, a single row goes to the store, and a refusal from AddFixedMoney passes
    // straight to the caller.
    if (!spread) {
        users.AddFixedMoney(entry);
        return 1;
    }
    int stored = 0;
    // The rows are added one by one outside any transaction, so the months stored before a refusal
    // remain.
    for (const TFixedMoneyInfo& share : MonthlyShares(entry)) {
        try {
            users.AddFixedMoney(share);
        } catch (const SilentAbort&) {
            // A refusal at month 1 has stored nothing, so it is rethrown. A later one, e.g. at
            // month 4 after 3 rows, reports 3 and returns without rethrowing.
            if (stored == 0) {
                throw;
            }
            TellSeriesStopped(stored);
            return stored;
        }
        ++stored;
    }
    return stored;
}

// After the duplicate's own warning: the months before it are saved, the rest not.
void TFixedMoneyList::TellSeriesStopped(int stored)
{
    // The message is formatted with the stored count and the month that stopped the series, e.g. 3
    // and 4.
    m_controller.ShowWarn(
        TextFormat::format(m_controller.SystemMessage(QStringLiteral("FixedMoney_SpreadStopped")),
                           {stored, stored + 1}));
}

void TFixedMoneyList::Modify(const TFixedMoneyInfo& stored, const TFixedMoneyInfo& entry,
                             bool spread)
{
    TUserManager users(m_controller);
    // An unspread change edits the stored line in place through TUserManager.
    if (!spread) {
        users.ModifyFixedMoney(stored, entry);
        return;
    }
    // The line goes only together with all twelve months that replace it.
    StoreTransaction transaction(m_controller.Connection());
    // The old line is deleted first, inside the transaction. Commit is reached only after all
    // twelve adds have succeeded; an add that throws skips it.
    users.DeleteFixedMoney(stored);
    for (const TFixedMoneyInfo& share : MonthlyShares(entry)) {
        users.AddFixedMoney(share);
    }
    m_controller.Commit(transaction);
}

int TFixedMoneyList::Delete(const QList<TFixedMoneyInfo>& lines)
{
    TUserManager users(m_controller);
    int deleted = 0;
    for (const TFixedMoneyInfo& line : lines) {
        // Only lines that the store reports as deleted are counted.
        if (users.DeleteFixedMoney(line)) {
            ++deleted;
        }
    }
    return deleted;
}

QList<LanguageChoice> TFixedMoneyList::TypeChoices() const
{
    // Without a loaded language document the choice list is empty, so kind names come back empty
    // and the kind selector has no items.
    const auto language = m_controller.LanguageRoot();
    return language ? language->choices(formSection, QStringLiteral("cTypeName"))
                    : QList<LanguageChoice>();
}
