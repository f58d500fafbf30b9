/*
 * Fills the ledger with one user's household data. It adds money types, then categories, then
 * monthly limits, then expense records. Later steps read lists that earlier steps build:
 * AddRecords takes its money type from AddMoneyTypes and its category ids and codes from
 * AddCategories. So the four Add steps must run in this order on one object. All inserts share one
 * transaction, which Generate commits at the end.
 */
#include "householdgenerator.h"

#include <QRandomGenerator>

#include "core/datetext.h"
#include "core/money.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"

HouseholdGenerator::HouseholdGenerator(TSystemController& controller, const QString& userName)
    : m_controller(controller), m_user(userName)
{
}

void HouseholdGenerator::Generate(int records, const QDate& lastDay)
{
    // Each insert below runs inside this one transaction and becomes part of the ledger at Commit.
    StoreTransaction transaction(m_controller.Connection());
    AddMoneyTypes();
    AddCategories();
    AddLimits(lastDay);
    AddRecords(records, lastDay);
    transaction.Commit();
}

void HouseholdGenerator::AddMoneyTypes()
{
    for (const char* name : {"Cash", "Bank card", "Savings"}) {
        const QString code = TSystemController::NewId();
        m_controller.ExecuteSQL(
            QStringLiteral("insert into MONEYTYPE(cCode,cName,cUserName) values(?,?,?)"),
            {code, QString::fromLatin1(name), m_user});
        // Only the first type, "Cash", is kept, and every generated record uses it.
        if (m_moneyType.isEmpty()) {
            m_moneyType = code;
        }
    }
}

void HouseholdGenerator::AddCategories()
{
    // Ten top-level categories of each kind with five children each.
    for (const QString& type : QStringList{QStringLiteral("0"), QStringLiteral("1")}) {
        for (int top = 1; top <= 10; ++top) {
            // Codes are built from zero-padded numbers. Top 3 gives "003", and its child 2 gives
            // "003002" with parent code "003". Child 0 is the top category itself, with parent
            // "0". That makes 60 rows per kind and 120 in all.
            const QString topCode = QStringLiteral("%1").arg(top, 3, 10, QLatin1Char('0'));
            for (int child = 0; child <= 5; ++child) {
                const QString code =
                    child == 0 ? topCode
                               : topCode + QStringLiteral("%1").arg(child, 3, 10, QLatin1Char('0'));
                const QString id = TSystemController::NewId();
                // Only the first child of each payout top, such as "001001", gets fund type "1"
                // and an amount of 100000. That makes ten such categories.
                const bool limited = type == QLatin1String("1") && child == 1;
                m_controller.ExecuteSQL(
                    QStringLiteral("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,"
                                   "cMoneyType,cFundType,fMoney,cUserName,cRemark) "
                                   "values(?,?,?,?,?,?,?,?,?,?,?)"),
                    {id, code, child == 0 ? QStringLiteral("0") : topCode, type,
                     QStringLiteral("Category %1").arg(code), QStringLiteral("C"), QString(),
                     limited ? QStringLiteral("1") : QString(), limited ? 100000.0 : 0.0, m_user,
                     QString()});
                (type == QLatin1String("1") ? m_payoutIds : m_incomeIds).append(id);
                // m_payoutCodes grows only for payouts, so it stays index-aligned with
                // m_payoutIds, and AddRecords uses one `pick` for both lists.
                if (type == QLatin1String("1")) {
                    m_payoutCodes.append(code);
                }
            }
        }
    }
}

void HouseholdGenerator::AddLimits(const QDate& lastDay)
{
    // This loop covers 24 months ending with lastDay's month, for both kinds, which makes 48 rows.
    // A month of 3 is stored as "03", and each limit is 1.0e9.
    for (int back = 0; back < 24; ++back) {
        const QDate month = lastDay.addMonths(-back);
        for (const QString& type : QStringList{QStringLiteral("0"), QStringLiteral("1")}) {
            m_controller.ExecuteSQL(
                QStringLiteral("insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,"
                               "cMonth,fMoney,cSetUserName) values(?,?,?,'0',?,?,?,?)"),
                {TSystemController::NewId(), m_user, type, QString::number(month.year()),
                 QStringLiteral("%1").arg(month.month(), 2, 10, QLatin1Char('0')), 1.0e9, m_user});
        }
    }
}

void HouseholdGenerator::AddRecords(int records, const QDate& lastDay)
{
    // The fixed seed makes every run with the same arguments produce the same records.
    QRandomGenerator random(20081212);
    // Every record gets the same input time: noon of lastDay.
    const QString input = DateText::fromDateTime(QDateTime(lastDay, QTime(12, 0)));
    for (int i = 0; i < records; ++i) {
        // A value of 0 out of 0..4 makes an income record, so about four records in five are
        // payouts.
        const bool payout = random.bounded(5) != 0;
        const QStringList& ids = payout ? m_payoutIds : m_incomeIds;
        const int pick = int(random.bounded(ids.size()));
        // The day is 0 to 3649 days before lastDay, because bounded excludes its upper limit.
        const QDate day = lastDay.addDays(-int(random.bounded(10 * 365)));
        // Income records all carry code "001" whatever id was picked. Amounts are 1 to 49999
        // cents, so 0.01 to 499.99.
        m_controller.ExecuteSQL(
            QStringLiteral("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                           "cMoneyType,fMoney,dDate,cRemark,cUserName,InputDate) "
                           "values(?,?,?,?,?,?,?,?,?,?)"),
            {TSystemController::NewId(), payout ? QStringLiteral("1") : QStringLiteral("0"),
             ids.at(pick), payout ? m_payoutCodes.at(pick) : QStringLiteral("001"), m_moneyType,
             Money::fromCents(qint64(random.bounded(1, 50000))).toStoreValue(),
             DateText::fromDate(day), QString(), m_user, input});
    }
}
