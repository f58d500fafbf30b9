#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct MergeProgress;
class TSystemController;

// The merge of a copy downloaded from the synchronisation service, on the
// user-interface thread: the payload is unpacked into LWTemp.dat in the data
// folder (checked as a ledger of ours on the way), then merged by the merge engine
// with the synchronisation's rules, after its safety copy and in one transaction,
// so a copy lands completely or not at all. LWTemp.dat is removed again at the end.
class SynDownloadMerge {
public:
    struct Outcome {
        bool merged = false;    // the copy was merged (also when it changed nothing)
        QStringList recordIds;  // the records the merge inserted or updated
    };

    SynDownloadMerge(TSystemController& controller, const QString& dataDir);

    // Tells the step under way: a message of SystemMessages by name.
    std::function<void(const QString& messageName)> status;

    // A payload that is no ledger of ours: SynWithNetwork_ConnectTempDBError in the
    // warning box, nothing merged. A failing statement: the error box with the
    // engine's text and the statement, nothing merged. The main window is told to
    // reload when anything changed.
    Outcome Run(const QByteArray& payload, const MergeProgress& progress);

    static QString TempPath(const QString& dataDir);
    // Removes LWTemp.dat when it is there; a failure is ignored.
    static void RemoveTemp(const QString& dataDir);

private:
    void Status(const char* messageName) const;

    TSystemController& m_controller;
    QString m_dataDir;
};
