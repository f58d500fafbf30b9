#include "sync/synpayload.h"

#include <sqlite3.h>
#include <zlib.h>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "backup/readonlyledger.h"
#include "core/zlibcodec.h"

namespace {

constexpr qint64 kPieceSize = 4096;
constexpr qint64 kGrowthLimit = 20;
constexpr qint64 kAbsoluteLimit = qint64(2) * 1024 * 1024 * 1024;
// A young ledger is mostly empty pages and packs far better than 20 to 1; up to
// this size the ratio is not held against it.
constexpr qint64 kRatioFreeSize = qint64(64) * 1024 * 1024;
constexpr sqlite3_int64 kMaxLedgerBytes = sqlite3_int64(4) * 1024 * 1024 * 1024;
constexpr int kBusyWaits = 1500;
constexpr int kBusyWaitMs = 20;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

SqlitePtr openDatabase(const QByteArray& name, int flags)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    SqlitePtr owned(db);
    if (rc != SQLITE_OK)
        return nullptr;
    return owned;
}

// The live file copied page by page into an in-memory database, handed over
// without a further copy.
class Snapshot {
public:
    explicit Snapshot(const QString& databasePath)
    {
        if (!QFile::exists(databasePath))
            return;
        SqlitePtr source = openDatabase(QFile::encodeName(databasePath), SQLITE_OPEN_READONLY);
        m_copy = openDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!source || !m_copy)
            return;
        // An empty deserialised image makes the copy live in one buffer, sized for
        // the file up front and handed out by serialising without a copy.
        const sqlite3_int64 room = QFileInfo(databasePath).size() + 64 * 1024;
        unsigned char* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(room)));
        if (!buffer || sqlite3_deserialize(m_copy.get(), "main", buffer, 0, room,
                                           SQLITE_DESERIALIZE_RESIZEABLE |
                                               SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK)
            return;
        sqlite3_int64 sizeLimit = kMaxLedgerBytes;
        sqlite3_file_control(m_copy.get(), "main", SQLITE_FCNTL_SIZE_LIMIT, &sizeLimit);
        sqlite3_backup* backup = sqlite3_backup_init(m_copy.get(), "main", source.get(), "main");
        if (!backup)
            return;
        // A writer committing at this moment holds the file briefly; wait for it,
        // but not for ever.
        int rc = SQLITE_OK;
        int waits = 0;
        do {
            rc = sqlite3_backup_step(backup, -1);
            if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits <= kBusyWaits)
                sqlite3_sleep(kBusyWaitMs);
            else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                break;
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            return;
        sqlite3_int64 size = 0;
        const unsigned char* bytes =
            sqlite3_serialize(m_copy.get(), "main", &size, SQLITE_SERIALIZE_NOCOPY);
        if (bytes && size > 0)
            m_bytes =
                QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    }

    // Valid while this object lives.
    const QByteArray& bytes() const { return m_bytes; }

private:
    SqlitePtr m_copy;
    QByteArray m_bytes;
};

// Inflates into `file`; false with `error` on damaged data or a breached limit.
bool inflateInto(const QByteArray& payload, QFile& file, qint64 limit, QString& error)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = QStringLiteral("cannot start decompression");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData()));
    stream.avail_in = uInt(payload.size());
    char piece[kPieceSize];
    qint64 written = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = uInt(kPieceSize);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            error = rc == Z_BUF_ERROR ? QStringLiteral("the payload is truncated")
                                      : QStringLiteral("the payload is not a zlib stream");
            inflateEnd(&stream);
            return false;
        }
        const qint64 produced = kPieceSize - stream.avail_out;
        written += produced;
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
    const Snapshot snapshot(databasePath);
    if (snapshot.bytes().isEmpty())
        return {};
    try {
        return ZlibCodec::compress(snapshot.bytes());
    } catch (const ZlibError&) {
        return {};
    }
}

qint64 SynPayload::InflateLimit(qint64 payloadSize)
{
    return std::min(std::max(payloadSize * kGrowthLimit, kRatioFreeSize), kAbsoluteLimit);
}

bool SynPayload::UnpackToFile(const QByteArray& payload, const QString& targetPath, QString& error)
{
    error.clear();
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
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool inflated = inflateInto(payload, file, InflateLimit(payload.size()), error);
        const bool flushed = file.flush();
        file.close();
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
