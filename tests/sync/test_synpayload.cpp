#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "core/zlibcodec.h"
#include "ledgerfixture.h"
#include "support/syncserverprocess.h"
#include "support/testledger.h"
#include "sync/synpayload.h"
#include "sync/synreplyreading.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

class TestSynPayload : public QObject {
    Q_OBJECT

private slots:
    void ledgerTravelsAsOneLevelOneZlibStream();
    void refusedPayloadsLeaveNothingBehind_data();
    void refusedPayloadsLeaveNothingBehind();
    void inflateLimitIsTwentyTimesWithinItsBounds();
    void ledgerTravelsFromOneInstallationToAnotherThroughTheServer();
};

namespace {

// `size` zero bytes as one zlib stream, packed a piece at a time.
QByteArray zerosPacked(qint64 size)
{
    z_stream stream{};
    deflateInit(&stream, 1);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    char out[64 * 1024];
    for (qint64 left = size; left >= 0; left -= zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        const int flush = left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return packed;
}

}  // namespace

void TestSynPayload::ledgerTravelsAsOneLevelOneZlibStream()
{
    TestLedger ledger;
    LedgerFixture::AddRecords(ledger.databasePath(), 200);
    // The live connection holds uncommitted work while the copy is taken: the
    // copy sees the last committed state, whole.
    ledger.exec("BEGIN");
    ledger.exec("DELETE FROM EXPENSE");
    const QByteArray payload = SynPayload::CompressLedger(ledger.databasePath());
    ledger.exec("ROLLBACK");
    QVERIFY(!payload.isEmpty());
    QCOMPARE(quint8(payload.at(0)), quint8(0x78));
    QCOMPARE(quint8(payload.at(1)), quint8(0x01));  // zlib header of level 1

    QTemporaryDir folder;
    const QString target = folder.filePath("LWTemp.dat");
    QString error;
    QVERIFY2(SynPayload::UnpackToFile(payload, target, error), qPrintable(error));
    QCOMPARE(LedgerFixture::Dump(target), LedgerFixture::Dump(ledger.databasePath()));
    QCOMPARE(LedgerFixture::Value(target, "SELECT count(*) FROM EXPENSE").toInt(), 200);
    QCOMPARE(QFile::permissions(target) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QVERIFY(!SynPayload::CompressLedger(folder.filePath("missing.dat")).size());
}

void TestSynPayload::refusedPayloadsLeaveNothingBehind_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("reason");

    TestLedger ledger;
    const QByteArray good = SynPayload::CompressLedger(ledger.databasePath());
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("not zlib") << QByteArray("SQLite format 3 but not compressed") << "not a zlib";
    QTest::newRow("truncated") << good.left(good.size() / 2) << "truncated";
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(~flipped.at(flipped.size() / 2));
    QTest::newRow("corrupt") << flipped << "not a zlib";
    QTest::newRow("trailing bytes") << good + QByteArray("extra") << "after its zlib";
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(15);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("not a database") << ZlibCodec::compress(noise) << "not a ledger";
    // 200 MB of zeros packs into about 200 KB: a thousand times, far beyond the limit.
    QTest::newRow("zlib bomb") << zerosPacked(200 * 1024 * 1024) << "beyond";
    QByteArray foreignDb;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.db");
        TestLedger::execOn(path, "CREATE TABLE t(x)");
        foreignDb = LedgerFixture::Content(path);
    }
    QTest::newRow("database of another schema") << ZlibCodec::compress(foreignDb) << "not a ledger";
}

void TestSynPayload::refusedPayloadsLeaveNothingBehind()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString target = folder.filePath("LWTemp.dat");
    LedgerFixture::Write(target, "an earlier download");
    QString error;
    QVERIFY(!SynPayload::UnpackToFile(payload, target, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSynPayload::inflateLimitIsTwentyTimesWithinItsBounds()
{
    const qint64 mb = 1024 * 1024;
    QCOMPARE(SynPayload::InflateLimit(1000), 64 * mb);
    QCOMPARE(SynPayload::InflateLimit(10 * mb), 200 * mb);
    QCOMPARE(SynPayload::InflateLimit(200 * mb), 2048 * mb);
}

void TestSynPayload::ledgerTravelsFromOneInstallationToAnotherThroughTheServer()
{
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("household", "pw"));
    const QString digest = PasswordDigest::of("pw");

    TestLedger kitchen;
    LedgerFixture::AddRecord(kitchen.databasePath(), "{K1}", "admin", "12.50", "bread 面包");
    const QByteArray payload = SynPayload::CompressLedger(kitchen.databasePath());
    SynSoapClient kitchenClient(server.url());
    const SynTextReply uploaded = kitchenClient.UploadUserData("household", digest, "10.0.0.2", "",
                                                               "2.2", "", payload.size(), payload);
    QVERIFY(SynReplyReading::Uploaded(uploaded.text));

    TestLedger laptop;
    SynSoapClient laptopClient(server.url());
    const QStringList dates = laptopClient.GetAllUploadDate(" household ", digest).dates;
    QCOMPARE(dates, QStringList{uploaded.text});
    const SynDataReply data = laptopClient.GetUserData("household", digest, dates.first());
    QVERIFY(data.ok);
    const QString copy = QDir(laptop.dataDir()).filePath("LWTemp.dat");
    QString error;
    QVERIFY2(SynPayload::UnpackToFile(data.data, copy, error), qPrintable(error));
    QCOMPARE(LedgerFixture::Value(copy, "SELECT cRemark FROM EXPENSE WHERE Id = '{K1}'").toString(),
             QStringLiteral("bread 面包"));
    QCOMPARE(LedgerFixture::Dump(copy), LedgerFixture::Dump(kitchen.databasePath()));
}

QTEST_GUILESS_MAIN(TestSynPayload)
#include "test_synpayload.moc"
