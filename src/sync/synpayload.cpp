/*
 * Builds and unpacks synchronisation payloads. snapshot copies the database into an in-memory
 * SQLite database with the online backup API and serialises it, and CompressLedger zlib-compresses
 * that image. UnpackToFile streams a payload through inflateInto into a file, under the cap from
 * InflateLimit, then opens the file with ReadOnlyLedger to confirm it is a ledger. Each function
 * opens its own connections and never uses the live ledger's.
 */
#include "sync/synpayload.h"

#include <sqlite3.h>
#include <zlib.h>
#include <QFile>

#include <algorithm>
#include <memory>

#include "backup/readonlyledger.h"
#include "core/zlibcodec.h"

namespace {

constexpr qint64 kPieceSize = 4096;
// The inflated output may be at most this many times the compressed size, and never more than
// kAbsoluteLimit (2 GiB).
constexpr qint64 kGrowthLimit = 20;
constexpr qint64 kAbsoluteLimit = qint64(2) * 1024 * 1024 * 1024;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

SqlitePtr openDatabase(const QByteArray& name, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    // The handle is owned before rc is checked: SQLite may hand back a handle even when opening
    // fails, and that handle must still be closed.
    SqlitePtr owned(db);
    if (rc != SQLITE_OK)
        return nullptr;
    return owned;
}

// The live file copied page by page into memory and serialised from there.
QByteArray snapshot(const QString& databasePath)
{
    if (!QFile::exists(databasePath))
        return {};
    SqlitePtr source = openDatabase(QFile::encodeName(databasePath), SQLITE_OPEN_READONLY);
    SqlitePtr copy = openDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!source || !copy)
        return {};
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup)
        return {};
    int rc = SQLITE_OK;
    do {
        // A step of -1 copies all remaining pages at once. BUSY or LOCKED from another connection
        // waits 20 ms and retries; any other code, including DONE, ends the loop.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    // Any code other than SQLITE_DONE means the copy is incomplete or failed, so no payload is
    // built.
    if (rc != SQLITE_DONE)
        return {};
    sqlite3_int64 size = 0;
    // With flags 0, SQLite allocates a fresh buffer. It is copied into the QByteArray and then
    // released with sqlite3_free.
    unsigned char* bytes = sqlite3_serialize(copy.get(), "main", &size, 0);
    if (!bytes)
        return {};
    QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return result;
}

// Inflates into `file`; false with `error` on damaged data or a breached limit.
bool inflateInto(const QByteArray& payload, QFile& file, qint64 limit, QString& error)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = QStringLiteral("cannot start decompression");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData()));
    // avail_in is a uInt. UnpackToFile refuses payloads above UINT_MAX before calling, so the size
    // fits.
    stream.avail_in = uInt(payload.size());
    char piece[kPieceSize];
    qint64 written = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = uInt(kPieceSize);
        rc = inflate(&stream, Z_NO_FLUSH);
        // Each call offers 4096 free output bytes, so Z_BUF_ERROR means the input ran out before
        // the stream ended, which reads as truncation. Z_DATA_ERROR and other codes read as the
        // data not being zlib.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            error = rc == Z_BUF_ERROR ? QStringLiteral("the payload is truncated")
                                      : QStringLiteral("the payload is not a zlib stream");
            inflateEnd(&stream);
            return false;
        }
        const qint64 produced = kPieceSize - stream.avail_out;
        written += produced;
        // The limit is checked before writing. Example: a 1000-byte payload may unpack to 20000
        // bytes; the piece that takes the total past 20000 is never written.
        if (written > limit) {
            error = QStringLiteral("the payload unpacks beyond %1 bytes").arg(limit);
            inflateEnd(&stream);
            return false;
        }
        if (produced > 0 && file.write(piece, produced) != produced) {
            error = file.errorString();
            inflateEnd(&stream);
            return false;
        }
    }
    // Input left over after Z_STREAM_END, such as a second stream or appended bytes, is refused.
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    if (trailing) {
        error = QStringLiteral("the payload carries data after its zlib stream");
        return false;
    }
    return true;
}

}  // namespace

QByteArray SynPayload::CompressLedger(const QString& databasePath)
{
    const QByteArray database = snapshot(databasePath);
    if (database.isEmpty())
        return {};
    return ZlibCodec::compress(database);
}

qint64 SynPayload::InflateLimit(qint64 payloadSize)
{
    // Example: a 1 MiB payload may unpack to 20 MiB, while a 200 MiB payload gives 4000 MiB, which
    // is capped at 2 GiB.
    return std::min(payloadSize * kGrowthLimit, kAbsoluteLimit);
}

bool SynPayload::UnpackToFile(const QByteArray& payload, const QString& targetPath, QString& error)
{
    error.clear();
    // An earlier file at the target is removed first, so a failure never leaves an old copy there.
    QFile::remove(targetPath);
    if (payload.isEmpty() || payload.size() > qsizetype(UINT_MAX)) {
        error = QStringLiteral("the payload is empty or too large");
        return false;
    }
    {
        QFile file(targetPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = file.errorString();
            return false;
        }
        // The permissions are set as soon as the file exists, before any unpacked data is written.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool inflated = inflateInto(payload, file, InflateLimit(payload.size()), error);
        const bool flushed = file.flush();
        file.close();
        // inflateInto may already have set error. Only a failing flush without one takes the
        // file's own error text.
        if (!inflated || !flushed) {
            if (error.isEmpty())
                error = file.errorString();
            QFile::remove(targetPath);
            return false;
        }
    }
    bool ours = false;
    {
        ReadOnlyLedger copy(targetPath);
        ours = copy.IsOurs();
        if (!ours)
            error = copy.IsOpen() ? QStringLiteral("the payload is not a ledger database")
                                  : copy.OpenError();
    }
    if (!ours)
        QFile::remove(targetPath);
    return ours;
}
