// The program's command line, run as a script or cron would: the built binary
// started as a process, without any display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "backup/ledgerfixture.h"
#include "support/testledger.h"

namespace {

// Outcome of one program start. exitCode stays -1 when the process did not end normally within the
// wait, so a hang or crash fails every exit-code comparison instead of passing as 0.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// No display and no window platform: a window-less command must not need one.
QProcessEnvironment scriptEnvironment(const QString& locale)
{
    // Starts from the environment of the test runner and strips the display variables, the
    // data-folder variable and the locale variables. The child then sees only the locale given
    // here through LC_ALL, and a value set in the shell running the tests cannot redirect it to
    // another folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LEDGERWICK_DATA_DIR",
                             "LANG", "LANGUAGE", "LC_MESSAGES"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

// Starts the built binary with the given arguments and waits up to 30 seconds. dataHome becomes
// XDG_DATA_HOME, which lets a test put the usual data folder inside a temporary root.
// withWindowSystem adds the offscreen platform for the cases that need Qt's own window options
// parsed.
Run ledgerwick(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"),
               bool withWindowSystem = false, const QString& dataHome = QString())
{
    QProcess process;
    QProcessEnvironment environment = scriptEnvironment(locale);
    // An empty dataHome leaves XDG_DATA_HOME as inherited from the runner.
    if (!dataHome.isEmpty()) {
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    }
    if (withWindowSystem) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LEDGERWICK_BIN_DIR "/ledgerwick"), arguments);
    Run run;
    // On a timeout or a crash the child is killed and reaped so it cannot outlive the test. The
    // Run returned then keeps exitCode -1 and empty out and err.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    // Both streams stay buffered in QProcess until the end and are decoded as UTF-8, which the
    // Chinese-locale test relies on to compare translated text.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A data folder holding a copy of the installation's ledger with a few records.
QString makeDataFolder(const QTemporaryDir& root)
{
    // Copies the installed data.dat into root/data. QFile::copy carries over the source's
    // permissions, so the copy is made owner read-write before 25 records are added; backup and
    // check then run on a ledger that holds content.
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QDir().mkpath(dataDir);
    const QString ledger = QDir(dataDir).filePath(QStringLiteral("data.dat"));
    QFile::copy(TestLedger::shareFile(QStringLiteral("data.dat")), ledger);
    QFile::setPermissions(ledger, QFile::ReadOwner | QFile::WriteOwner);
    LedgerFixture::AddRecords(ledger, 25);
    return dataDir;
}

// Only joins the path; it does not check that data.dat exists, and the "no ledger" cases depend on
// that.
QString ledgerOf(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("data.dat"));
}

}  // namespace

// Each slot starts the real binary as a separate process and checks its exit code, stdout and
// stderr exactly, the way a script would see them.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersionEndAtOnce();
    void wrongCommandLinePrintsTheHelpAndFails_data();
    void wrongCommandLinePrintsTheHelpAndFails();
    void backupCopiesTheLedger();
    void backupNeverOverwrites_data();
    void backupNeverOverwrites();
    void backupRefusesWhatIsNoSoundLedger();
    void checkPassesASoundLedger();
    void checkFailsOnADamagedLedger_data();
    void checkFailsOnADamagedLedger();
    void textsFollowAChineseSystem();
};

void TestCommandLine::helpAndVersionEndAtOnce()
{
    const Run help = ledgerwick({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith(QStringLiteral("Usage: ledgerwick [options]")));
    for (const char* option : {"--help", "--version", "--data-dir <DIR>", "--backup <FILE>",
                               "--check", "Exit status:"}) {
        // The option is passed as the failure message, so a failure names the help line that is
        // missing.
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    }
    // Help goes wholly to stdout; stderr must stay empty.
    QCOMPARE(help.err, QString());

    const Run version = ledgerwick({QStringLiteral("-v")});
    QCOMPARE(version.exitCode, 0);
    // Exact comparison: the short -v form prints only the version line and its newline.
    QCOMPARE(version.out, QStringLiteral("Ledgerwick 2.2\n"));
}

void TestCommandLine::wrongCommandLinePrintsTheHelpAndFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withWindowSystem");
    QTest::addColumn<QString>("message");
    // Columns: the arguments, whether a window platform is set, and the first line expected on
    // stderr.
    QTest::newRow("unknown option") << QStringList{"--chek"} << false << "Unknown option: --chek";
    // Read again after the application took its own options: still refused, no window.
    QTest::newRow("unknown option, window system present")
        << QStringList{"-platform", "offscreen", "--frobnicate"} << true
        << "Unknown option: --frobnicate";
    // --backup given last, with nothing after it to take as its value.
    QTest::newRow("backup without a file")
        << QStringList{"--backup"} << false << "The option --backup needs a value.";
    // An unset variable in a cron line must not mean the usual ledger.
    QTest::newRow("empty data folder")
        << QStringList{"--data-dir=", "--check"} << false << "The option --data-dir needs a value.";
    // A positional argument is refused even after a valid --check.
    QTest::newRow("stray argument")
        << QStringList{"--check", "backup.dat"} << false << "Unexpected argument: backup.dat";
}

void TestCommandLine::wrongCommandLinePrintsTheHelpAndFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withWindowSystem);
    QFETCH(QString, message);
    const Run run = ledgerwick(arguments, QStringLiteral("C.UTF-8"), withWindowSystem);
    // Exit status 2 marks a wrong command line, apart from the 1 that a failed backup or check
    // returns in the later tests.
    QCOMPARE(run.exitCode, 2);
    // The window system may say something of its own first.
    QVERIFY2(run.err.contains(message + QStringLiteral("\n\nUsage: ledgerwick [options]\n")),
             qPrintable(run.err));
    // A refused command line writes nothing to stdout.
    QCOMPARE(run.out, QString());
}

void TestCommandLine::backupCopiesTheLedger()
{
    QTemporaryDir root;
    const QString dataDir = makeDataFolder(root);
    // The target sits in root beside the data folder, so the listing of root's files at the end
    // sees only it.
    const QString target = root.filePath(QStringLiteral("nightly.dat"));

    const Run run =
        ledgerwick({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--backup"), target});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("The ledger has been backed up to %1.\n").arg(target));
    QCOMPARE(run.err, QString());
    // Compares every row of every table rather than raw bytes, so the copy only has to hold the
    // same data as the ledger.
    QCOMPARE(LedgerFixture::Dump(target), LedgerFixture::Dump(ledgerOf(dataDir)));
    // Group and other permission bits; masked against the copy's permissions they must come out
    // empty, leaving the backup to its owner.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(target) & others, QFile::Permissions());
    // Nothing but the copy was left in its folder.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("nightly.dat")});
}

void TestCommandLine::backupNeverOverwrites_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("an earlier backup") << "earlier.dat";
    // Relative to root this is the live ledger that makeDataFolder made, so a backup onto its own
    // source is refused like any other existing file.
    QTest::newRow("the live ledger itself") << "data/data.dat";
}

void TestCommandLine::backupNeverOverwrites()
{
    QFETCH(QString, target);
    QTemporaryDir root;
    const QString dataDir = makeDataFolder(root);
    const QString path = root.filePath(target);
    // Only the "earlier backup" row needs a file written; the live ledger already exists.
    if (!QFile::exists(path)) {
        LedgerFixture::Write(path, "an earlier backup");
    }
    // Taken after setup, so the refused run is checked byte for byte.
    const QByteArray before = LedgerFixture::Content(path);

    const Run run =
        ledgerwick({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--backup"), path});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("%1 already exists and was left untouched: a backup never "
                                     "overwrites a file.\n")
                          .arg(path));
    QCOMPARE(LedgerFixture::Content(path), before);
}

void TestCommandLine::backupRefusesWhatIsNoSoundLedger()
{
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("copy.dat"));

    // A folder no start has made yet is not created by a backup.
    const QString never = root.filePath(QStringLiteral("never-started"));
    // never-started does not exist, and no folder of that name is made before the run.
    Run run = ledgerwick({QStringLiteral("--data-dir"), never, QStringLiteral("--backup"), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("There is no ledger (data.dat) in %1.").arg(never)),
             qPrintable(run.err));
    // A backup run must not create the missing data folder as a side effect.
    QVERIFY(!QFileInfo::exists(never));

    const QString dataDir = makeDataFolder(root);
    // Halving the file leaves a ledger SQLite cannot read whole. The backup must be refused, and
    // the check that follows proves no partial target was left.
    QFile::resize(ledgerOf(dataDir), QFileInfo(ledgerOf(dataDir)).size() / 2);
    run = ledgerwick({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--backup"), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("No backup was made")), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(target));
}

void TestCommandLine::checkPassesASoundLedger()
{
    QTemporaryDir root;
    const QString dataDir = makeDataFolder(root);
    // Bytes and folder listing are captured before the run. The listing includes hidden files, so
    // a journal or lock file left by the check would show up.
    const QByteArray before = LedgerFixture::Content(ledgerOf(dataDir));
    const QStringList entries = QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden);

    // --check is given before --data-dir, so the options are not tied to an order.
    const Run run = ledgerwick({QStringLiteral("--check"), QStringLiteral("--data-dir"), dataDir});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("%1: the ledger is sound.\n").arg(ledgerOf(dataDir)));
    QCOMPARE(run.err, QString());
    // Read-only: not a byte changed, no journal left behind.
    QCOMPARE(LedgerFixture::Content(ledgerOf(dataDir)), before);
    QCOMPARE(QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden), entries);

    // Without --data-dir: the usual data folder, the one the program's windows use.
    QVERIFY(QDir(root.path()).rename(QStringLiteral("data"), QStringLiteral("Ledgerwick")));
    const QString usual = root.filePath(QStringLiteral("Ledgerwick"));
    const Run plain =
        ledgerwick({QStringLiteral("--check")}, QStringLiteral("C.UTF-8"), false, root.path());
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.out, QStringLiteral("%1: the ledger is sound.\n").arg(ledgerOf(usual)));
}

void TestCommandLine::checkFailsOnADamagedLedger_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // Each row pairs a damage keyword with the expected start of stderr. LEDGER and DATADIR are
    // placeholders for the real paths, filled in by the test function. For "truncated" stderr must
    // begin "<ledger path> is damaged:\n  ", and the detail after the indent is not pinned.
    QTest::newRow("truncated") << "truncate"
                               << "LEDGER is damaged:\n  ";
    QTest::newRow("not a database") << "garbage"
                                    << "LEDGER is damaged:\n  ";
    QTest::newRow("a table missing")
        << "drop NOTES"
        << "LEDGER lacks these tables or columns of a ledger:\n  NOTES\n";
    QTest::newRow("no ledger") << "remove"
                               << "There is no ledger (data.dat) in DATADIR.";
}

void TestCommandLine::checkFailsOnADamagedLedger()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QTemporaryDir root;
    const QString dataDir = makeDataFolder(root);
    const QString ledger = ledgerOf(dataDir);
    // "truncate" halves the file, "garbage" replaces it with 8192 'x' bytes, "drop NOTES" alters
    // it through SQL, and any other keyword ("remove") deletes it.
    if (damage == QLatin1String("truncate")) {
        QFile::resize(ledger, QFileInfo(ledger).size() / 2);
    } else if (damage == QLatin1String("garbage")) {
        QFile::remove(ledger);
        LedgerFixture::Write(ledger, QByteArray(8192, 'x'));
    } else if (damage == QLatin1String("drop NOTES")) {
        TestLedger::execOn(ledger, QStringLiteral("drop table NOTES"));
    } else {
        QFile::remove(ledger);
    }

    const Run run = ledgerwick({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--check")});
    QCOMPARE(run.exitCode, 1);
    message.replace(QStringLiteral("LEDGER"), ledger).replace(QStringLiteral("DATADIR"), dataDir);
    // startsWith leaves the SQLite detail after the first line free to vary.
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void TestCommandLine::textsFollowAChineseSystem()
{
    QTemporaryDir root;
    const QString dataDir = makeDataFolder(root);
    // Becomes LC_ALL in the child. The helper has already removed LANG, LANGUAGE and LC_MESSAGES,
    // so this is the only locale the program can follow.
    const QString chinese = QStringLiteral("zh_CN.UTF-8");

    const Run help = ledgerwick({QStringLiteral("--help")}, chinese);
    QCOMPARE(help.exitCode, 0);
    // The expected strings use the full-width colon of the translations, not an ASCII one.
    QVERIFY2(help.out.startsWith(QStringLiteral("用法：ledgerwick [选项]")), qPrintable(help.out));
    const Run check =
        ledgerwick({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--check")}, chinese);
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.out, QStringLiteral("%1：账本完好。\n").arg(ledgerOf(dataDir)));
    const Run wrong = ledgerwick({QStringLiteral("--chek")}, chinese);
    QCOMPARE(wrong.exitCode, 2);
    // The translated message keeps the same exit status 2 as in the C locale.
    QVERIFY2(wrong.err.startsWith(QStringLiteral("未知的选项：--chek")), qPrintable(wrong.err));
}

// The test process itself needs no GUI; only the child run with withWindowSystem gets the
// offscreen platform.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
