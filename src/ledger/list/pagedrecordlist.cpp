#include "ledger/list/pagedrecordlist.h"

#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "core/constclass.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "ledger/list/ranks.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"

namespace {

// Records kept after reading; beyond this the oldest pages are read again when
// they come back into view. A few screens' worth, whatever the list's length.
constexpr int MostKnownRecords = 32 * PagedRecordList::PageSize;
// Row ids bound in one statement.
constexpr int RowIdsPerStatement = 500;

int kindOf(std::string_view type)
{
    if (type == "0") {
        return 0;
    }
    return type == "1" ? 1 : -1;
}

}  // namespace

void PagedRecordList::Load(TSystemController& controller, const RecordFilter& filter)
{
    Load(controller, filter.ListSelection());
}

void PagedRecordList::Load(TSystemController& controller, const RecordFilter& filter,
                           const RecordSort& sort)
{
    Load(controller, filter.ListSelection(), sort);
}

void PagedRecordList::Load(TSystemController& controller, const RecordListSelection& selection)
{
    Load(controller, selection, RecordSort(controller.CurrentUserLanguage()));
}

void PagedRecordList::Load(TSystemController& controller, const RecordListSelection& selection,
                           const RecordSort& sort)
{
    // Built aside, so that a failing statement leaves the list as it was.
    PagedRecordList loaded;
    loaded.m_controller = &controller;
    loaded.m_selection = selection;
    loaded.m_language = controller.CurrentUserLanguage();
    loaded.m_kindNames = {TConstClass::incomeName(loaded.m_language),
                          TConstClass::payoutName(loaded.m_language)};
    if (loaded.OwnerExists()) {
        NameLookup lookup;
        loaded.LoadNames(lookup);
        loaded.LoadKeys(lookup);
        loaded.OrderAsFilled();
        if (!sort.IsFillOrder()) {
            loaded.Sort(sort);
        }
    }
    // The top of the list is shown at once: read with the keys, it stays shown
    // even when a later statement fails.
    if (loaded.Count() > 0) {
        loaded.ReadPage(0);
    }
    *this = std::move(loaded);
}

// With every owner listed, an owner who is gone has no categories loaded, so
// that his lines drop out one by one.
bool PagedRecordList::OwnerExists()
{
    return m_selection.everyOwner ||
           m_controller->GetIntValue(QStringLiteral("select count(*) from USERS where cUserName=?"),
                                     {m_selection.owner}) > 0;
}

std::string_view PagedRecordList::LookupKey::Of(std::string_view owner, std::string_view idOrCode)
{
    if (!m_withOwner) {
        return idOrCode;
    }
    m_buffer.assign(owner);
    m_buffer.push_back('\x1f');
    m_buffer.append(idOrCode);
    return m_buffer;
}

// The categories and money types of the owner (or of every user): a line is
// listed only when both exist, its category of the same kind.
void PagedRecordList::LoadNames(NameLookup& lookup)
{
    const bool everyOwner = m_selection.everyOwner;
    const QString ofOwners =
        everyOwner ? QStringLiteral(" where cUserName in (select cUserName from USERS)")
                   : QStringLiteral(" where cUserName=?");
    const QVariantList owner = everyOwner ? QVariantList() : QVariantList{m_selection.owner};
    LookupKey key(everyOwner);
    const auto categories = m_controller->ReadRows(
        QStringLiteral("select Id,cType,cName,cUserName from EXPENSETYPE") + ofOwners, owner);
    while (categories->Next()) {
        const int kind = kindOf(categories->Utf8(1));
        if (kind >= 0) {
            lookup.categoryOf[kind].emplace(
                lookup.Keep(key.Of(categories->Utf8(3), categories->Utf8(0))),
                int(m_categoryNames.size()));
            m_categoryNames.append(categories->Text(2));
        }
    }
    const auto moneyTypes = m_controller->ReadRows(
        QStringLiteral("select cCode,cName,cUserName from MONEYTYPE") + ofOwners, owner);
    while (moneyTypes->Next()) {
        lookup.moneyTypeOf.emplace(lookup.Keep(key.Of(moneyTypes->Utf8(2), moneyTypes->Utf8(0))),
                                   int(m_moneyTypeNames.size()));
        m_moneyTypeNames.append(moneyTypes->Text(1));
    }
}

namespace {

int indexIn(const std::unordered_map<std::string_view, int>& map, std::string_view key)
{
    const auto found = map.find(key);
    return found == map.end() ? -1 : found->second;
}

}  // namespace

void PagedRecordList::LoadKeys(const NameLookup& lookup)
{
    SqlCondition statement{QStringLiteral("select a.rowid,a.cType,a.dDate,a.cExpenseTypeId,"
                                          "a.cMoneyType,a.fMoney,a.cUserName"),
                           {}};
    statement += m_selection.keys;
    const auto rows = m_controller->ReadRows(statement.sql, statement.values);
    LookupKey categoryKey(m_selection.everyOwner);
    LookupKey moneyTypeKey(m_selection.everyOwner);
    // Dates repeat down the list: each is made a text once (a date is short, so
    // its key string needs no allocation).
    std::unordered_map<std::string, int> dateOf;
    std::string_view lastDate;  // views into dateOf's key, which stays put
    int lastDateIndex = -1;
    qint64 total = 0;
    while (rows->Next()) {
        Line line;
        line.kind = kindOf(rows->Utf8(1));
        if (line.kind < 0) {
            continue;
        }
        const std::string_view owner = m_selection.everyOwner ? rows->Utf8(6) : std::string_view();
        line.category = indexIn(lookup.categoryOf[line.kind], categoryKey.Of(owner, rows->Utf8(3)));
        line.moneyType = indexIn(lookup.moneyTypeOf, moneyTypeKey.Of(owner, rows->Utf8(4)));
        if (line.category < 0 || line.moneyType < 0) {
            continue;
        }
        // The index hands out a kind's records by date: a day's records follow
        // one another, and most rows repeat the date before them.
        const std::string_view date = rows->Utf8(2);
        if (lastDateIndex < 0 || date != lastDate) {
            const auto [known, isNew] = dateOf.try_emplace(std::string(date), int(m_dates.size()));
            if (isNew) {
                m_dates.append(rows->Text(2));
            }
            lastDate = known->first;
            lastDateIndex = known->second;
        }
        line.date = lastDateIndex;
        line.rowId = rows->Integer(0);
        line.amount = Money::fromVariant(rows->Value(5)).raw();
        total += line.amount;
        m_lines.append(line);
    }
    m_total = Money::fromRaw(total);
}

// On the kind's name in the user's collation, then newest first (dates compared
// as the engine compares texts), a day's lines the later entered first; or
// oldest first, a day's lines as entered.
void PagedRecordList::OrderAsFilled()
{
    const RecordSort sort(m_language);
    const QList<int> kindRank = sort.Ranks(m_kindNames, RecordSort::TypeName);
    const QList<int> dateRank = RanksBy(int(m_dates.size()), [this](int a, int b) {
        return QString::compare(m_dates[a], m_dates[b], Qt::CaseSensitive) < 0;
    });
    // Each line's place as one number (kind, then the date, then the entry), so
    // that the sort compares plain numbers: two bits of kind, 22 of date, 40 of
    // row id. A ledger beyond that is ordered by comparing the parts.
    const bool newestFirst = !m_selection.oldestFirst;
    constexpr qint64 rowIdLimit = qint64(1) << 40;
    const bool packable = m_dates.size() < (1 << 22) &&
                          std::all_of(m_lines.cbegin(), m_lines.cend(), [](const Line& line) {
                              return line.rowId >= 0 && line.rowId < rowIdLimit;
                          });
    m_order.resize(m_lines.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (!packable) {
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const Line& first = m_lines[a];
            const Line& second = m_lines[b];
            if (kindRank[first.kind] != kindRank[second.kind]) {
                return kindRank[first.kind] < kindRank[second.kind];
            }
            if (dateRank[first.date] != dateRank[second.date]) {
                return (dateRank[first.date] > dateRank[second.date]) == newestFirst;
            }
            return (first.rowId > second.rowId) == newestFirst;
        });
        return;
    }
    const quint64 newest = quint64(m_dates.size());
    std::vector<std::pair<quint64, int>> places;
    places.reserve(size_t(m_lines.size()));
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        const quint64 date = quint64(dateRank[line.date]);
        const quint64 entry = quint64(line.rowId);
        places.emplace_back((quint64(kindRank[line.kind]) << 62) |
                                ((newestFirst ? newest - date : date) << 40) |
                                (newestFirst ? quint64(rowIdLimit - 1) - entry : entry),
                            i);
    }
    std::sort(places.begin(), places.end());
    for (size_t row = 0; row < places.size(); ++row) {
        m_order[int(row)] = places[row].second;
    }
}

namespace {

// The position of a text in `texts`, added when new.
int positionIn(QStringList& texts, QHash<QString, int>& positions, const QString& text)
{
    const auto known = positions.constFind(text);
    if (known != positions.constEnd()) {
        return known.value();
    }
    positions.insert(text, int(texts.size()));
    texts.append(text);
    return int(texts.size()) - 1;
}

}  // namespace

void PagedRecordList::RemoveIds(const QSet<QString>& ids)
{
    QList<int> kept;
    kept.reserve(m_order.size());
    for (int line : std::as_const(m_order)) {
        const auto known = m_known.constFind(m_lines[line].rowId);
        if (known != m_known.constEnd() && ids.contains(known->Id)) {
            m_total -= Money::fromRaw(m_lines[line].amount);
        } else {
            kept.append(line);
        }
    }
    m_order = std::move(kept);
}

Money PagedRecordList::KindTotal(int kind) const
{
    qint64 total = 0;
    for (int line : m_order) {
        if (m_lines[line].kind == kind) {
            total += m_lines[line].amount;
        }
    }
    return Money::fromRaw(total);
}

Money PagedRecordList::AmountAt(int row) const
{
    return Money::fromRaw(m_lines[m_order[row]].amount);
}

// The rank of every line in the sort's column, as RecordSort collates the texts
// the line shows there. Each distinct text is collated once.
QList<int> PagedRecordList::RanksOfLines(const RecordSort& sort)
{
    const int column = sort.SortColumn();
    QList<int> textOfLine(m_lines.size());
    QStringList texts;
    switch (column) {
        case RecordSort::TypeName:
        case RecordSort::Category:
        case RecordSort::MoneyType:
        case RecordSort::Date: {
            texts = column == RecordSort::TypeName    ? m_kindNames
                    : column == RecordSort::Category  ? m_categoryNames
                    : column == RecordSort::MoneyType ? m_moneyTypeNames
                                                      : m_dates;
            for (int i = 0; i < m_lines.size(); ++i) {
                const Line& line = m_lines[i];
                textOfLine[i] = column == RecordSort::TypeName    ? line.kind
                                : column == RecordSort::Category  ? line.category
                                : column == RecordSort::MoneyType ? line.moneyType
                                                                  : line.date;
            }
            break;
        }
        case RecordSort::Amount: {
            QHash<qint64, int> amountOf;
            for (int i = 0; i < m_lines.size(); ++i) {
                const qint64 amount = m_lines[i].amount;
                auto known = amountOf.constFind(amount);
                if (known == amountOf.constEnd()) {
                    known = amountOf.insert(amount, int(texts.size()));
                    texts.append(Money::fromRaw(amount).toText(2));
                }
                textOfLine[i] = known.value();
            }
            break;
        }
        case RecordSort::Remark:
            textOfLine = RemarkIndexes(texts);
            break;
        default:
            return QList<int>(m_lines.size(), 0);
    }
    const QList<int> rankOfText = sort.Ranks(texts, column);
    QList<int> rank(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        rank[i] = rankOfText[textOfLine[i]];
    }
    return rank;
}

// Remarks are not part of the keys: a sort on them reads them once, for every
// listed line.
QList<int> PagedRecordList::RemarkIndexes(QStringList& remarks)
{
    remarks = {QString()};
    QList<int> remarkOfLine(m_lines.size(), 0);
    QHash<QString, int> remarkOf{{QString(), 0}};
    QHash<qint64, int> lineOf;
    lineOf.reserve(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        lineOf.insert(m_lines[i].rowId, i);
    }
    SqlCondition statement{QStringLiteral("select a.rowid,a.cRemark"), {}};
    statement += m_selection.keys;
    const auto rows = m_controller->ReadRows(statement.sql, statement.values);
    while (rows->Next()) {
        const auto line = lineOf.constFind(rows->Value(0).toLongLong());
        if (line == lineOf.constEnd()) {
            continue;
        }
        remarkOfLine[line.value()] = positionIn(remarks, remarkOf, rows->Text(1));
    }
    return remarkOfLine;
}

QList<int> PagedRecordList::Sort(const RecordSort& sort)
{
    const QList<int> rank = RanksOfLines(sort);
    QList<int> rowsByNewOrder(m_order.size());
    std::iota(rowsByNewOrder.begin(), rowsByNewOrder.end(), 0);
    const bool ascending = sort.Order() == Qt::AscendingOrder;
    std::stable_sort(rowsByNewOrder.begin(), rowsByNewOrder.end(), [&](int a, int b) {
        const int rankA = rank[m_order[a]];
        const int rankB = rank[m_order[b]];
        return ascending ? rankA < rankB : rankA > rankB;
    });
    QList<int> newRowOf(m_order.size());
    QList<int> order(m_order.size());
    for (int newRow = 0; newRow < rowsByNewOrder.size(); ++newRow) {
        newRowOf[rowsByNewOrder[newRow]] = newRow;
        order[newRow] = m_order[rowsByNewOrder[newRow]];
    }
    m_order = std::move(order);
    return newRowOf;
}

TExpenseInfo PagedRecordList::RecordAt(int row)
{
    const qint64 rowId = m_lines[m_order[row]].rowId;
    if (!m_known.contains(rowId)) {
        ReadPage(row);
    }
    return m_known.value(rowId);
}

void PagedRecordList::ReadPage(int row)
{
    if (m_known.size() >= MostKnownRecords) {
        m_known.clear();
    }
    const int first = row - row % PageSize;
    const int end = std::min(first + PageSize, Count());
    QList<qint64> rowIds;
    for (int at = first; at < end; ++at) {
        const qint64 rowId = m_lines[m_order[at]].rowId;
        if (!m_known.contains(rowId)) {
            rowIds.append(rowId);
        }
    }
    ReadRecords(rowIds);
}

// The rows' records stay known until the next page is read: whoever asked can
// still take them out of the list by id (a delete of many lines does).
QList<TExpenseInfo> PagedRecordList::RecordsAt(const QList<int>& rows)
{
    if (m_known.size() + rows.size() > MostKnownRecords) {
        m_known.clear();
    }
    QList<qint64> missing;
    for (int row : rows) {
        const qint64 rowId = m_lines[m_order[row]].rowId;
        if (!m_known.contains(rowId)) {
            missing.append(rowId);
        }
    }
    ReadRecords(missing);
    QList<TExpenseInfo> records;
    records.reserve(rows.size());
    for (int row : rows) {
        records.append(m_known.value(m_lines[m_order[row]].rowId));
    }
    return records;
}

QList<TExpenseInfo> PagedRecordList::AllRecords()
{
    QList<int> rows(Count());
    std::iota(rows.begin(), rows.end(), 0);
    QList<TExpenseInfo> records = RecordsAt(rows);
    if (m_known.size() > MostKnownRecords) {
        m_known.clear();
    }
    return records;
}

// A line whose record has gone meanwhile reads as an empty record.
void PagedRecordList::ReadRecords(const QList<qint64>& rowIds)
{
    RecordListQuery query(*m_controller);
    for (qsizetype first = 0; first < rowIds.size(); first += RowIdsPerStatement) {
        const QList<qint64> part = rowIds.mid(first, RowIdsPerStatement);
        m_known.insert(query.RecordsByRowId(m_selection.records, part));
        for (qint64 rowId : part) {
            if (!m_known.contains(rowId)) {
                m_known.insert(rowId, TExpenseInfo());
            }
        }
    }
}
