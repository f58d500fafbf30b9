#include "backup/backupfile.h"

bool BackupFile::IsLedger(const QString&)
{
    return false;
}

bool BackupFile::IsLiveLedger(const QString&, const QString&)
{
    return false;
}
