/*
 * Checks that SynPayload packs a ledger database file into a single zlib stream at level 1 and
 * unpacks it to a file only when the stream and the database in it pass every check.
 * CompressLedger reads the file's last committed state, and a path that does not exist yields an
 * empty payload. UnpackToFile either writes a file that only its owner can read, or removes the
 * target and reports an error. InflateLimit sets how large a payload may grow once inflated.
 */
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "core/zlibcodec.h"
#include "ledgerfixture.h"
#include "support/testledger.h"
#include "sync/synpayload.h"

class TestSynPayload : public QObject {
    Q_OBJECT

private slots:
    void ledgerTravelsAsOneLevelOneZlibStream();
    void refusedPayloadsLeaveNothingBehind_data();
    void refusedPayloadsLeaveNothingBehind();
    void inflateLimitIsTwentyTimesCappedAtTwoGigabytes();
};

void TestSynPayload::ledgerTravelsAsOneLevelOneZlibStream()
{
    TestLedger ledger;
    // Two hundred rows let the row count after unpacking show that the data arrived.
    LedgerFixture::AddRecords(ledger.databasePath(), 200);
    // The live connection holds uncommitted work while the copy is taken: the
    // copy sees the last committed state, whole.
    ledger.exec("BEGIN");
    // The delete is never committed: a copy that saw it would hold 0 rows instead of 200.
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
    // Neither the group nor others may read the unpacked ledger.
    QCOMPARE(QFile::permissions(target) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    QVERIFY(!SynPayload::CompressLedger(folder.filePath("missing.dat")).size());
}

void TestSynPayload::refusedPayloadsLeaveNothingBehind_data()
{
    QTest::addColumn<QByteArray>("payload");

    TestLedger ledger;
    const QByteArray good = SynPayload::CompressLedger(ledger.databasePath());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not zlib") << QByteArray("SQLite format 3 but not compressed");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QByteArray flipped = good;
    // Inverting one byte in the middle of the deflate data must break the stream or its checksum.
    flipped[flipped.size() / 2] = char(~flipped.at(flipped.size() / 2));
    QTest::newRow("corrupt") << flipped;
    // A whole, valid stream followed by extra bytes is still refused.
    QTest::newRow("trailing bytes") << good + QByteArray("extra");
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // The fixed seed makes the noise the same on every run, and random bytes barely compress, so
    // this case stays under the inflate limit and must be refused as a database.
    QRandomGenerator random(15);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("not a database") << ZlibCodec::compress(noise);
    // 40 MB of zeros packs into a few tens of kilobytes: far beyond 20 times.
    QTest::newRow("zlib bomb") << ZlibCodec::compress(QByteArray(40 * 1024 * 1024, '\0'));
    QByteArray foreignDb;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.db");
        // A valid SQLite file with an unrelated table: only a check of the schema can refuse it.
        TestLedger::execOn(path, "CREATE TABLE t(x)");
        foreignDb = LedgerFixture::Content(path);
    }
    QTest::newRow("database of another schema") << ZlibCodec::compress(foreignDb);
}

void TestSynPayload::refusedPayloadsLeaveNothingBehind()
{
    QFETCH(QByteArray, payload);
    QTemporaryDir folder;
    const QString target = folder.filePath("LWTemp.dat");
    // The file already at the target must be removed too, not merely left unreplaced.
    LedgerFixture::Write(target, "an earlier download");
    QString error;
    QVERIFY(!SynPayload::UnpackToFile(payload, target, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(target));
    // No temporary or hidden file may be left in the folder either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSynPayload::inflateLimitIsTwentyTimesCappedAtTwoGigabytes()
{
    QCOMPARE(SynPayload::InflateLimit(1000), qint64(20000));
    // 200 MiB times 20 is 4000 MiB, above 2 GiB, so the result is capped at 2147483648.
    QCOMPARE(SynPayload::InflateLimit(qint64(200) * 1024 * 1024), qint64(2) * 1024 * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TestSynPayload)
#include "test_synpayload.moc"
