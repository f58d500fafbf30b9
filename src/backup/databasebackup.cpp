#include "backup/databasebackup.h"

#include "core/queryerror.h"

DatabaseBackup::Result DatabaseBackup::Copy(const QSqlDatabase&, const QString&, QString* error)
{
    if (error) {
        *error = QStringLiteral("not yet available");
    }
    return Result::Failed;
}

QString DatabaseBackup::SafetyCopy(const QSqlDatabase&, const QString&, const QDateTime&)
{
    throw QueryError(QStringLiteral("not yet available"));
}
