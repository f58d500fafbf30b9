#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/money.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordlistselection.h"
#include "ledger/texpenseinfo.h"

class RecordSort;
class TSystemController;

// The lines of the record list, read as the view needs them.
//
// Loading reads one small key per line (row id, kind, date, category, money type,
// amount) from a covering index, never the lines' texts: a period of several
// hundred thousand records costs one index scan, and the status bar's total and
// count come from the same scan. A line's record (names, remark, owner) is read
// with its page of neighbours when it is first shown, and kept for a while.
//
// The order is exactly the list's: on the kind's name in the user's collation,
// then newest first, a day's lines the later entered first (or, for the custom
// query, oldest first, a day's lines as entered); a header click orders
// stably by the column as RecordSort compares it, so that equal lines keep the
// order they had. Lines whose category or money type no longer exists are not
// listed, as everywhere in the list. Failing statements throw QueryError.
class PagedRecordList {
public:
    static constexpr int PageSize = 128;

    // Reads the keys of every line the selection lists, in the fill order, or
    // in the sort's order when it is another; and the records of the first page.
    // The kind names follow the logged-in user's language.
    void Load(TSystemController& controller, const RecordListSelection& selection);
    void Load(TSystemController& controller, const RecordListSelection& selection,
              const RecordSort& sort);
    // The main list's lines: those the filter lists.
    void Load(TSystemController& controller, const RecordFilter& filter);
    void Load(TSystemController& controller, const RecordFilter& filter, const RecordSort& sort);

    int Count() const { return int(m_order.size()); }
    Money Total() const { return m_total; }
    // The total of the listed lines of one kind (0 income, 1 payout).
    Money KindTotal(int kind) const;
    Money AmountAt(int row) const;

    // The line's record, read with its page when it is not known yet.
    TExpenseInfo RecordAt(int row);
    // The records of these rows, read a page at a time, in the order given;
    // RemoveIds finds them until the next read.
    QList<TExpenseInfo> RecordsAt(const QList<int>& rows);
    QList<TExpenseInfo> AllRecords();

    // Orders the lines by the sort's column and direction, equal lines keeping
    // their order. Returns the new row of every old row.
    QList<int> Sort(const RecordSort& sort);
    // Takes the lines of these record ids out of the list and its total.
    void RemoveIds(const QSet<QString>& ids);

private:
    struct Line {
        qint64 rowId = 0;
        qint64 amount = 0;  // Money raw
        int date = 0;       // into m_dates
        int category = 0;   // into m_categoryNames
        int moneyType = 0;  // into m_moneyTypeNames
        int kind = 0;       // 0 income, 1 payout
    };

    // Category id -> name index, per kind, and money type code -> name index,
    // looked up by the UTF-8 bytes a row holds; needed while loading only. With
    // every owner listed, a key is the owner, a separator and the id or code.
    struct NameLookup {
        std::unordered_map<std::string_view, int> categoryOf[2];
        std::unordered_map<std::string_view, int> moneyTypeOf;
        std::list<std::string> keys;  // what the maps' keys view into
        std::string_view Keep(std::string_view bytes) { return keys.emplace_back(bytes); }
    };
    // Makes the lookup key of an id or code of a row.
    class LookupKey {
    public:
        explicit LookupKey(bool withOwner) : m_withOwner(withOwner) {}
        std::string_view Of(std::string_view owner, std::string_view idOrCode);

    private:
        bool m_withOwner;
        std::string m_buffer;
    };

    bool OwnerExists();
    void LoadNames(NameLookup& lookup);
    void LoadKeys(const NameLookup& lookup);
    void OrderAsFilled();
    QList<int> RanksOfLines(const RecordSort& sort);
    QList<int> RemarkIndexes(QStringList& remarks);
    void ReadPage(int row);
    void ReadRecords(const QList<qint64>& rowIds);

    TSystemController* m_controller = nullptr;
    RecordListSelection m_selection;
    QString m_language;

    QList<Line> m_lines;
    QList<int> m_order;  // row -> line
    Money m_total;

    QStringList m_dates;
    QStringList m_categoryNames;
    QStringList m_moneyTypeNames;
    QStringList m_kindNames;

    QHash<qint64, TExpenseInfo> m_known;  // records read, by row id
};
