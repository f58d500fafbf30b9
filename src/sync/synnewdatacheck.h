#pragma once

#include <QString>
#include <functional>

#include "sync/synaccount.h"
#include "sync/synhandback.h"

class TSystemController;

// The check for newer data on the synchronisation service, at start (on a worker
// thread) and at exit (on the user-interface thread): when the newest upload on the
// service differs from LastSynTime, the user is asked whether to open the
// synchronisation window. The check itself never transfers data; an unreachable
// service or a failed call ends it without a word.
class SynNewDataCheck {
public:
    // Read on the user-interface thread: the account and the settings as they are now.
    explicit SynNewDataCheck(TSystemController& controller);

    // At start: network access allowed and the start switch on.
    static bool WantedAtStart(const TSystemController& controller);
    // At exit: an account name, network access allowed and the exit switch on.
    static bool WantedAtExit(const TSystemController& controller);

    // Runs the check on the calling thread. The question, and `openWindow` on Yes,
    // run on the user-interface thread through `handBack`. True when the user was asked.
    bool Run(const SynHandBack& handBack, const std::function<void()>& openWindow);

private:
    TSystemController& m_controller;
    SynAccount m_account;
};
