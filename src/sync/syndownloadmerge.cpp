/*
 * Merges a downloaded, compressed ledger into the store. Run unpacks the payload to LWTemp.dat in
 * the data folder and merges it with the sync rules, whose callback collects every Id the merge
 * writes. The temporary file is removed on every return path shown. Progress goes to the optional
 * status callback as message names.
 */
#include "sync/syndownloadmerge.h"

#include <QDir>
#include <QFile>

#include "backup/mergeengine.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "sync/synpayload.h"

SynDownloadMerge::SynDownloadMerge(TSystemController& controller, const QString& dataDir)
    : m_controller(controller), m_dataDir(dataDir)
{
}

QString SynDownloadMerge::TempPath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("LWTemp.dat"));
}

void SynDownloadMerge::RemoveTemp(const QString& dataDir)
{
    QFile::remove(TempPath(dataDir));
}

void SynDownloadMerge::Status(const char* messageName) const
{
    // The status callback is optional; without it the progress names are dropped.
    if (status) {
        status(QString::fromLatin1(messageName));
    }
}

SynDownloadMerge::Outcome SynDownloadMerge::Run(const QByteArray& payload,
                                                const MergeProgress& progress)
{
    Outcome outcome;
    const QString temp = TempPath(m_dataDir);
    Status("SynWithNetwork_Status_DeCompressStream");
    QString unpackError;
    const bool unpacked = SynPayload::UnpackToFile(payload, temp, unpackError);
    Status("SynWithNetwork_Status_PrepareData");
    // A payload that cannot be unpacked only warns, and the outcome is returned as constructed.
    if (!unpacked) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("SynWithNetwork_ConnectTempDBError")));
        RemoveTemp(m_dataDir);
        return outcome;
    }
    Status("SynWithNetwork_AnalyseDB");
    QStringList written;
    try {
        MergeEngine engine(m_controller);
        const bool changed = engine.Merge(
            temp, MergeEngine::SyncRules([&written](const QString& id) { written << id; }),
            progress);
        // Set only after Merge returned, so a QueryError leaves the outcome without a merge and
        // without Ids.
        outcome.merged = true;
        outcome.recordIds = written;
        // The main window reloads only when the merge reports a change.
        if (changed) {
            m_controller.NotifyMainReload();
        }
    } catch (const QueryError& error) {
        // One transaction: nothing of the copy stayed.
        m_controller.ShowError(error.message());
    }
    // Removed after a success and after a caught QueryError alike.
    RemoveTemp(m_dataDir);
    return outcome;
}
