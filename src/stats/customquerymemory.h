#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "stats/customqueryconditions.h"

// The conditions each user left in the custom query, kept while the program
// runs: the window opens again as he left it. Nothing is stored on disk.
class CustomQueryMemory {
public:
    // The memory of this run of the program.
    static CustomQueryMemory& ForThisRun();

    void Remember(const QString& userName, const CustomQueryConditions& conditions);
    std::optional<CustomQueryConditions> Recall(const QString& userName) const;
    void Forget(const QString& userName);

private:
    QHash<QString, CustomQueryConditions> m_conditions;
};
