#pragma once

#include <QByteArray>
#include <QString>

// The synchronisation payload: the whole ledger database as one zlib stream
// (level 1). Neither function touches the live ledger's connection, so both may
// run on a worker thread.
class SynPayload {
public:
    // A consistent copy of the database at `databasePath`, taken with SQLite's
    // online backup (other connections may go on writing), compressed as one zlib
    // stream at level 1. Empty when the database cannot be read.
    static QByteArray CompressLedger(const QString& databasePath);

    // Inflates `payload` into `targetPath` in pieces of 4096 bytes, then opens the
    // file and checks that it is a ledger of our schema. Refused: data that is not
    // one complete zlib stream, output beyond 20 times the payload or 2 GB
    // (whichever is smaller), a file that is not our database. On any failure the
    // target is removed, `error` says why, and false is returned. The file is
    // readable by its owner only.
    static bool UnpackToFile(const QByteArray& payload, const QString& targetPath, QString& error);

    // The largest inflated size accepted for a payload of `payloadSize` bytes.
    static qint64 InflateLimit(qint64 payloadSize);
};
