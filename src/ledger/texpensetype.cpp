/*
 * Loads a user's category tree of income and payout kinds and maintains its rows in EXPENSETYPE,
 * together with the records in EXPENSE booked on them. Categories are addressed by codes of
 * three-digit segments, a child's code beginning with its parent's, while the top node of each
 * kind carries code "0" and stands for the whole kind. Loading stores the user, depth limit and
 * fund type names as members, runs one ordered query and builds the nodes from its rows, so
 * buildTree depends on runTreeQuery having just filled the query. A new code takes one above the
 * highest segment used under the parent by any category or record. Deletion removes subtrees by
 * code prefix and, when records are not protected, removes their records in the same transaction.
 */
#include "ledger/texpensetype.h"

#include <QVariant>
#include <stdexcept>

#include "core/constclass.h"
#include "core/silentabort.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/shortkey.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// Kind codes as stored in cType, and the code of each kind's top node.
const QString incomeType = QStringLiteral("0");
const QString payoutType = QStringLiteral("1");
const QString topCode = QStringLiteral("0");
// How a loaded tree writes "no money type" and "no fund type".
const QString noneLoaded = QStringLiteral("-1");
// Every segment has exactly three characters, so depth n means code length 3n; a level limit of 2
// allows codes up to 6 characters.
const int segmentLength = 3;
// The largest value a three-digit segment holds; once a parent's highest child reaches it, no new
// code is made there.
const int highestSegment = 999;

// Blank stored values, empty or only spaces, load as the none marker, so loaded nodes carry one
// form of none.
QString loadedOrNone(const QString& value)
{
    return value.trimmed().isEmpty() ? noneLoaded : value;
}

// The reverse on the way to the store: the marker becomes empty; any other value, even a blank
// one, is stored as given.
QString storedOrEmpty(const QString& value)
{
    return value == noneLoaded ? QString() : value;
}

// Anything other than the income code counts as payout and maps to income.
QString otherType(const QString& type)
{
    return type == incomeType ? payoutType : incomeType;
}

// The ancestors of a code are the codes it begins with, the top node being the
// ancestor of every code of its type.
bool isAncestorOf(const TExpenseTypeInfo& node, const QString& code)
{
    // The length test keeps a code from being its own ancestor: node "001" is an ancestor of
    // "001002" but not of "001" or of "002001".
    return node.IsTopNode() || (code.length() > node.cCode.length() && code.startsWith(node.cCode));
}

// An empty code would match every code of the type: that is a caller's fault, never
// a request to remove a whole tree (the top node "0" asks for that).
void requireCode(const TExpenseTypeInfo& info)
{
    if (info.cCode.isEmpty()) {
        throw std::invalid_argument("a category without a code addresses no subtree");
    }
}

// Returns a pointer into the list, which stays usable only until the list is appended to.
ExpenseTypeNode* topNodeOfType(QList<ExpenseTypeNode>& tops, const QString& type)
{
    for (ExpenseTypeNode& top : tops) {
        if (top.Info.cType == type) {
            return &top;
        }
    }
    return nullptr;
}

}  // namespace

TExpenseType::TExpenseType(TSystemController& controller)
    : m_controller(controller), m_query(controller.GetQuery(QString()))
{
}

TExpenseType::~TExpenseType() = default;

// --- loading ----------------------------------------------------------------

QList<ExpenseTypeNode> TExpenseType::LoadExpenseTypeTree(const QString& userName,
                                                         bool applyLevelLimit, bool expandAll,
                                                         TypeFilter typeFilter)
{
    // Each load resets both expansion flags to expandAll; ToggleExpanded only flips one of them
    // afterwards.
    m_userName = userName;
    m_levelLimit = levelLimitFor(userName, applyLevelLimit);
    m_loadedExpanded = expandAll;
    m_fullyExpanded = expandAll;
    // Fund type names come from the language root's choices for the warning form and are matched
    // by number in fundTypeName; without a language root every fund type name stays empty.
    m_fundTypes = m_controller.LanguageRoot()
                      ? m_controller.LanguageRoot()->choices(QStringLiteral("WarningMoneyForm"),
                                                             QStringLiteral("cTypeName"))
                      : QList<LanguageChoice>();
    m_tree.clear();
    runTreeQuery(typeFilter);
    m_tree = buildTree(typeFilter);
    return m_tree;
}

bool TExpenseType::ToggleExpanded()
{
    // Flips the flag set by the last load and returns the new state; the tree is not reloaded.
    m_fullyExpanded = !m_fullyExpanded;
    return m_fullyExpanded;
}

int TExpenseType::levelLimitFor(const QString& userName, bool applyLevelLimit) const
{
    // The depth limit is the logged-in user's taste for his own tree only.
    const bool ownTree =
        m_controller.CurrentUser && m_controller.CurrentUser->cUserName == userName;
    // A limit of 0 means no depth limit: runTreeQuery then adds no length condition.
    if (!applyLevelLimit || !ownTree || !m_controller.UserOption) {
        return 0;
    }
    // A negative option counts as no limit as well.
    return qMax(0, m_controller.UserOption->TreeLevel);
}

bool TExpenseType::payoutFirst() const
{
    // Payouts lead unless a user option names income first; with no options loaded, payouts lead.
    return !m_controller.UserOption || m_controller.UserOption->cFirstShow != incomeType;
}

void TExpenseType::runTreeQuery(TypeFilter typeFilter)
{
    // The user name fills two placeholders, the money type name subquery and the owner condition,
    // in the order they appear in the text.
    QVariantList values{m_userName, m_userName};
    QString typeCondition;
    if (typeFilter != TypeFilter::BothTypes) {
        typeCondition = QStringLiteral(" and a.cType=?");
        // Optional values are appended in the order their conditions are inserted after the owner
        // condition, type before level.
        values.append(typeFilter == TypeFilter::IncomeOnly ? incomeType : payoutType);
    }
    QString levelCondition;
    if (m_levelLimit > 0) {
        levelCondition = QStringLiteral(" and length(a.cCode)<=?");
        // E.g. limit 2 binds 6, admitting top-level categories and their children.
        values.append(m_levelLimit * segmentLength);
    }
    // Ordered by type and code, the rows of one type come depth first, each parent
    // before its children.
    const QString typeOrder = payoutFirst() ? QStringLiteral("desc") : QStringLiteral("asc");
    // Code order alone places each parent before its children; cParentCode only breaks ties
    // between equal codes.
    m_controller.RefreshQuery(
        m_query.get(),
        QStringLiteral("select a.Id,a.cCode,a.cParentCode,a.cType,a.cName,a.PY,a.cMoneyType,"
                       "a.cFundType,a.fMoney,a.cUserName,a.cRemark,"
                       "(select b.cName from MONEYTYPE b where a.cMoneyType=b.cCode and "
                       "b.cUserName=?) as cMoneyTypeName "
                       "from EXPENSETYPE a where a.cUserName=?%1%2 "
                       "order by a.cType %3, a.cCode asc, a.cParentCode asc")
            .arg(typeCondition, levelCondition, typeOrder),
        values);
}

QList<ExpenseTypeNode> TExpenseType::buildTree(TypeFilter typeFilter)
{
    // A top node is created before any row is read, so a filter or an empty result still yields
    // one top node of the requested kind.
    QString firstType = payoutFirst() ? payoutType : incomeType;
    if (typeFilter != TypeFilter::BothTypes) {
        firstType = typeFilter == TypeFilter::IncomeOnly ? incomeType : payoutType;
    }
    QList<ExpenseTypeNode> tops{topNode(firstType)};
    // The nodes from the current top node down to the node of the previous row; a
    // row hangs under the deepest of them that is its ancestor. For rows whose
    // parents all exist this is the parent; for one whose parent is missing it is
    // the nearest existing ancestor.
    QList<ExpenseTypeNode*> path{&tops.first()};
    while (m_query->next()) {
        const TExpenseTypeInfo info = infoOfCurrentRow();
        // Rows arrive grouped by kind, so a change of kind restarts the path at that kind's top
        // node, created on first sight.
        if (info.cType != path.first()->Info.cType) {
            ExpenseTypeNode* top = topNodeOfType(tops, info.cType);
            if (!top) {
                tops.append(topNode(info.cType));
                top = &tops.last();
            }
            path = {top};
        }
        // Walks up from the deepest node; the top node matches every code, so the loop stops at
        // index 0 at the latest. E.g. path 0, 001, 001002 and row 002: both 001002 and 001 fail,
        // so 002 hangs under the top node.
        qsizetype parent = path.size() - 1;
        while (!isAncestorOf(path[parent]->Info, info.cCode)) {
            --parent;
        }
        ExpenseTypeNode* parentNode = path[parent];
        parentNode->Children.append(ExpenseTypeNode{info, {}});
        // Nodes below the chosen parent are dropped from the path without being read again, since
        // appending a child may have moved the parent's earlier children.
        path.resize(parent + 1);
        path.append(&parentNode->Children.last());
    }
    // With both kinds requested, a kind without rows still gets an empty top node, so the result
    // holds both kinds.
    if (typeFilter == TypeFilter::BothTypes && !topNodeOfType(tops, otherType(firstType))) {
        tops.append(topNode(otherType(firstType)));
    }
    return tops;
}

ExpenseTypeNode TExpenseType::topNode(const QString& type) const
{
    TExpenseTypeInfo info;
    info.cCode = topCode;
    info.cParentCode = topCode;
    info.cType = type;
    info.cTypeName = typeName(type);
    info.cName = info.cTypeName;
    // Top nodes carry the none marker for money and fund type, the same form a loaded category
    // with none has.
    info.cMoneyType = noneLoaded;
    info.cFundType = noneLoaded;
    info.cUserName = m_userName;
    return ExpenseTypeNode{info, {}};
}

TExpenseTypeInfo TExpenseType::infoOfCurrentRow() const
{
    const QSqlQuery& row = *m_query;
    TExpenseTypeInfo info;
    info.Id = row.value(QStringLiteral("Id")).toString();
    info.cCode = row.value(QStringLiteral("cCode")).toString();
    info.cParentCode = row.value(QStringLiteral("cParentCode")).toString();
    info.cType = row.value(QStringLiteral("cType")).toString();
    info.cTypeName = typeName(info.cType);
    info.cName = row.value(QStringLiteral("cName")).toString();
    info.PY = row.value(QStringLiteral("PY")).toString();
    // Blanks become the marker before the fund name lookup, and the marker parses as a number, so
    // it is looked up like any other fund type.
    info.cMoneyType = loadedOrNone(row.value(QStringLiteral("cMoneyType")).toString());
    info.cMoneyTypeName = row.value(QStringLiteral("cMoneyTypeName")).toString();
    info.cUserName = row.value(QStringLiteral("cUserName")).toString();
    info.cFundType = loadedOrNone(row.value(QStringLiteral("cFundType")).toString());
    info.cFundTypeName = fundTypeName(info.cFundType);
    info.fMoney = Money::fromVariant(row.value(QStringLiteral("fMoney")));
    info.cRemark = row.value(QStringLiteral("cRemark")).toString();
    return info;
}

QString TExpenseType::typeName(const QString& type) const
{
    const QString language = m_controller.CurrentUserLanguage();
    return type == incomeType ? TConstClass::incomeName(language)
                              : TConstClass::payoutName(language);
}

QString TExpenseType::fundTypeName(const QString& fundType) const
{
    bool isNumber = false;
    // A fund type that is no whole number gets no name, and so does a number missing from the
    // choices.
    const int value = fundType.toInt(&isNumber);
    if (!isNumber) {
        return QString();
    }
    for (const LanguageChoice& choice : m_fundTypes) {
        if (choice.value == value) {
            return choice.text;
        }
    }
    return QString();
}

// --- codes ------------------------------------------------------------------

QString TExpenseType::GetNewCode(const QString& parentCode, const QString& type,
                                 const QString& userName)
{
    // Children of the top node get one-segment codes, so the top code is not used as a prefix.
    const QString prefix = parentCode == topCode ? QString() : parentCode;
    // Record codes count as well, so a segment still carried by records whose category was deleted
    // is not handed out again. E.g. children 001 and 003 and a record on 004005: highest is 4, new
    // code 005.
    const int highest = qMax(highestChildSegment(prefix, type, userName),
                             highestRecordSegment(prefix, type, userName));
    // A parent whose segment 999 is in use has no free code, even when lower segments are unused.
    if (highest >= highestSegment) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("ExpenseTypeClass_GetNewCode_CodeIsTooBig")));
        throw SilentAbort();
    }
    // E.g. prefix "001" and highest 7 give "001008".
    return prefix + QStringLiteral("%1").arg(highest + 1, segmentLength, 10, QLatin1Char('0'));
}

// The highest numbered child; a segment that is no number (never written by this
// program) cannot lower it into a code that is taken.
int TExpenseType::highestChildSegment(const QString& prefix, const QString& type,
                                      const QString& userName)
{
    // Only codes exactly one segment longer than the prefix count, the direct children;
    // substr(cCode,-3) reads their last segment.
    QVariantList values{int(prefix.length() + segmentLength), type, userName};
    QString prefixCondition;
    if (!prefix.isEmpty()) {
        // Comparing a substr with the prefix takes the prefix literally, with no pattern
        // characters.
        prefixCondition = QStringLiteral(" and substr(cCode,1,length(?))=?");
        values << prefix << prefix;
    }
    return m_controller.GetIntValue(
        QStringLiteral("select max(cast(substr(cCode,-3) as integer)) from EXPENSETYPE "
                       "where length(cCode)=? and cType=? and cUserName=?%1 "
                       "and substr(cCode,-3) glob '[0-9][0-9][0-9]'")
            .arg(prefixCondition),
        values);
}

// The highest child segment that a record's code carries below the prefix, whether
// the record was booked on such a child or deeper in its subtree.
int TExpenseType::highestRecordSegment(const QString& prefix, const QString& type,
                                       const QString& userName)
{
    // SQL substr counts from 1, so the child segment starts right after the prefix: prefix "001"
    // gives start 4 and reads "005" from "001005002".
    const int segmentStart = int(prefix.length()) + 1;
    // Records on the child or anywhere deeper count, hence at least rather than exactly one
    // segment longer.
    QVariantList values{segmentStart, int(prefix.length() + segmentLength), type, userName};
    QString prefixCondition;
    if (!prefix.isEmpty()) {
        prefixCondition = QStringLiteral(" and substr(cExpenseTypeCode,1,length(?))=?");
        values << prefix << prefix;
    }
    // The start is bound again for the glob test, which comes after the prefix values in the text.
    values << segmentStart;
    return m_controller.GetIntValue(
        QStringLiteral("select max(cast(substr(cExpenseTypeCode,?,3) as integer)) from EXPENSE "
                       "where length(cExpenseTypeCode)>=? and cType=? and cUserName=?%1 "
                       "and substr(cExpenseTypeCode,?,3) glob '[0-9][0-9][0-9]'")
            .arg(prefixCondition),
        values);
}

// --- store operations ---------------------------------------------------------

bool TExpenseType::AddExpenseType(TExpenseTypeInfo& info)
{
    // A fresh Id is written back into info, so the caller holds the stored row's Id.
    info.Id = TSystemController::NewId();
    // The trimmed name is stored and the short key is derived from that same trimmed name.
    const QString name = info.cName.trimmed();
    return m_controller.ExecuteSQL(
        QStringLiteral("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,"
                       "cFundType,fMoney,cUserName,cRemark) values(?,?,?,?,?,?,?,?,?,?,?)"),
        {info.Id, info.cCode, info.cParentCode, info.cType,
         name, ShortKey::of(name), storedOrEmpty(info.cMoneyType),
         storedOrEmpty(info.cFundType), info.fMoney.toStoreValue(), info.cUserName,
         info.cRemark.trimmed()});
}

// The new category goes under the focused one, or beside it with besideFocused; for a top node
// both mean a child of the top node.
bool TExpenseType::AddExpenseTypeNear(const TExpenseTypeInfo& focused, bool besideFocused,
                                      TExpenseTypeInfo& info)
{
    // Kind and owner come from the focused node, whatever info held before.
    info.cType = focused.cType;
    info.cUserName = focused.cUserName;
    if (focused.IsTopNode()) {
        info.cParentCode = topCode;
    } else {
        info.cParentCode = besideFocused ? focused.cParentCode : focused.cCode;
    }
    info.cCode = GetNewCode(info.cParentCode, info.cType, info.cUserName);
    return AddExpenseType(info);
}

QString TExpenseType::FundTypeToStore(int fundType, Money amount)
{
    // A fund type is stored only when it is non-negative and the amount non-zero; e.g. (-1, 100)
    // and (2, 0) both give an empty fund type.
    return fundType >= 0 && !amount.isZero() ? QString::number(fundType) : QString();
}

bool TExpenseType::ModifyExpenseType(const TExpenseTypeInfo& oldInfo,
                                     const TExpenseTypeInfo& newInfo)
{
    // Code, parent, kind and owner stay as stored; the row is found by the old info's Id alone.
    const QString name = newInfo.cName.trimmed();
    return m_controller.ExecuteSQL(
        QStringLiteral("update EXPENSETYPE set cName=?,PY=?,cMoneyType=?,cFundType=?,fMoney=?,"
                       "cRemark=? where Id=?"),
        {name, ShortKey::of(name), storedOrEmpty(newInfo.cMoneyType),
         storedOrEmpty(newInfo.cFundType), newInfo.fMoney.toStoreValue(),
         newInfo.cRemark.trimmed(), oldInfo.Id});
}

bool TExpenseType::DeleteExpenseType(const TExpenseTypeInfo& info)
{
    // The top node removes every category of its kind and owner.
    if (info.IsTopNode()) {
        return m_controller.ExecuteSQL(
            QStringLiteral("delete from EXPENSETYPE where cType=? and cUserName=?"),
            {info.cType, info.cUserName});
    }
    requireCode(info);
    // The prefix match removes the category with its whole subtree: code "001" removes "001" and
    // "001002" but not "002".
    return m_controller.ExecuteSQL(
        QStringLiteral("delete from EXPENSETYPE where substr(cCode,1,length(?))=? and cType=? and "
                       "cUserName=?"),
        {info.cCode, info.cCode, info.cType,
         info.cUserName});
}

// --- records of a category ------------------------------------------------------

bool TExpenseType::HasExpenseTypes(const QString& userName)
{
    const int categories = m_controller.GetIntValue(
        QStringLiteral("select count(1) from EXPENSETYPE where cUserName=?"), {userName});
    return categories > 0;
}

int TExpenseType::GetRecordCount(const TExpenseTypeInfo& info)
{
    // For the top node every record of the kind counts; otherwise only records booked directly on
    // this category's Id.
    if (info.IsTopNode()) {
        return m_controller.GetIntValue(
            QStringLiteral("select count(1) from EXPENSE where cUserName=? and cType=?"),
            {info.cUserName, info.cType});
    }
    return m_controller.GetIntValue(
        QStringLiteral("select count(1) from EXPENSE where cExpenseTypeId=? and cUserName=? and "
                       "cType=?"),
        {info.Id, info.cUserName, info.cType});
}

int TExpenseType::GetSubtreeRecordCount(const TExpenseTypeInfo& info)
{
    if (info.IsTopNode()) {
        // The top node's subtree is its whole kind.
        return GetRecordCount(info);
    }
    requireCode(info);
    // Counts by code prefix, so records on the category itself and on every descendant are
    // included.
    return m_controller.GetIntValue(
        QStringLiteral("select count(1) from EXPENSE where substr(cExpenseTypeCode,1,length(?))=? "
                       "and cUserName=? and cType=?"),
        {info.cCode, info.cCode, info.cUserName, info.cType});
}

bool TExpenseType::DeleteRecords(const TExpenseTypeInfo& info)
{
    // Mirrors the counts: the top node removes every record of its kind, any other node the
    // records of its code prefix.
    if (info.IsTopNode()) {
        return m_controller.ExecuteSQL(
            QStringLiteral("delete from EXPENSE where cUserName=? and cType=?"),
            {info.cUserName, info.cType});
    }
    requireCode(info);
    return m_controller.ExecuteSQL(
        QStringLiteral("delete from EXPENSE where substr(cExpenseTypeCode,1,length(?))=? and "
                       "cUserName=? and cType=?"),
        {info.cCode, info.cCode, info.cUserName,
         info.cType});
}

bool TExpenseType::DeleteExpenseTypeWithRecords(const TExpenseTypeInfo& info, bool protectRecords)
{
    // With protection only categories are removed, and only when no record lies in the branch;
    // otherwise the user confirms and the records go with the categories.
    if (protectRecords) {
        // Records anywhere below protect the whole branch above them: a removed
        // category would leave them out of every list, though still in the totals.
        if (GetRecordCount(info) > 0 || GetSubtreeRecordCount(info) > 0) {
            m_controller.ShowWarn(
                m_controller.SystemMessage(QStringLiteral("MoneyTypeManage_DoDelete_IsExists")));
            return false;
        }
        return DeleteExpenseType(info);
    }
    // The subtree count includes the category's own records, so the question names every record
    // that will be removed.
    if (!confirmRemoval(info, GetSubtreeRecordCount(info))) {
        return false;
    }
    // Both deletes run inside one transaction, and the commit comes after both, covering records
    // and categories together.
    StoreTransaction transaction(m_controller.Connection());
    DeleteRecords(info);
    DeleteExpenseType(info);
    m_controller.Commit(transaction);
    return true;
}

// A whole tree is asked for as such; records are never removed without naming
// how many go.
bool TExpenseType::confirmRemoval(const TExpenseTypeInfo& info, int records)
{
    // A top node first asks the kind-wide question; declining stops before the record count
    // question.
    if (info.IsTopNode()) {
        const QString question = info.cType == incomeType ? QStringLiteral("DeleteAllIncome")
                                                          : QStringLiteral("DeleteAllPayout");
        if (!m_controller.ShowYesNo(m_controller.SystemMessage(question))) {
            return false;
        }
    }
    // With no records nothing further is asked, so a category other than a top node and without
    // records is removed without any question.
    if (records == 0) {
        return true;
    }
    const QString question =
        m_controller.SystemMessage(QStringLiteral("ExpenseTypeManage_DoDelete_RecordsGoToo"));
    // The count is formatted into the message, so the user sees how many records go before
    // agreeing.
    return m_controller.ShowYesNo(TextFormat::format(question, {records}));
}
