#include "backup/ledgercheck.h"

#include <QSqlError>
#include <QSqlQuery>

#include "backup/readonlyledger.h"
#include "core/storeschema.h"

namespace {

// Enough findings to tell what is wrong; a badly damaged file has thousands.
constexpr int MostFindings = 20;

QString engineMessage(const QSqlError& error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// False when the file could not be read far enough to be checked.
bool checkIntegrity(const QSqlDatabase& database, QStringList* damage)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("pragma integrity_check(%1)").arg(MostFindings))) {
        damage->append(engineMessage(query.lastError()));
        return false;
    }
    while (query.next()) {
        const QString finding = query.value(0).toString();
        if (finding != QLatin1String("ok")) {
            damage->append(finding);
        }
    }
    return true;
}

}  // namespace

LedgerCheck::Result LedgerCheck::Run(const QString& databasePath)
{
    Result result;
    ReadOnlyLedger ledger(databasePath);
    if (!ledger.IsOpen()) {
        result.openError = ledger.OpenError();
        return result;
    }
    if (checkIntegrity(ledger.Connection(), &result.damage)) {
        result.missingParts = StoreSchema::MissingParts(ledger.Connection());
    }
    return result;
}
