// The program itself, started as a process: one copy per data folder.
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/singleinstance.h"

namespace {

QString program()
{
    return QStringLiteral(LEDGERWICK_BIN_DIR "/ledgerwick");
}

// Waits until the copy on this data folder listens for later starts.
bool waitUntilListening(const QString& dataDir, int timeoutMs)
{
    const QString server = SingleInstance(dataDir).serverName();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QLocalSocket probe;
        probe.connectToServer(server);
        if (probe.waitForConnected(200)) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

}  // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void secondStartRaisesTheFirstAndEnds();
    void aLinkToTheLedgerIsTheSameLedger();
};

void TestProgram::aLinkToTheLedgerIsTheSameLedger()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath("Ledgerwick");
    QVERIFY(QDir().mkpath(dataDir));
    QVERIFY(QFile::link(dataDir, root.filePath("link")));
    QVERIFY(QDir().mkpath(root.filePath("sub")));

    SingleInstance first(dataDir);
    QVERIFY(first.acquire());
    for (const QString& other : {root.filePath("link"), root.filePath("sub/../link/"),
                                 root.filePath("sub/../Ledgerwick")}) {
        SingleInstance second(other);
        QCOMPARE(second.serverName(), first.serverName());
        QVERIFY2(!second.acquire(), qPrintable(other));
    }
    // A folder not made yet (the first start) is keyed as it will be once made.
    const QString later = root.filePath("link/new");
    const QString key = SingleInstance(later).serverName();
    QVERIFY(QDir().mkpath(later));
    QCOMPARE(SingleInstance(dataDir + "/new").serverName(), key);
}

void TestProgram::secondStartRaisesTheFirstAndEnds()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath("Ledgerwick");
    QProcess first;
    first.start(program(), {"--data-dir", dataDir});
    QVERIFY(first.waitForStarted());
    // A new installation logs the administrator in and shows the main window.
    QVERIFY(waitUntilListening(dataDir, 15000));
    // It listens before it fills the new data folder; on a busy machine the
    // filling may come a little later.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dataDir).filePath("data.dat")), 15000);

    QProcess second;
    QElapsedTimer took;
    took.start();
    second.start(program(), {"--data-dir", dataDir});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(took.elapsed() < 5000);
    QCOMPARE(first.state(), QProcess::Running);

    // Another data folder is another ledger: its copy runs beside the first.
    QTemporaryDir other;
    QProcess beside;
    beside.start(program(), {"--data-dir", other.filePath("Ledgerwick")});
    QVERIFY(waitUntilListening(other.filePath("Ledgerwick"), 15000));
    QCOMPARE(beside.state(), QProcess::Running);

    for (QProcess* p : {&first, &beside}) {
        p->terminate();
        QVERIFY(p->waitForFinished(5000));
    }
}

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
