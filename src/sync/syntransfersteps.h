#pragma once

#include <QString>

#include "sync/synaccount.h"
#include "sync/synhandback.h"

class SynWindowSide;
class TSystemController;

// The work of the synchronisation window's worker threads, one command each. A
// step runs on a worker thread and only talks to the service; every message box,
// every change of the window, the upload's question and the merge are handed back
// to the user-interface thread, which the worker waits for. Each command ends with
// the window idle, also on every failure, and every message is shown after that.
class SynTransferSteps {
public:
    SynTransferSteps(TSystemController& controller, const SynAccount& account, SynWindowSide* side,
                     SynHandBack handBack);

    // Lists the account's upload dates into the window.
    void ListUploadDates();
    // Downloads the upload of `date` and has the window merge it.
    void Download(const QString& date);
    // Offers to merge newer server data first, then uploads the ledger file
    // `databasePath` and keeps the newest server date as LastSynTime.
    void Upload(const QString& databasePath);
    // Deletes uploads on the service: the one of `date` (flag 1) or as the flag says.
    void DeleteUploads(const QString& date, int deleteFlag);

private:
    // The address, the account and the reachability; a problem ends the command.
    bool SettingsRefused();
    // Idle, then the message of SystemMessages `name` in the warning box (none
    // for an empty name: a reply outside the tables has no message of its own).
    void EndWithWarning(const QString& name);
    bool OnUi(const std::function<void()>& step) const { return m_handBack(step); }
    // Upload, step 3: a newer upload on the service, merged when the user wants it.
    // False when the command ended.
    bool MergeNewerServerData(const QString& latest);

    TSystemController& m_controller;
    SynAccount m_account;
    SynWindowSide* m_side;
    SynHandBack m_handBack;
};
