/*
 * Carries out the entry rules against the controller. Validation warns and reports which check
 * failed. Records are built from the entered values plus the category code looked up through
 * TExpense, and they are stored through TExpense. Category lists come from one parameterised
 * EXPENSETYPE query, optionally narrowed by a LIKE pattern. Money type lists come from
 * TUserManager with one entry preselected.
 */
#include "ledger/list/entryrules.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "ledger/texpense.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

const QString categoriesOfType =
    QStringLiteral("select Id,cName,cCode from EXPENSETYPE where cUserName=? and cType=?");
const QString categoryOrder = QStringLiteral(" order by cCode asc,cParentCode asc");

// A LIKE pattern that finds the text anywhere, every character taken literally.
QString containsPattern(const QString& text)
{
    QString escaped = text;
    // The backslash is doubled first, so the escapes added for % and _ are not escaped again: a
    // search for 5% becomes %5\%%.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Codes are three-digit segments, one per level.
QString indentOf(const QString& code)
{
    // Each three-character segment is one level: a six-character code gets two blanks, and a code
    // of three characters or fewer gets none.
    const int level = int(code.size()) / 3;
    return QString(2 * qMax(0, level - 1), QLatin1Char(' '));
}

}  // namespace

EntryRules::EntryRules(TSystemController& controller) : m_controller(controller) {}

EntryRules::InputCheck EntryRules::DoCheckInputOK(Money amount, const QString& categoryId)
{
    // Zero counts as not positive, and the amount is checked before the category, so only the
    // first failure is warned about.
    if (amount <= Money()) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("WarningMoney_MoneyMustGreatThanZero")));
        return InputCheck::AmountNotPositive;
    }
    if (categoryId.trimmed().isEmpty()) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("Main_DoCheckInputOK_ExpenseIsNull")));
        return InputCheck::CategoryMissing;
    }
    return InputCheck::Ok;
}

QString EntryRules::CategoryCode(const QString& categoryId)
{
    return TExpense(m_controller).GetExpenseTypeCode(categoryId);
}

TExpenseInfo EntryRules::NewRecord(const Values& values, const QString& shownUser)
{
    TExpenseInfo original;
    // The fresh Id and the shown user as owner are the only fields ChangedRecord takes from this
    // original.
    original.Id = TSystemController::NewId();
    original.cUserName = shownUser;
    return ChangedRecord(original, values);
}

TExpenseInfo EntryRules::ChangedRecord(const TExpenseInfo& original, const Values& values)
{
    // Starts from an empty record, so only the Id and the owner survive from the original;
    // MoneyTypeName, for one, is left empty.
    TExpenseInfo record;
    record.Id = original.Id;
    record.cUserName = original.cUserName;
    record.cType = QString::number(values.typePosition);
    record.cExpenseTypeId = values.categoryId;
    record.cExpenseTypeCode = CategoryCode(values.categoryId);
    record.cMoneyType = values.moneyTypeCode;
    record.fMoney = values.amount;
    record.dDate = DateText::fromDate(values.date);
    record.cRemark = values.remark.trimmed();
    // Input time is the Clock's current time, so a changed record also gets a new input time.
    record.InputDate = DateText::fromDateTime(Clock::current().now());
    record.IsPrivate = false;
    return record;
}

bool EntryRules::Book(const Values& values, const QString& shownUser, TExpenseInfo& stored)
{
    TExpenseInfo record = NewRecord(values, shownUser);
    // stored is written only when Add succeeds, so on failure it keeps the caller's previous
    // contents.
    const bool added = TExpense(m_controller).Add(record.cType, shownUser, record);
    if (added) {
        stored = record;
    }
    return added;
}

bool EntryRules::SaveChange(const TExpenseInfo& original, const Values& values)
{
    TExpenseInfo record = ChangedRecord(original, values);
    TExpense expense(m_controller);
    // The fund check runs before the modification, so it takes place even when Modify then fails.
    expense.CheckFundWarning(record.cType, record.cUserName, false, record);
    if (!expense.Modify(record.cUserName, record.Id, record)) {
        return false;
    }
    m_controller.NotifyMainRefresh();
    return true;
}

QString EntryRules::TypePrompt(int typePosition) const
{
    return m_controller.Text(QStringLiteral("MainForm"),
                             typePosition == 0 ? QStringLiteral("DoubleClickToSelectIncomeType")
                                               : QStringLiteral("DoubleClickToSelectPayoutType"));
}

QList<EntryRules::CategoryChoice> EntryRules::Categories(const QString& sql,
                                                         const QVariantList& values, bool indented)
{
    auto query = m_controller.GetQuery(QString());
    // Columns are read by position: 0 is the Id, 1 the name, and 2 the code used for indenting.
    m_controller.RefreshQuery(query.get(), sql, values);
    QList<CategoryChoice> choices;
    while (query->next()) {
        const QString name = query->value(1).toString();
        choices.append({query->value(0).toString(),
                        indented ? indentOf(query->value(2).toString()) + name : name});
    }
    return choices;
}

QList<EntryRules::CategoryChoice> EntryRules::CategoryChoices(const QString& shownUser,
                                                              int typePosition)
{
    return Categories(categoriesOfType + categoryOrder, {shownUser, QString::number(typePosition)},
                      true);
}

QList<EntryRules::CategoryChoice> EntryRules::SearchCategories(const QString& shownUser,
                                                               int typePosition,
                                                               const QString& text)
{
    const QString wanted = text.trimmed();
    // An empty or blank search lists all categories of the type, unindented like every search
    // result.
    if (wanted.isEmpty()) {
        return Categories(categoriesOfType + categoryOrder,
                          {shownUser, QString::number(typePosition)}, false);
    }
    const QString pattern = containsPattern(wanted);
    return Categories(
        categoriesOfType +
            QStringLiteral(" and (cName like ? escape '\\' or PY like ? escape '\\')") +
            categoryOrder,
        {shownUser, QString::number(typePosition), pattern, pattern}, false);
}

EntryRules::MoneyTypeChoice EntryRules::LoadMoneyTypes(const QString& shownUser)
{
    MoneyTypeChoice choice;
    choice.types = TUserManager(m_controller).GetMoneyTypes(shownUser);
    // Without a logged-in user option there is no default code, so the first money type is
    // preselected.
    const QString defaultCode =
        m_controller.UserOption ? m_controller.UserOption->cDefaultMoneyType : QString();
    choice.selected = DefaultMoneyTypeIndex(choice.types, defaultCode);
    // current stays default-constructed when the user has no money types.
    if (choice.selected >= 0) {
        choice.current = choice.types.at(choice.selected);
    }
    return choice;
}

EntryRules::MoneyTypeChoice EntryRules::LoadMoneyTypes(const TExpenseInfo& record)
{
    MoneyTypeChoice choice;
    choice.types = TUserManager(m_controller).GetMoneyTypes(record.cUserName);
    // Matching is by name, not code. A name no longer present leaves selected at -1, while current
    // still carries the record's own money type.
    choice.selected = IndexOfName(choice.types, record.MoneyTypeName);
    choice.current.cCode = record.cMoneyType;
    choice.current.cName = record.MoneyTypeName;
    choice.current.cUserName = record.cUserName;
    return choice;
}

int EntryRules::DefaultMoneyTypeIndex(const QList<TMoneyTypeInfo>& types,
                                      const QString& defaultCode)
{
    if (types.isEmpty()) {
        return -1;
    }
    // An empty default code skips the search and falls through to the first type.
    for (int i = 0; i < types.size() && !defaultCode.isEmpty(); ++i) {
        if (types.at(i).cCode == defaultCode) {
            return i;
        }
    }
    // Without a default of his the user still books into one of his money types
    // rather than into none, which the store would refuse.
    return 0;
}

int EntryRules::IndexOfName(const QList<TMoneyTypeInfo>& types, const QString& name)
{
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).cName == name) {
            return i;
        }
    }
    return -1;
}

int EntryRules::TypePositionOf(const QString& type)
{
    bool ok = false;
    // A non-numeric or empty type falls back to 0, the income position.
    const int position = type.trimmed().toInt(&ok);
    return ok ? position : 0;
}
