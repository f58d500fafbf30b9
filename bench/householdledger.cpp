/*
 * Writes a generated household into the controller's database inside one transaction. Each login
 * from UserNames gets a row, except admin, who is only renamed. Each user also gets money types
 * and a 60-category tree per kind, whose ids, codes and habits are kept in UserBasics. AddRecords
 * then draws every record from those lists with a fixed-seed generator. Each table's insert is
 * prepared once and rebound through run for every row, and any failing step returns false before
 * Commit is reached.
 */
#include "householdledger.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <cstdio>

#include "core/datetext.h"
#include "core/money.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"

namespace {

// Binds by position in list order, so the list must match the statement's placeholders one for
// one; the same prepared query is reused for every row, each call rebinding every index it is
// given.
bool run(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        query.bindValue(i, values.at(i));
    }
    if (!query.exec()) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Pads to three digits, so 1 becomes "001"; joined segments give codes of three characters per
// level, such as "001002003".
QString segment(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// A category drawn as often as its weight says among all of the kind.
int pickByWeight(const QList<HouseholdNames::Habit>& habits, QRandomGenerator& random)
{
    // Walks the cumulative weights. With weights 60, 40 and 40 the total is 140, and a draw of 70
    // leaves 10 after the first and -30 after the second, so position 1 is picked. A zero-weight
    // entry can never turn the draw negative, so the top and middle categories stored with the
    // default habit are never picked.
    int total = 0;
    for (const HouseholdNames::Habit& habit : habits) {
        total += habit.weight;
    }
    int drawn = int(random.bounded(total));
    for (int position = 0; position < habits.size(); ++position) {
        drawn -= habits.at(position).weight;
        if (drawn < 0) {
            return position;
        }
    }
    return int(habits.size()) - 1;
}

}  // namespace

HouseholdLedger::HouseholdLedger(TSystemController& controller) : m_controller(controller) {}

QStringList HouseholdLedger::UserNames()
{
    return {QStringLiteral("admin"), QStringLiteral("anna"), QStringLiteral("ben"),
            QStringLiteral("clara")};
}

bool HouseholdLedger::Generate(int records, const QDate& lastDay, HouseholdNames::Language language)
{
    // Opened before anything is written so every statement below shares it; an early return skips
    // Commit.
    StoreTransaction transaction(m_controller.Connection());
    // Set before any user is added, because AddUser and NameAdministrator take display names from
    // it.
    m_names = HouseholdNames(language);
    // Cleared so a second call draws records only among the users it added itself.
    m_users.clear();
    for (const QString& name : UserNames()) {
        const bool added = name == QLatin1String("admin") ? NameAdministrator() : AddUser(name);
        if (!added) {
            return false;
        }
        UserBasics user;
        user.name = name;
        if (!AddMoneyTypes(user) || !AddCategories(user)) {
            return false;
        }
        m_users.append(user);
    }
    // SetLanguageOption runs last because its update has no condition and must reach the OPTIONS
    // row of every user added above.
    return AddRecords(records, lastDay) && SetLanguageOption() && transaction.Commit();
}

// Takes admin's cPassword through insert ... select, then gives the user an OPTIONS row with an
// empty language that SetLanguageOption may fill later.
bool HouseholdLedger::AddUser(const QString& name)
{
    // Same empty password as the installation's administrator.
    return m_controller.ExecuteSQL(
               QStringLiteral("insert into USERS(cUserName,cName,cPassword,Email,MSN,PhotoFile,"
                              "IsEnable,IsAdmin,cRemark) "
                              "select ?,?,cPassword,'','','','1','0','' from USERS "
                              "where cUserName='admin'"),
               {name, m_names.DisplayName(name)}) &&
           m_controller.ExecuteSQL(
               QStringLiteral("insert into OPTIONS(cUserName,cLanuage) values(?,'')"), {name});
}

// Each money type gets a new code, appended in insertion order so AddRecords can pick one by
// index.
bool HouseholdLedger::AddMoneyTypes(UserBasics& user)
{
    QSqlQuery insert(m_controller.Connection());
    insert.prepare(QStringLiteral("insert into MONEYTYPE(cCode,cName,cUserName) values(?,?,?)"));
    for (const QString& name : m_names.MoneyTypes()) {
        const QString code = TSystemController::NewId();
        if (!run(insert, {code, name, user.name})) {
            return false;
        }
        user.moneyTypes.append(code);
    }
    return true;
}

bool HouseholdLedger::AddCategories(UserBasics& user)
{
    QSqlQuery insert(m_controller.Connection());
    insert.prepare(
        QStringLiteral("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,"
                       "cMoneyType,cFundType,fMoney,cUserName,cRemark) "
                       "values(?,?,?,?,?,?,'','',0,?,'')"));
    // Keeps ids, codes and habits of one kind in three parallel lists at the same index, so the
    // position pickByWeight returns also selects the matching id and code; top and middle
    // categories are added with the zero-weight default habit.
    const auto add = [&](bool payout, const QString& code, const QString& parent,
                         const QString& name, const HouseholdNames::Habit& habit = {}) {
        const QString id = TSystemController::NewId();
        (payout ? user.payoutIds : user.incomeIds).append(id);
        (payout ? user.payoutCodes : user.incomeCodes).append(code);
        (payout ? user.payoutHabits : user.incomeHabits).append(habit);
        return run(insert, {id, code, parent, payout ? QStringLiteral("1") : QStringLiteral("0"),
                            name, m_controller.GetPY(name), user.name});
    };
    // Income first, then payout; per kind 4 tops, each with 2 middles of 6 leaves, is 4 × (1 + 2 ×
    // 7) = 60 rows, and a top's parent code is "0".
    for (bool payout : {false, true}) {
        for (int top = 1; top <= 4; ++top) {
            const QString topCode = segment(top);
            if (!add(payout, topCode, QStringLiteral("0"), m_names.Category(payout, top, 0, 0))) {
                return false;
            }
            for (int middle = 1; middle <= 2; ++middle) {
                const QString middleCode = topCode + segment(middle);
                if (!add(payout, middleCode, topCode, m_names.Category(payout, top, middle, 0))) {
                    return false;
                }
                for (int leaf = 1; leaf <= 6; ++leaf) {
                    if (!add(payout, middleCode + segment(leaf), middleCode,
                             m_names.Category(payout, top, middle, leaf),
                             HouseholdNames::HabitOf(payout, top, middle, leaf))) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

bool HouseholdLedger::AddRecords(int records, const QDate& lastDay)
{
    // A fixed seed makes every draw, and so the whole ledger, repeat for the same arguments.
    QRandomGenerator random(20081212);
    // The span ends on lastDay and starts the day after the same date ten years earlier.
    const QDate firstDay = lastDay.addYears(-10).addDays(1);
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    QSqlQuery insert(m_controller.Connection());
    insert.prepare(
        QStringLiteral("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                       "cMoneyType,fMoney,dDate,cRemark,cUserName,InputDate) "
                       "values(?,?,?,?,?,?,?,?,?,?)"));
    const QStringList payoutRemarks = m_names.Remarks(true);
    const QStringList incomeRemarks = m_names.Remarks(false);
    for (qint64 i = 0; i < records; ++i) {
        // The user is drawn uniformly per record, so each of the four gets about a quarter of the
        // records.
        const UserBasics& user = m_users.at(int(random.bounded(m_users.size())));
        // A household books one income (a salary, a refund) for some forty payouts,
        // so that the year ends with about as much spent as earned.
        const bool payout = random.bounded(40) != 0;
        const QStringList& ids = payout ? user.payoutIds : user.incomeIds;
        const QStringList& codes = payout ? user.payoutCodes : user.incomeCodes;
        const QList<HouseholdNames::Habit>& habits = payout ? user.payoutHabits : user.incomeHabits;
        const int pick = pickByWeight(habits, random);
        const HouseholdNames::Habit& habit = habits.at(pick);
        // Spreads records evenly by integer division: with 3652 days and 7304 records, i * days /
        // records is i / 2, two records a day; i below records keeps the offset below days, and
        // with zero records the loop never runs.
        const QDate day = firstDay.addDays(i * days / records);
        // bounded excludes its upper bound, hence the + 1: a habit of 5 to 40 gives 500 to 4000
        // cents.
        const qint64 cents =
            random.bounded(qint64(habit.lowest) * 100, qint64(habit.highest) * 100 + 1);
        // Entry time between 7:00 and 22:59 on the record's own day.
        const QDateTime input(day, QTime(int(random.bounded(7, 23)), int(random.bounded(60))));
        const QStringList& remarks = payout ? payoutRemarks : incomeRemarks;
        // Most people write a remark now and then, not on every record.
        const QString remark =
            i % 7 == 0 ? remarks.at(int(random.bounded(remarks.size()))) : QString();
        if (!run(insert,
                 {TSystemController::NewId(), payout ? QStringLiteral("1") : QStringLiteral("0"),
                  ids.at(pick), codes.at(pick),
                  user.moneyTypes.at(int(random.bounded(user.moneyTypes.size()))),
                  Money::fromCents(cents).toStoreValue(), DateText::fromDate(day), remark,
                  user.name, DateText::fromDateTime(input)})) {
            return false;
        }
    }
    return true;
}

// The installation's administrator stays; only his display name follows the language.
bool HouseholdLedger::NameAdministrator()
{
    return m_controller.ExecuteSQL(
        QStringLiteral("update USERS set cName=? where cUserName='admin'"),
        {m_names.DisplayName(QStringLiteral("admin"))});
}

bool HouseholdLedger::SetLanguageOption()
{
    // An empty language lets the program follow the system, as for a new user.
    const QString language = m_names.LanguageOption();
    return language.isEmpty() ||
           m_controller.ExecuteSQL(QStringLiteral("update OPTIONS set cLanuage=?"), {language});
}
