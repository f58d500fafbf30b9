// Start-up up to the login: where the data folder is, the first start, and every
// way the store or the language file can fail without touching the data folder.
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/datafolder.h"
#include "core/frmdm.h"
#include "core/startup.h"
#include "core/systemcontroller.h"
#include "core/zlibcodec.h"
#include "support/recordingprompter.h"
#include "support/testledger.h"

namespace {

// Two system locales; the start language is chosen from the locale passed to Startup::run.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale chinese(QLocale::Chinese, QLocale::China);

// Every file below a folder with a digest of its content: "nothing changed" is
// this map staying the same.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Hidden files are included, so a leftover temporary or lock file would change the map.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(file.fileName()),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

void write(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are created first, so files can be written straight into subfolders
    // such as Language.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A database file made by `statements` on a connection of its own.
void makeDatabase(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
}

// The ledger with the root page of its record table overwritten.
void damageRecordTable(const QString& path)
{
    // rootpage in sqlite_master is 1-based, so page N starts at byte (N-1) × page size. For
    // example, root page 5 with 4096-byte pages starts at offset 16384, and the whole page is
    // overwritten with filler bytes.
    int rootPage = 0;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("select rootpage from sqlite_master where name='EXPENSE'") && query.next());
        rootPage = query.value(0).toInt();
        QVERIFY(query.exec("pragma page_size") && query.next());
        pageSize = query.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(rootPage - 1) * pageSize));
    file.write(QByteArray(pageSize, char(0x5a)));
}

void makeBadLedger(const QString& kind, const QString& path)
{
    // The empty and foreign kinds build a file from scratch. Every other kind starts from a copy
    // of the shipped ledger and then changes it; a kind not listed leaves a good copy.
    if (kind == "empty") {
        write(path, QByteArray());
        return;
    }
    if (kind == "foreign") {
        makeDatabase(path, {"create table contacts(name text, phone text)",
                            "insert into contacts values('Ann', '123')"});
        return;
    }
    QVERIFY(QFile::copy(TestLedger::shareFile("data.dat"), path));
    if (kind == "no table") {
        makeDatabase(path, {"drop table NOTES"});
    } else if (kind == "no column") {
        makeDatabase(path, {"alter table USERS drop column cName"});
    } else if (kind == "damaged") {
        damageRecordTable(path);
    } else if (kind == "read-only file") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else if (kind == "read-only folder") {
        // The folder stays readable and enterable but not writable. The test puts write permission
        // back afterwards so the temporary folder can be removed.
        QVERIFY(QFile::setPermissions(QFileInfo(path).absolutePath(),
                                      QFile::ReadOwner | QFile::ExeOwner));
    }
}

// Members are built in declaration order, so the prompter and controller exist before Startup
// takes references to them.
struct StartRun {
    RecordingPrompter prompter;
    TSystemController controller;
    Startup startup{controller, prompter};
    bool started = false;

    void run(const QString& dataDir, const QLocale& locale, const QString& shareDir = TestLedger::shareDir())
    {
        // The prompter is attached before the run, so every message shown during start-up is
        // recorded.
        controller.SetPrompter(&prompter);
        started = startup.run(dataDir, shareDir, locale);
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void dataFolderIsResolvedInOrder();
    void firstStartCopiesTheInstallationPrivately();
    void existingFolderIsLeftAlone();
    void failedFirstStartLeavesNoFolder();
    void startsOnAGoodFolder_data();
    void startsOnAGoodFolder();
    void unusableStoreShowsTheConnectionMessage_data();
    void unusableStoreShowsTheConnectionMessage();
    void badLedgerIsRefusedUntouched_data();
    void badLedgerIsRefusedUntouched();
    void unreadableLanguageFileEndsTheStart_data();
    void unreadableLanguageFileEndsTheStart();
};

void TestStartup::dataFolderIsResolvedInOrder()
{
    QTemporaryDir app;
    QProcessEnvironment env;
    const QString xdg = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no environment variable, no option and no data.dat beside the program, the per-user
    // application data folder is used.
    QCOMPARE(DataFolder::resolve({"ledgerwick"}, env, app.path()), xdg);

    write(app.filePath("data.dat"), "x");
    // A data.dat beside the program makes the program's own folder the data folder.
    QCOMPARE(DataFolder::resolve({"ledgerwick"}, env, app.path()), app.path());

    env.insert("LEDGERWICK_DATA_DIR", "/tmp/from-env");
    // The environment variable takes precedence over both.
    QCOMPARE(DataFolder::resolve({"ledgerwick"}, env, app.path()), QStringLiteral("/tmp/from-env"));
    // --data-dir takes precedence over the environment variable, and its path is cleaned, so
    // "/tmp/a/../b" becomes "/tmp/b".
    QCOMPARE(DataFolder::resolve({"ledgerwick", "--data-dir", "/tmp/a/../b"}, env, app.path()),
             QStringLiteral("/tmp/b"));
    QCOMPARE(DataFolder::resolve({"ledgerwick", "--data-dir=/tmp/c"}, env, app.path()), QStringLiteral("/tmp/c"));
    // A relative --data-dir is resolved against the current working folder.
    QCOMPARE(DataFolder::resolve({"ledgerwick", "--data-dir", "rel"}, env, app.path()),
             QDir::current().absoluteFilePath("rel"));
}

void TestStartup::firstStartCopiesTheInstallationPrivately()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath("new/Ledgerwick");
    QString error;
    // The parent folder "new" does not exist yet, so prepare must create intermediate folders as
    // well.
    QVERIFY(DataFolder::prepare(dataDir, TestLedger::shareDir(), &error));
    const auto copied = snapshot(dataDir);
    // The whole share folder is copied with the same content.
    QCOMPARE(copied, snapshot(TestLedger::shareDir()));
    QVERIFY(copied.contains("data.dat"));
    QVERIFY(copied.contains("Language/English.lan"));
    QVERIFY(copied.contains("config.ini"));
    // The 0x7077 mask keeps Qt's owner, group and other bits and leaves out the current-user bits.
    // The folder must be rwx for its owner only, and every file rw for its owner only.
    QCOMPARE(QFileInfo(dataDir).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& file : copied.keys()) {
        QCOMPARE(QFileInfo(QDir(dataDir).filePath(file)).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);
    }
}

void TestStartup::existingFolderIsLeftAlone()
{
    QTemporaryDir dataDir;
    write(dataDir.filePath("notes.txt"), "mine");
    const auto before = snapshot(dataDir.path());
    // A null error pointer is accepted.
    QVERIFY(DataFolder::prepare(dataDir.path(), TestLedger::shareDir(), nullptr));
    QCOMPARE(snapshot(dataDir.path()), before);
    // installFile returns the data folder's copy when there is one, and otherwise falls back to
    // the share folder's file.
    QCOMPARE(DataFolder::installFile(dataDir.path(), TestLedger::shareDir(), "Language/English.lan"),
             TestLedger::shareFile("Language/English.lan"));
    QCOMPARE(DataFolder::installFile(dataDir.path(), TestLedger::shareDir(), "notes.txt"),
             dataDir.filePath("notes.txt"));
}

void TestStartup::failedFirstStartLeavesNoFolder()
{
    // An installation file that fits within the longest path the system allows
    // in the share folder but not below the data folder's longer one, so that
    // copying it fails half-way, for an administrator too.
    QTemporaryDir share;
    // The real share files are copied into a temporary share, so the deep file can be added
    // without touching the real installation.
    for (const QString& file : DataFolder::initialFiles(TestLedger::shareDir())) {
        QDir().mkpath(QFileInfo(share.filePath(file)).absolutePath());
        QVERIFY(QFile::copy(TestLedger::shareFile(file), share.filePath(file)));
    }
    QTemporaryDir root;
    const QString dataDir = root.filePath(QString(240, 'L'));
    // Paths below the share folder of 3950 characters: within the system's 4096
    // there, beyond it below the data folder's name of 240 characters.
    QString deep = share.path();
    // deepSize is the length of the deep folder, chosen so that it plus "/zz.txt" is the share
    // path plus 3950. The loop adds 200-character segments while more than 201 characters remain,
    // keeping each name short; the final segment fills the exact rest. With 450 left, one segment
    // leaves 249, and the last adds '/' plus 248 characters.
    const int deepSize = share.path().size() + 3950 - int(strlen("/zz.txt"));
    while (deepSize - deep.size() > 201) {
        deep += '/' + QString(200, 'd');
    }
    deep += '/' + QString(deepSize - deep.size() - 1, 'e');
    // This confirms that the copy's target path exceeds 4096 characters, so copying the deep file
    // must fail.
    QVERIFY(root.path().size() + 1 + 240 + 3950 > 4096);
    QVERIFY(QDir().mkpath(deep));
    write(deep + "/zz.txt", "x");
    QVERIFY(QFileInfo::exists(deep + "/zz.txt"));

    StartRun failed;
    failed.run(dataDir, english, share.path());
    QVERIFY(!failed.started);
    // A failed first start shows one message naming the file that failed. It leaves neither the
    // data folder nor any hidden leftover beside it, so partial copies are removed.
    QCOMPARE(failed.prompter.shown().size(), 1);
    QVERIFY(failed.prompter.shown().first().text.contains("zz.txt"));
    QVERIFY(!QFileInfo::exists(dataDir));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());

    // Once the installation is whole again, the next start fills the folder.
    StartRun next;
    // This run uses the real share, which lacks the deep file, so the same data folder is now
    // created and the start succeeds.
    next.run(dataDir, english);
    QVERIFY(next.started);
    QVERIFY(next.prompter.shown().isEmpty());
}

void TestStartup::startsOnAGoodFolder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("English system") << english << "English";
    QTest::newRow("Chinese system") << chinese << "Chinese";
    // A Taiwan system starts on the Chinese file, and so on the Chinese language.
    QTest::newRow("Taiwan system") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "Chinese";
}

void TestStartup::startsOnAGoodFolder()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QTemporaryDir root;
    const QString dataDir = root.filePath("Ledgerwick");
    StartRun start;
    start.run(dataDir, locale);
    QVERIFY(start.started);
    QVERIFY(start.prompter.shown().isEmpty());
    QCOMPARE(start.controller.LanguageName(), language);
    QVERIFY(start.controller.LanguageRoot());
    // The copied ledger holds exactly one administrator.
    QCOMPARE(start.controller.GetIntValue("select count(*) from USERS where IsAdmin='1'"), 1);
    const bool chineseTexts = language != "English";
    // The login caption is checked for characters in the CJK range to tell which language file was
    // loaded.
    QCOMPARE(start.controller.Text("LoginForm", "Caption").contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")),
             chineseTexts);
}

void TestStartup::unusableStoreShowsTheConnectionMessage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("readable");
    QTest::newRow("data.dat missing") << QByteArray() << false << true;
    QTest::newRow("not a database") << QByteArray(4096, 'x') << true << true;
    QTest::newRow("unreadable") << QByteArray() << true << false;
}

void TestStartup::unusableStoreShowsTheConnectionMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(bool, readable);
    // File permissions do not restrict root, so the unreadable case cannot be produced when
    // running as root.
    if (!readable && getuid() == 0) {
        QSKIP("file permissions do not bind root");
    }
    QTemporaryDir dataDir;
    write(dataDir.filePath("config.ini"), "[AutoLogin]\n");
    if (present) {
        if (content.isEmpty()) {
            QFile::copy(TestLedger::shareFile("data.dat"), dataDir.filePath("data.dat"));
        } else {
            write(dataDir.filePath("data.dat"), content);
        }
        if (!readable) {
            QFile::setPermissions(dataDir.filePath("data.dat"), QFile::WriteOwner);
        }
    }
    const auto before = snapshot(dataDir.path());
    StartRun start;
    start.run(dataDir.path(), english);
    // Each way of an unusable store ends the start with one system message, with no caption and an
    // exclamation icon.
    QVERIFY(!start.started);
    QCOMPARE(start.prompter.shown().size(), 1);
    const auto& shown = start.prompter.shown().first();
    QCOMPARE(shown.kind, RecordingPrompter::Kind::System);
    QCOMPARE(shown.caption, QString());
    QCOMPARE(start.prompter.lastSystemIcon(), Prompter::SystemIcon::Exclamation);
    // The text is in both languages whatever the locale, since the language file has not been read
    // at this point.
    QCOMPARE(shown.text, QStringLiteral("连接数据库失败！\r请检查程序目录下的 data.dat 是否存在。\r\r"
                                        "Can not connect to Local database!\rPlease check whether file "
                                        "'data.dat' is exists."));
    // No language document is loaded, so the store is checked before the language file is read.
    QVERIFY(!start.controller.LanguageRoot());
    // A refused store leaves the data folder byte for byte as it was.
    QCOMPARE(snapshot(dataDir.path()), before);
}

void TestStartup::badLedgerIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("another program's database") << "foreign" << false;
    QTest::newRow("a table missing") << "no table" << false;
    QTest::newRow("a column missing") << "no column" << false;
    QTest::newRow("a damaged page") << "damaged" << false;
    QTest::newRow("a read-only file") << "read-only file" << true;
    QTest::newRow("a read-only folder") << "read-only folder" << true;
}

void TestStartup::badLedgerIsRefusedUntouched()
{
    QFETCH(QString, kind);
    QFETCH(bool, readOnly);
    QTemporaryDir root;
    const QString dataDir = root.filePath("Ledgerwick");
    QVERIFY(QDir().mkpath(dataDir));
    write(QDir(dataDir).filePath("config.ini"), "[AutoLogin]\n");
    const QString ledger = QDir(dataDir).filePath("data.dat");
    makeBadLedger(kind, ledger);
    const auto before = snapshot(dataDir);
    const auto permissions = QFileInfo(ledger).permissions();

    StartRun start;
    start.run(dataDir, english);
    QVERIFY(!start.started);
    QCOMPARE(start.prompter.shown().size(), 1);
    const auto& shown = start.prompter.shown().first();
    QCOMPARE(shown.kind, RecordingPrompter::Kind::System);
    QCOMPARE(start.prompter.lastSystemIcon(), Prompter::SystemIcon::Exclamation);
    // The read-only rows get a text that names the ledger; every other bad ledger gets the general
    // connection text.
    QCOMPARE(shown.text, readOnly ? TfrmDM::readOnlyText(ledger) : TfrmDM::connectionFailedText());
    if (readOnly) {
        QVERIFY(shown.text.contains("cannot be written"));
    }
    QVERIFY(!start.controller.LanguageRoot());
    QCOMPARE(snapshot(dataDir), before);
    // The ledger's permissions are unchanged too, not just its content.
    QCOMPARE(QFileInfo(ledger).permissions(), permissions);
    // Write permission is restored on the folder so that the temporary folder can be deleted; for
    // the other rows this changes nothing.
    QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestStartup::unreadableLanguageFileEndsTheStart_data()
{
    QFile source(QStringLiteral(LEDGERWICK_SOURCE_DIR "/data/Language/English.xml"));
    source.open(QIODevice::ReadOnly);
    const QByteArray xml = source.readAll();
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("caption");
    // The English system reads English.xml and the Chinese system reads Chinese.lan. The message
    // and caption follow the system locale, and a missing file gives the not-found text instead of
    // the format text.
    QTest::newRow("plain XML, English system")
        << english << "Language/English.xml" << xml
        << "The language file's format is not right!\r\nFile name:" << "Error";
    QTest::newRow("truncated, Chinese system")
        << chinese << "Language/Chinese.lan" << ZlibCodec::compress(xml).left(100)
        << "界面配置文件格式不正确！\r\n文件名：" << "错误";
    QTest::newRow("compressed non-XML")
        << english << "Language/English.xml" << ZlibCodec::compress("<ROOT><unclosed>")
        << "The language file's format is not right!\r\nFile name:" << "Error";
    QTest::newRow("missing, Chinese system")
        << chinese << "Language/Chinese.lan" << QByteArray()
        << "界面配置文件未找到，请重新安装程序！\r\n文件名：" << "错误";
}

void TestStartup::unreadableLanguageFileEndsTheStart()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(QString, caption);
    QTemporaryDir dataDir;
    // The empty share gives no fallback copy, so the file in the data folder, or its absence, is
    // the only one start-up can find.
    QTemporaryDir emptyShare;
    QVERIFY(QFile::copy(TestLedger::shareFile("data.dat"), dataDir.filePath("data.dat")));
    if (!content.isEmpty()) {
        write(dataDir.filePath(file), content);
    }
    const auto before = snapshot(dataDir.path());
    StartRun start;
    start.run(dataDir.path(), locale, emptyShare.path());
    QVERIFY(!start.started);
    QCOMPARE(start.prompter.shown().size(), 1);
    const auto& shown = start.prompter.shown().first();
    QCOMPARE(shown.kind, RecordingPrompter::Kind::System);
    QCOMPARE(start.prompter.lastSystemIcon(), Prompter::SystemIcon::Error);
    QCOMPARE(shown.caption, caption);
    // The message ends with the full path in the data folder, even when the file is missing.
    QCOMPARE(shown.text, expected + dataDir.filePath(file));
    QVERIFY(!start.controller.LanguageRoot());
    // An unreadable language file ends the start without changing the data folder.
    QCOMPARE(snapshot(dataDir.path()), before);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
