#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the transfer steps ask of the synchronisation window. Every call comes on
// the user-interface thread, handed back by a worker, and only while the window
// exists.
class SynWindowSide {
public:
    virtual ~SynWindowSide() = default;

    // Every command available again, the status cleared.
    virtual void SetIdle() = 0;
    // The current step in the status bar: a message of SystemMessages by name.
    virtual void SetStatus(const QString& messageName) = 0;
    // The account's upload dates, newest first; none chosen.
    virtual void ShowUploadDates(const QStringList& dates) = 0;
    // Runs the refresh command (a new worker lists the dates again).
    virtual void RefreshUploadDates() = 0;
    // Merges a downloaded payload into the live ledger and lists what it changed.
    virtual void MergeDownloaded(const QByteArray& payload) = 0;
};
