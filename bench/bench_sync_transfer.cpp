// Times one synchronisation round trip of a household ledger (100,000 records by
// default) through ledgerwick-syncd on loopback:
// - the upload payload (online-backup copy of the live ledger, zlib level 1)
//   against plain zlib level 1 of the same database bytes;
// - the upload call and the download call plus unpacking and checking the copy.
// Prints the median of three runs of each.
#include <zlib.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchsupport.h"
#include "householdledger.h"
#include "support/syncserverprocess.h"
#include "sync/synpayload.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

namespace {

const int Runs = 3;

// Reference figure: one zlib call at level 1 over the raw file bytes, with no backup copy first,
// so the ratio printed below shows what the payload path adds on top of plain compression.
QByteArray plainZlib(const QByteArray& bytes)
{
    // compressBound gives the largest output this input can need, so compress2 always has room;
    // size then receives the bytes actually written and the buffer is cut to that.
    uLongf size = compressBound(uLong(bytes.size()));
    // No zero fill is needed because only the part compress2 writes is kept after the resize.
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()), 1);
    out.resize(qsizetype(size));
    return out;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir work;
    BenchLedger household;
    if (!household.Open() ||
        !HouseholdLedger(household.controller).Generate(records, QDate(2008, 12, 12)))
        return 1;
    // Uploads of a large household go beyond the default upload limit.
    SyncServerProcess server(
        {QStringLiteral("--max-upload"), QString::number(1024LL * 1024 * 1024)});
    if (!server.isRunning()) {
        std::fprintf(stderr, "ledgerwick-syncd did not start\n");
        return 1;
    }
    // One digest serves registration, upload and download, so every call below acts as the same
    // user.
    const QString digest = PasswordDigest::of(QStringLiteral("bench"));
    SynSoapClient client(server.url());
    client.UserRegister(QStringLiteral("bench"), digest, QString(), QString(), QString());

    // The raw bytes are read only for the plain zlib comparison and the size line; the payload is
    // built from the path instead.
    QFile file(household.Path());
    file.open(QIODevice::ReadOnly);
    const QByteArray databaseBytes = file.readAll();
    QByteArray payload;
    // The payload from the last run is the one uploaded and the one the download size is checked
    // against.
    const double ours =
        MedianMs(Runs, [&] { payload = SynPayload::CompressLedger(household.Path()); });
    // The compressed result is thrown away; only the time counts.
    const double plain = MedianMs(Runs, [&] { plainZlib(databaseBytes); });
    out << "ledger: " << records << " records, " << databaseBytes.size() / 1024 << " KiB; payload "
        << payload.size() / 1024 << " KiB\n";
    out << "median payload (online backup + zlib level 1): " << QString::number(ours, 'f', 0)
        << " ms\n";
    out << "median plain zlib level 1 of the file's bytes: " << QString::number(plain, 'f', 0)
        << " ms\n";
    // A value above 1 means the payload path is slower, e.g. 300 ms against 200 ms prints 1.50.
    out << "payload / plain zlib: " << QString::number(ours / plain, 'f', 2) << "\n";

    QString date;
    // ok is shared by every run of every call, so any single failure is reported once, after all
    // timings.
    bool ok = true;
    const double upload = MedianMs(Runs, [&] {
        const SynTextReply reply =
            client.UploadUserData(QStringLiteral("bench"), digest, QString(), QString(), QString(),
                                  QString(), payload.size(), payload);
        ok = ok && reply.ok;
        // The reply text of the last upload is passed back as the date that GetUserData asks for.
        date = reply.text;
    });
    const QString copy = QDir(work.path()).filePath(QStringLiteral("LWTemp.dat"));
    SynDataReply downloaded;
    const double download = MedianMs(Runs, [&] {
        downloaded = client.GetUserData(QStringLiteral("bench"), digest, date);
        ok = ok && downloaded.ok && downloaded.iSize == payload.size();
    });
    const double unpack = MedianMs(Runs, [&] {
        QString error;
        // Every run unpacks the same downloaded data over the same copy path.
        ok = ok && SynPayload::UnpackToFile(downloaded.data, copy, error);
    });
    if (!ok) {
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(client.LastError()));
        return 1;
    }
    out << "median upload call: " << QString::number(upload, 'f', 0) << " ms\n";
    out << "median download call: " << QString::number(download, 'f', 0) << " ms\n";
    // Sum of the two medians, not the median of per-run sums.
    out << "upload + download: " << QString::number(upload + download, 'f', 0) << " ms\n";
    out << "median unpack of the download to LWTemp.dat with its schema and page check: "
        << QString::number(unpack, 'f', 0) << " ms\n";
    return 0;
}
