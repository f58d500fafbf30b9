/*
 * Keeps one set of query conditions per user name in a single static instance: Remember replaces
 * any earlier entry for that name, Recall hands back a copy or nothing, and Forget drops the
 * entry.
 */
#include "stats/customquerymemory.h"

CustomQueryMemory& CustomQueryMemory::ForThisRun()
{
    static CustomQueryMemory memory;
    return memory;
}

void CustomQueryMemory::Remember(const QString& userName, const CustomQueryConditions& conditions)
{
    m_conditions.insert(userName, conditions);
}

std::optional<CustomQueryConditions> CustomQueryMemory::Recall(const QString& userName) const
{
    const auto found = m_conditions.constFind(userName);
    if (found == m_conditions.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void CustomQueryMemory::Forget(const QString& userName)
{
    m_conditions.remove(userName);
}
