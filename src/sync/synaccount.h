#pragma once

#include <QString>

class TSystemController;

// What a synchronisation command works with, fixed on the user-interface thread
// when the command starts, so that a worker thread never reads the options or the
// store: the service address, the account name (trimmed) and the password digest.
struct SynAccount {
    QString serviceUrl;
    QString userName;
    QString digest;
    // The newest upload date read after this installation's last upload (trimmed).
    QString lastSynTime;
    // This program's version, sent with an upload.
    QString clientVersion;

    // The logged-in installation's account; empty names and dates without options.
    static SynAccount Current(const TSystemController& controller);
};
