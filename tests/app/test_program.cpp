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
};

void TestProgram::secondStartRaisesTheFirstAndEnds()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath("Ledgerwick");
    QProcess first;
    first.start(program(), {"--data-dir", dataDir});
    QVERIFY(first.waitForStarted());
    // A new installation logs the administrator in and shows the main window.
    QVERIFY(waitUntilListening(dataDir, 15000));
    QVERIFY(QFile::exists(QDir(dataDir).filePath("data.dat")));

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
