/*
 * Builds, checks and stores the monthly limits that one user keeps in FUNDWARNING for the fund
 * warning dialog. ListStatement and ListValues go together: the second value is bound only when
 * the list keeps to the limits the user set himself. ReadLines and Entry attach language-file
 * names to stored codes through Choices and NameOf, and Validate with MessageName names the first
 * missing field. Add and Modify run CheckOperation before handing the line to TUserManager. That
 * check counts the month's other warning lines in the store and refuses a line whose operation
 * disagrees with theirs.
 */
#include "budget/tfundwarninglist.h"

#include <QSqlQuery>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "users/tusermanager.h"

namespace {

const QString formSection = QStringLiteral("WarningMoneyForm");
// The stored kind code of a warning line, the only kind that CheckOperation checks; it matches the
// cType='1' literal in the count query.
const QString warningLineCode = QStringLiteral("1");

QString codeOf(int position)
{
    return position < 0 ? QString() : QString::number(position);
}

// True when kind, operation, year and month are all equal, so a change that alters only the amount
// or remark skips the operation check.
bool sameMonthOperation(const TWarningMoneyInfo& a, const TWarningMoneyInfo& b)
{
    return a.cType == b.cType && a.cOperation == b.cOperation && a.Year == b.Year &&
           a.Month == b.Month;
}

}  // namespace

TFundWarningList::TFundWarningList(TSystemController& controller, const QString& userName,
                                   bool showAll)
    : m_controller(controller), m_userName(userName), m_showAll(showAll)
{
}

QString TFundWarningList::ListStatement() const
{
    const QString columns = QStringLiteral(
        "select cUserName,cType,cOperation,cYear,cMonth,fMoney,cRemark from FUNDWARNING "
        "where cUserName=?");
    const QString byMonth = QStringLiteral(" order by cYear,cMonth");
    // Without showAll, the cSetUserName filter adds a second placeholder, which ListValues fills
    // with the same user.
    return m_showAll ? columns + byMonth
                     : columns + QStringLiteral(" and cSetUserName=?") + byMonth;
}

QVariantList TFundWarningList::ListValues() const
{
    return m_showAll ? QVariantList{m_userName} : QVariantList{m_userName, m_userName};
}

QList<TWarningMoneyInfo> TFundWarningList::ReadLines(QSqlQuery& rows) const
{
    // Both choice lists are read once before the loop and reused for every row.
    const QList<LanguageChoice> types = Choices(QStringLiteral("cTypeName"));
    const QList<LanguageChoice> operations = Choices(QStringLiteral("cOperationName"));
    QList<TWarningMoneyInfo> lines;
    for (bool more = rows.first(); more; more = rows.next()) {
        TWarningMoneyInfo line;
        line.cUserName = rows.value(QStringLiteral("cUserName")).toString();
        line.cType = rows.value(QStringLiteral("cType")).toString().trimmed();
        line.cTypeName = NameOf(types, line.cType);
        line.cOperation = rows.value(QStringLiteral("cOperation")).toString().trimmed();
        line.cOperationName = NameOf(operations, line.cOperation);
        // Year and month are trimmed and then parsed; a non-numeric text gives 0.
        line.Year = rows.value(QStringLiteral("cYear")).toString().trimmed().toInt();
        line.Month = rows.value(QStringLiteral("cMonth")).toString().trimmed().toInt();
        line.fMoney = Money::fromVariant(rows.value(QStringLiteral("fMoney")));
        line.cRemark = rows.value(QStringLiteral("cRemark")).toString();
        lines.append(line);
    }
    return lines;
}

QList<LanguageColumn> TFundWarningList::Columns() const
{
    const auto language = m_controller.LanguageRoot();
    QList<LanguageColumn> columns =
        language ? language->columns(formSection) : QList<LanguageColumn>();
    // Cuts the language columns to ColumnCount and pads any shortfall with default columns that
    // carry only their position, so the result always has six entries.
    columns = columns.mid(0, ColumnCount);
    while (columns.size() < ColumnCount) {
        LanguageColumn missing;
        missing.position = int(columns.size());
        columns.append(missing);
    }
    return columns;
}

QStringList TFundWarningList::ColumnTexts(const TWarningMoneyInfo& line)
{
    return {line.cTypeName,   line.cOperationName,     line.YearText(),
            line.MonthText(), AmountText(line.fMoney), line.cRemark};
}

QStringList TFundWarningList::SortTexts(const TWarningMoneyInfo& line)
{
    // The year is left unpadded because four-digit years already compare correctly as text. The
    // month becomes " 2" for 2, which sorts before "12".
    return {line.cTypeName,
            line.cOperationName,
            line.YearText(),
            QString::asprintf("%2d", line.Month),
            line.fMoney.toText(2).rightJustified(20, QLatin1Char(' ')),
            line.cRemark};
}

// Both the fixed money list and this list show amounts through this function, whatever the amount
// editor's display format is.
QString TFundWarningList::AmountText(Money amount)
{
    return amount.toText(2);
}

QStringList TFundWarningList::TypeNames() const
{
    QStringList names;
    for (const LanguageChoice& choice : Choices(QStringLiteral("cTypeName"))) {
        names.append(choice.text);
    }
    return names;
}

QStringList TFundWarningList::OperationNames() const
{
    QStringList names;
    for (const LanguageChoice& choice : Choices(QStringLiteral("cOperationName"))) {
        names.append(choice.text);
    }
    return names;
}

QString TFundWarningList::TypeName(const QString& code) const
{
    return NameOf(Choices(QStringLiteral("cTypeName")), code);
}

QString TFundWarningList::OperationName(const QString& code) const
{
    return NameOf(Choices(QStringLiteral("cOperationName")), code);
}

TFundWarningList::OperationChoice TFundWarningList::OperationFor(int typePosition, bool adding,
                                                                 int currentOperation)
{
    // A quota gives {Forbid, locked}. Any other kind unlocks the operation: it gives NoChoice
    // while adding and keeps currentOperation while changing, e.g. kind 1 while adding gives {-1,
    // false}.
    if (typePosition == Quota) {
        return {Forbid, true};
    }
    return {adding ? NoChoice : currentOperation, false};
}

TWarningMoneyInfo TFundWarningList::Entry(int typePosition, int operationPosition, int year,
                                          int month, Money amount, const QString& remark) const
{
    TWarningMoneyInfo entry;
    entry.cUserName = m_userName;
    // NoChoice (-1) becomes an empty code, which Validate then reports as the missing field.
    entry.cType = codeOf(typePosition);
    entry.cTypeName = TypeName(entry.cType);
    entry.cOperation = codeOf(operationPosition);
    entry.cOperationName = OperationName(entry.cOperation);
    entry.Year = year;
    entry.Month = month;
    entry.fMoney = amount;
    entry.cRemark = remark.trimmed();
    return entry;
}

TFundWarningList::Field TFundWarningList::Validate(const TWarningMoneyInfo& entry)
{
    // The order is kind, operation, year, month, amount; only the first gap is reported.
    if (entry.cType.isEmpty()) {
        return Field::Type;
    }
    if (entry.cOperation.isEmpty()) {
        return Field::Operation;
    }
    if (entry.Year <= 0) {
        return Field::Year;
    }
    if (entry.Month <= 0) {
        return Field::Month;
    }
    // An amount that is zero or negative is refused.
    if (entry.fMoney <= Money()) {
        return Field::Money;
    }
    return Field::None;
}

QString TFundWarningList::MessageName(Field field)
{
    switch (field) {
        case Field::Type:
            return QStringLiteral("WarningMoney_TypeIsNull");
        case Field::Operation:
            return QStringLiteral("WarningMoney_OperationIsNull");
        case Field::Year:
            return QStringLiteral("WarningMoney_YearIsNull");
        case Field::Month:
            return QStringLiteral("WarningMoney_MonthIsNull");
        case Field::Money:
            return QStringLiteral("WarningMoney_MoneyMustGreatThanZero");
        case Field::None:
            break;
    }
    return QString();
}

bool TFundWarningList::Add(const TWarningMoneyInfo& entry)
{
    // The check throws SilentAbort on a conflict, so the store is not reached in that case.
    CheckOperation(entry, nullptr);
    return TUserManager(m_controller).AddFundWarning(entry);
}

bool TFundWarningList::Modify(const TWarningMoneyInfo& stored, const TWarningMoneyInfo& entry)
{
    // Passing the stored line lets the check skip an unchanged month and operation, and leave the
    // line itself out of the count.
    CheckOperation(entry, &stored);
    return TUserManager(m_controller).ModifyFundWarning(stored, entry);
}

int TFundWarningList::Delete(const QList<TWarningMoneyInfo>& lines)
{
    TUserManager users(m_controller);
    int deleted = 0;
    for (const TWarningMoneyInfo& line : lines) {
        if (users.DeleteFundWarning(line)) {
            ++deleted;
        }
    }
    return deleted;
}

void TFundWarningList::CheckOperation(const TWarningMoneyInfo& entry,
                                      const TWarningMoneyInfo* stored)
{
    // Quotas are never checked, and neither is a change that keeps the stored line's kind,
    // operation, year and month.
    if (entry.cType != warningLineCode || (stored && sameMonthOperation(entry, *stored))) {
        return;
    }
    // Any count above zero means another warning line of that month carries a different operation.
    if (ConflictingWarningLines(entry, stored) > 0) {
        m_controller.ShowWarn(m_controller.SystemMessage(
            QStringLiteral("WarningMoney_DoCheckHasExists_RecordHasExists")));
        throw SilentAbort();
    }
}

// The month's other warning lines with an operation of their own that differs
// from the entry's. A line without operation binds nobody.
int TFundWarningList::ConflictingWarningLines(const TWarningMoneyInfo& entry,
                                              const TWarningMoneyInfo* stored)
{
    // Counts this user's warning lines of the year and month whose trimmed operation is not empty
    // and differs from the entry's. Year and month are bound as texts, the month with two digits
    // such as "03".
    const QString others = QStringLiteral(
        "select count(*) from FUNDWARNING where cUserName=? and cType='1' and cYear=? "
        "and cMonth=? and trim(cOperation)<>'' and trim(cOperation)<>?");
    const QVariantList values{m_userName, entry.YearText(), entry.MonthText(), entry.cOperation};
    // While adding, every such line counts.
    if (!stored) {
        return m_controller.GetIntValue(others, values);
    }
    // While changing, the stored line is left out by matching all its identifying columns, with
    // the amount in its store form, because lines are not found by Id.
    return m_controller.GetIntValue(
        others + QStringLiteral(" and not (cType=? and cOperation=? and cYear=? and cMonth=? "
                                "and fMoney=?)"),
        values + QVariantList{stored->cType, stored->cOperation, stored->YearText(),
                              stored->MonthText(), stored->fMoney.toStoreValue()});
}

QList<LanguageChoice> TFundWarningList::Choices(const QString& list) const
{
    const auto language = m_controller.LanguageRoot();
    return language ? language->choices(formSection, list) : QList<LanguageChoice>();
}

// Codes are compared as numbers, so "1" and "01" both find the choice of value 1. An empty or
// non-numeric code never matches and gives an empty name.
QString TFundWarningList::NameOf(const QList<LanguageChoice>& choices, const QString& code)
{
    bool isNumber = false;
    const int value = code.toInt(&isNumber);
    for (const LanguageChoice& choice : choices) {
        if (isNumber && choice.value == value) {
            return choice.text;
        }
    }
    return QString();
}
