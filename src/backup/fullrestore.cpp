#include "backup/fullrestore.h"

bool FullRestore::Stage(const QString&, const QString&)
{
    return false;
}

bool FullRestore::StartSwap(const QString&, qint64, const QString&, const QStringList&)
{
    return false;
}
