/*
 * Copies the trimmed service address and, only when user options exist, the account name, password
 * digest, last sync time and client version into a value a worker thread can keep.
 */
#include "sync/synaccount.h"

#include "core/systemcontroller.h"
#include "users/tuseroption.h"

SynAccount SynAccount::Current(const TSystemController& controller)
{
    SynAccount account;
    account.serviceUrl = controller.ServiceURL.trimmed();
    if (const TUserOption* options = controller.UserOption.get()) {
        account.userName = options->cSynUserName.trimmed();
        account.digest = options->SynPasswordDigest();
        account.lastSynTime = options->LastSynTime().trimmed();
        account.clientVersion = options->CurrentVersion();
    }
    return account;
}
