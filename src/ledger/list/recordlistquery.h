#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>
#include <utility>

#include "core/money.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/sqlcondition.h"
#include "ledger/texpenseinfo.h"

class SqlRowReader;
class UserSummaryCache;
class TSystemController;

// The record list of the main window: its statement, its lines, the totals of the
// status bar and the figures of the summary strip.
//
// The list shows only records whose category and money type still exist; the
// balance and the summary count every record of the user, of all time. A failing
// statement throws QueryError.
class RecordListQuery {
public:
    // The status bar's figures for the listed records, and the all-time balance.
    struct Totals {
        Money listed;
        int count = 0;
        Money balance;
    };
    // The summary strip: days since the first record, income, payout, balance and
    // the daily averages (three decimals, halves to even; 0 without days).
    struct Summary {
        int days = 0;
        Money income;
        Money payout;
        Money balance;
        Money incomePerDay;
        Money payoutPerDay;
    };

    // Everything a refresh of the list shows.
    struct Contents {
        QList<TExpenseInfo> records;
        Totals totals;
        Summary summary;
    };

    explicit RecordListQuery(TSystemController& controller);

    // The list statement: newest first, or, for printing, oldest first. The kind
    // names follow the logged-in user's language.
    SqlCondition Statement(const RecordFilter& filter, Qt::SortOrder dateOrder) const;
    // The statement's columns: what follows its "select ".
    SqlCondition Columns() const;
    // Runs the statement on a new query: the list query kept for export, or the
    // print query.
    std::unique_ptr<QSqlQuery> Open(const RecordFilter& filter, Qt::SortOrder dateOrder);
    // The listed records, ordered on the type name and newest first within a type.
    QList<TExpenseInfo> Records(const RecordFilter& filter);
    // The listed records as the statement gives them, newest first.
    QList<TExpenseInfo> ReadRecords(const RecordFilter& filter);
    // The records among these row ids that the selection (" from <joins> where
    // ...") lists, by row id: a page of a list.
    QHash<qint64, TExpenseInfo> RecordsByRowId(const SqlCondition& selection,
                                               const QList<qint64>& rowIds);
    // The records, the status bar's totals and the shown user's summary (the
    // one kept in `summaries` while it still holds).
    Contents Load(const RecordFilter& filter);
    Contents Load(const RecordFilter& filter, UserSummaryCache& summaries);
    // Where the fields of a line sit in the list query's rows. Resolving the
    // names once per query, not once per row, keeps reading a long list cheap.
    struct FieldPositions {
        int id = -1, type = -1, typeName = -1, categoryId = -1, categoryCode = -1,
            categoryName = -1, moneyType = -1, moneyTypeName = -1, amount = -1, date = -1,
            remark = -1, userName = -1, user = -1, inputDate = -1, seenByOthers = -1;
    };
    static FieldPositions PositionsOf(const QSqlQuery& query);
    static FieldPositions PositionsOf(const SqlRowReader& reader);
    // One line's record from the current row of an open list query.
    static TExpenseInfo RecordOf(const QSqlQuery& row);
    static TExpenseInfo RecordOf(const QSqlQuery& row, const FieldPositions& at);
    static TExpenseInfo RecordOf(SqlRowReader& row, const FieldPositions& at);

    // The status bar's figures: the listed records' total and count, and the
    // balance of the summary (the same user's, of all time).
    static Totals TotalsOf(const QList<TExpenseInfo>& listed, const Summary& summary);
    Summary UserSummary(const QString& userName);
    // Status panels 2, 3 and 4: total, number of records, balance.
    QStringList StatusTexts(const Totals& totals) const;
    // The six sections of the summary strip.
    QStringList SummaryTexts(const Summary& summary) const;

    // Whether a line is painted red under the logged-in user's HighLightValue.
    bool IsHighlighted(Money amount) const;
    // Red when a threshold is set (above 0) and the amount exceeds it.
    static bool IsHighlighted(Money amount, Money threshold);
    // total ÷ days to three decimals, halves to even; 0 when days is 0.
    static Money DailyAverage(Money total, int days);

    // Orders records on their type name, ascending, keeping the order within a type.
    void SortOnTypeName(QList<TExpenseInfo>& records) const;

private:
    std::pair<Money, Money> KindTotals(const QString& userName);
    int DaysSinceFirstRecord(const QString& userName);
    QString Text(const char* element) const;

    TSystemController& m_controller;
};
