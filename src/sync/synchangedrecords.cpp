/*
 * Lists the records that a downloaded copy's merge touched. Load first measures the statement with
 * StatementLength and refuses when it would be too long. It then binds the two kind names, the
 * user and each Id as parameters and reads the rows through RecordListQuery.
 */
#include "sync/synchangedrecords.h"

#include "core/constclass.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "ledger/list/recordlistquery.h"
#include "users/tuser.h"

namespace {

const QString selection = QStringLiteral(
    "select a.*, b.cName AS cUser,c.cName AS ExpenseTypeName, d.cName AS MoneyTypeName, "
    "case when a.cType='0' then ? else ? end as cTypeName "
    "from EXPENSE a,USERS b,EXPENSETYPE c,MoneyType d where a.cUserName=b.cUserName "
    "and a.cUserName=c.cUserName and a.cUserName=d.cUserName and a.cType=c.cType "
    "and a.cExpenseTypeId=c.Id and a.cMoneyType=d.cCode and a.cUserName=? ");

}  // namespace

SynChangedRecords::SynChangedRecords(TSystemController& controller) : m_controller(controller) {}

int SynChangedRecords::StatementLength(const QString& userName, const QStringList& recordIds)
{
    // The statement as it reads with the values written in: the fixed text, the user
    // between quotes, each Id between quotes and the commas between them.
    const int fixed = 342;
    // Example: user "ann" with Ids "12" and "7" gives 1 comma, plus 4 and 3 for the quoted Ids, so
    // 342 + 3 + 8 = 353.
    int ids = recordIds.isEmpty() ? 0 : int(recordIds.size()) - 1;
    for (const QString& id : recordIds) {
        ids += int(id.size()) + 2;
    }
    return fixed + int(userName.size()) + ids;
}

bool SynChangedRecords::Load(const QStringList& recordIds, QList<TExpenseInfo>& records)
{
    // An empty Id list, or no one logged in, counts as success and leaves records as they were.
    if (recordIds.isEmpty() || !m_controller.CurrentUser) {
        return true;
    }
    const QString userName = m_controller.CurrentUser->cUserName;
    if (StatementLength(userName, recordIds) > LongestStatement) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("SynWithNetwork_TooManyRecord")));
        return false;
    }
    const QString language = m_controller.CurrentUserLanguage();
    // The values follow the order of the placeholders: the two names fill the case expression
    // (cType '0' and all other kinds), the user fills cUserName, and the Ids follow.
    QVariantList values{TConstClass::incomeName(language), TConstClass::payoutName(language),
                        userName};
    QStringList placeholders;
    for (const QString& id : recordIds) {
        placeholders << QStringLiteral("?");
        values << id;
    }
    // One ? per Id keeps every Id a bound value rather than text joined into the statement.
    const QString sql = selection + QStringLiteral("and a.Id in (") +
                        placeholders.join(QLatin1Char(',')) +
                        QStringLiteral(")  order by dDate desc");
    std::unique_ptr<SqlRowReader> reader = m_controller.ReadRows(sql, values);
    const RecordListQuery::FieldPositions at = RecordListQuery::PositionsOf(*reader);
    QList<TExpenseInfo> read;
    while (reader->Next()) {
        read << RecordListQuery::RecordOf(*reader, at);
    }
    // Assigned only after every row has been read, so a read that throws leaves records unchanged.
    records = read;
    return true;
}
