/*
 * Keeps an in-memory copy of one user's EXPENSETYPE rows in a list, with a hash from type and code
 * to list index for lookups. Load must run before any lookup, because it rebuilds both from the
 * database. Path lookups walk names down from the root code "0" through ChildNamed. CreatePath
 * adds the missing rows through TExpenseType and appends them to the same list and hash, so later
 * lookups see them without another Load.
 */
#include "bankimport/categorymapping.h"

#include <algorithm>

#include "core/systemcontroller.h"
#include "ledger/texpensetype.h"
#include "ledger/texpensetypeinfo.h"

CategoryMapping::CategoryMapping(TSystemController& controller, const QString& userName)
    : m_controller(controller), m_userName(userName)
{
}

QString CategoryMapping::Key(const QString& type, const QString& code)
{
    // The type and code are joined with '/', so type T and code 0101 give "T/0101" and the same
    // code under the other kind stays distinct.
    return type + QLatin1Char('/') + code;
}

void CategoryMapping::Load()
{
    m_categories.clear();
    m_byCode.clear();
    auto query = m_controller.GetQuery(
        QStringLiteral("select Id,cCode,cParentCode,cType,cName,cMoneyType,cFundType,fMoney "
                       "from EXPENSETYPE where cUserName=? order by cType,cCode"),
        {m_userName});
    while (query->next()) {
        Category category;
        category.id = query->value(0).toString();
        category.code = query->value(1).toString();
        category.parentCode = query->value(2).toString();
        category.type = query->value(3).toString();
        category.name = query->value(4).toString();
        category.moneyType = query->value(5).toString().trimmed();
        category.fundType = query->value(6).toString().trimmed();
        category.amount = Money::fromVariant(query->value(7));
        // The index is the position the category is about to take in m_categories; if a key comes
        // twice, the later row replaces the earlier one in the hash.
        m_byCode.insert(Key(category.type, category.code), int(m_categories.size()));
        m_categories.append(category);
    }
}

const CategoryMapping::Category* CategoryMapping::ByCode(const QString& type,
                                                         const QString& code) const
{
    const auto found = m_byCode.constFind(Key(type, code));
    // The pointer points into m_categories and may stop being valid once the list changes, for
    // example after a later Load or an append by CreatePath.
    return found == m_byCode.constEnd() ? nullptr : &m_categories.at(*found);
}

QList<CategoryMapping::Category> CategoryMapping::OfType(const QString& type) const
{
    QList<Category> ofType;
    for (const Category& category : m_categories) {
        if (category.type == type) {
            ofType.append(category);
        }
    }
    // Codes extend their parent's code, so code order puts parents first.
    std::sort(ofType.begin(), ofType.end(),
              [](const Category& a, const Category& b) { return a.code < b.code; });
    return ofType;
}

QString CategoryMapping::PathOf(const QString& type, const QString& code) const
{
    QStringList names;
    const Category* category = ByCode(type, code);
    // The walk goes upward, prepending each name until a parent code of "0" marks the top, so
    // Groceries under the top-level Food gives "Food:Groceries". A parent that cannot be found
    // ends the walk early with a partial path, and an unknown code gives an empty string.
    while (category) {
        names.prepend(category->name);
        category = category->parentCode == QLatin1String("0") ? nullptr
                                                              : ByCode(type, category->parentCode);
    }
    return names.join(QLatin1Char(':'));
}

QStringList CategoryMapping::Levels(const QString& path)
{
    QStringList levels;
    for (const QString& level : path.split(QLatin1Char(':'))) {
        // Levels(" Food : :Groceries ") gives ["Food", "Groceries"].
        if (!level.trimmed().isEmpty()) {
            levels.append(level.trimmed());
        }
    }
    return levels;
}

QString CategoryMapping::ChildNamed(const QString& type, const QString& parentCode,
                                    const QString& name) const
{
    for (const Category& category : m_categories) {
        // The first match in list order wins when two children share a name; only the stored name
        // is trimmed, so `name` must already be trimmed, as Levels makes it.
        if (category.type == type && category.parentCode == parentCode &&
            category.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return category.code;
        }
    }
    return QString();
}

QString CategoryMapping::FindPath(const QString& type, const QString& path) const
{
    // The search starts at the root code "0" and descends one level per name: "Food:Groceries"
    // looks up Food under "0", then Groceries under Food's code.
    QString code = QStringLiteral("0");
    const QStringList levels = Levels(path);
    for (const QString& name : levels) {
        code = ChildNamed(type, code, name);
        if (code.isEmpty()) {
            return QString();
        }
    }
    // Without this check, a path of no names would return the root code "0".
    return levels.isEmpty() ? QString() : code;
}

QString CategoryMapping::FindUniqueName(const QString& type, const QString& path) const
{
    const QStringList levels = Levels(path);
    if (levels.isEmpty()) {
        return QString();
    }
    QString found;
    for (const Category& category : m_categories) {
        if (category.type == type &&
            category.name.trimmed().compare(levels.last(), Qt::CaseInsensitive) == 0) {
            // A second match anywhere in the kind makes the name ambiguous, so the search gives
            // up.
            if (!found.isEmpty()) {
                return QString();
            }
            found = category.code;
        }
    }
    return found;
}

QString CategoryMapping::CreatePath(const QString& type, const QString& path, int& created)
{
    QString parent = QStringLiteral("0");
    const QStringList levels = Levels(path);
    // The store writes to the database, and each new row is mirrored into m_categories and
    // m_byCode so that the next level's ChildNamed finds it.
    TExpenseType store(m_controller);
    for (const QString& name : levels) {
        QString code = ChildNamed(type, parent, name);
        if (code.isEmpty()) {
            TExpenseTypeInfo info;
            info.cCode = store.GetNewCode(parent, type, m_userName);
            info.cParentCode = parent;
            info.cType = type;
            info.cName = name;
            // New categories are stored with money and fund types "-1"; the mirrored Category
            // leaves those two fields and the amount at their defaults.
            info.cMoneyType = QStringLiteral("-1");
            info.cFundType = QStringLiteral("-1");
            info.cUserName = m_userName;
            store.AddExpenseType(info);
            Category category;
            category.id = info.Id;
            category.code = info.cCode;
            category.parentCode = parent;
            category.type = type;
            category.name = name;
            m_byCode.insert(Key(type, category.code), int(m_categories.size()));
            m_categories.append(category);
            ++created;
            code = info.cCode;
        }
        // An existing level is reused and a missing one created, and either way the descent
        // continues under it.
        parent = code;
    }
    return levels.isEmpty() ? QString() : parent;
}
