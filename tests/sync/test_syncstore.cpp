/*
 * Runs the sync store inside the test process against SQLite files in a temporary folder and
 * against databases on a PostgreSQL server started by PostgresProcess. bothStores gives the shared
 * cases a "sqlite" row and a "postgresql" row, and init skips the latter when PostgreSQL is
 * unavailable. openStore parses a fresh address into m_lastAddress and opens it, openShared opens
 * another SyncStore on that same address, and atOnce releases threads together so operations race
 * across the two. Other cases check address parsing, the password-file permission rule, upgrading
 * and refusing older or newer layouts, PostgreSQL outages, and whole server processes sharing or
 * losing one PostgreSQL database.
 */
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <memory>

#include "passwordhash.h"
#include "support/postgresprocess.h"
#include "support/syncserverprocess.h"
#include "sync/synsoapclient.h"
#include "syncstore.h"
#include "syncstoreaddress.h"
#include "users/passworddigest.h"

// The server's store in-process against SQLite and a PostgreSQL server of the
// test's own, through one table of cases; and several server processes on one
// shared store.
class TestSyncStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void storeAddresses_data();
    void storeAddresses();
    void passwordFileMustBePrivate();
    // Each shared case takes the same two-row table from bothStores.
    void replyCodesOfEveryOperation_data() { bothStores(); }
    void replyCodesOfEveryOperation();
    void concurrentUploadsLandDatedAndPruned_data() { bothStores(); }
    void concurrentUploadsLandDatedAndPruned();
    void concurrentRegistrationLetsOneIn_data() { bothStores(); }
    void concurrentRegistrationLetsOneIn();
    void passwordChangeHoldsForEveryStoreAtOnce_data() { bothStores(); }
    void passwordChangeHoldsForEveryStoreAtOnce();
    void migratesAStoreOfTheFirstLayout();
    void refusesAStoreOfANewerLayout();
    void postgresOutageFailsCleanlyAndRecovers();
    void twoServersShareOnePostgresStore();
    void serverRidesOutAPostgresRestart();

private:
    void bothStores();
    // A fresh store of `kind` ("sqlite" or "postgresql"); openShared() opens one
    // more store object on the last one's database (another server, in effect).
    std::unique_ptr<SyncStore> openStore(const QString& kind, SyncStore::Limits limits = {});
    std::unique_ptr<SyncStore> openShared(SyncStore::Limits limits = {});
    // Two store objects on one fresh database of the current data row's kind.
    std::pair<std::unique_ptr<SyncStore>, std::unique_ptr<SyncStore>> openTwo(
        SyncStore::Limits limits);
    // QSKIP ends the current case, so calling this first keeps PostgreSQL-only cases from failing
    // where the server is missing.
    void requirePostgres();

    // May be unavailable. reason() then explains why, and the PostgreSQL rows and cases are
    // skipped.
    std::unique_ptr<PostgresProcess> m_postgres;
    // Holds the SQLite store files, the pre-built old store and the password file for the whole
    // run.
    QTemporaryDir m_dir;
    // Set by each openStore. openShared reopens whatever it holds, so it is only meaningful after
    // a successful openStore.
    SyncStoreAddress m_lastAddress;
    // Numbers the stores so each openStore gets a fresh database: store1, store2 and so on.
    int m_serial = 0;
};

namespace {

// Digests here are 32 hex characters, the shape the store accepts. kWrong is well formed but
// registered for no account.
const std::string kAlice = "0123456789abcdef0123456789abcdef";
const std::string kOther = "fedcba9876543210fedcba9876543210";
const std::string kWrong = "00000000000000000000000000000000";

// Fewer hash iterations keep the many registrations and checks quick. The store still keeps a
// salted hash.
SyncStore::Limits fastLimits()
{
    SyncStore::Limits limits;
    limits.hashIterations = 1000;
    return limits;
}

std::string upload(SyncStore& store, const std::string& name, const std::string& digest,
                   const std::string& content)
{
    // The declared size always equals the real length here, so refusals come from the limits, not
    // from a mismatch.
    return store.UploadUserData(
        name, digest, "127.0.0.1", "", "2.2", "", std::int64_t(content.size()),
        reinterpret_cast<const unsigned char*>(content.data()), std::int64_t(content.size()));
}

std::vector<std::string> listed(SyncStore& store, const std::string& name,
                                const std::string& digest)
{
    std::vector<std::string> dates;
    store.GetAllUploadDate(name, digest, dates);
    return dates;
}

std::string downloaded(SyncStore& store, const std::string& name, const std::string& digest,
                       const std::string& date)
{
    std::vector<unsigned char> payload;
    // Any negative code collapses to "(refused)", so comparisons read as content or refusal.
    if (store.GetUserData(name, digest, date, payload) < 0)
        return "(refused)";
    return std::string(payload.begin(), payload.end());
}

// Runs `work` on `count` threads released together; their answers in order.
std::vector<std::string> atOnce(int count, const std::function<std::string(int)>& work)
{
    // Every thread waits on the shared future until set_value, so all calls start together. The
    // answers come back in thread index order, not finish order.
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::vector<std::future<std::string>> running;
    for (int i = 0; i < count; ++i)
        running.push_back(std::async(std::launch::async, [&, i] {
            start.wait();
            return work(i);
        }));
    go.set_value();
    std::vector<std::string> answers;
    for (auto& answer : running)
        answers.push_back(answer.get());
    return answers;
}

}  // namespace

void TestSyncStore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_postgres = std::make_unique<PostgresProcess>();
    if (!m_postgres->available())
        qWarning("PostgreSQL cases are skipped: %s", qPrintable(m_postgres->reason()));
}

void TestSyncStore::init()
{
    // currentDataTag is null for cases without data, so only "postgresql" rows are checked.
    if (QTest::currentDataTag() && QLatin1String(QTest::currentDataTag()) == "postgresql")
        requirePostgres();
}

void TestSyncStore::cleanupTestCase()
{
    m_postgres.reset();
}

void TestSyncStore::bothStores()
{
    // The row's tag names the store; init() skips PostgreSQL where it is missing.
    QTest::addColumn<QString>("kind");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void TestSyncStore::requirePostgres()
{
    if (!m_postgres->available())
        QSKIP(qPrintable("PostgreSQL is not available: " + m_postgres->reason()));
}

std::unique_ptr<SyncStore> TestSyncStore::openStore(const QString& kind, SyncStore::Limits limits)
{
    const QString name = QStringLiteral("store%1").arg(++m_serial);
    QString text = QStringLiteral("sqlite:") + m_dir.filePath(name + ".db");
    // For PostgreSQL the address comes from a newly created database. An empty text means creation
    // failed and gives nullptr.
    if (kind == QLatin1String("postgresql"))
        text = m_postgres->createDatabase(name);
    std::string error;
    // A refused address also gives nullptr, which callers catch with QVERIFY.
    if (text.isEmpty() || !m_lastAddress.Parse(text.toStdString(), error))
        return nullptr;
    return openShared(limits);
}

std::unique_ptr<SyncStore> TestSyncStore::openShared(SyncStore::Limits limits)
{
    std::string error;
    // The PostgreSQL password is passed for either kind, so m_postgres must exist, which
    // initTestCase ensures.
    auto store =
        SyncStore::Open(m_lastAddress, m_postgres->password().toStdString(), limits, error);
    if (!store)
        qWarning("cannot open %s: %s", m_lastAddress.Display().c_str(), error.c_str());
    return store;
}

std::pair<std::unique_ptr<SyncStore>, std::unique_ptr<SyncStore>> TestSyncStore::openTwo(
    SyncStore::Limits limits)
{
    auto one = openStore(QTest::currentDataTag(), limits);
    // The second store opens only when the first did, so both being non-null means one database
    // shared by two objects.
    auto two = one ? openShared(limits) : nullptr;
    return {std::move(one), std::move(two)};
}

void TestSyncStore::storeAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // empty: refused

    // A bare path becomes an SQLite address. The postgres scheme is shown as postgresql with the
    // default port 5432 added, and sslmode is kept.
    QTest::newRow("plain path") << "syncd.db"
                                << "sqlite:syncd.db";
    QTest::newRow("sqlite") << "sqlite:/srv/a b.db"
                            << "sqlite:/srv/a b.db";
    QTest::newRow("sqlite without a file") << "sqlite:"
                                           << "";
    QTest::newRow("postgresql") << "postgresql://lw@db.example:6432/sync"
                                << "postgresql://lw@db.example:6432/sync";
    QTest::newRow("default port, no user") << "postgres://db/sync"
                                           << "postgresql://db:5432/sync";
    QTest::newRow("sslmode") << "postgresql://lw@db/sync?sslmode=verify-full"
                             << "postgresql://lw@db:5432/sync?sslmode=verify-full";
    // Refused addresses: one carrying a password, or lacking a database or host, or with an
    // unknown setting or an invalid sslmode.
    QTest::newRow("password in the address") << "postgresql://lw:secret@db/sync"
                                             << "";
    QTest::newRow("no database") << "postgresql://lw@db:5432/"
                                 << "";
    QTest::newRow("no host") << "postgresql:///sync"
                             << "";
    QTest::newRow("unknown setting") << "postgresql://lw@db/sync?options=-c%20x"
                                     << "";
    QTest::newRow("bad sslmode") << "postgresql://lw@db/sync?sslmode=never"
                                 << "";
}

void TestSyncStore::storeAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    SyncStoreAddress address;
    std::string error;
    const bool parsed = address.Parse(text.toStdString(), error);
    QCOMPARE(parsed, !shown.isEmpty());
    if (parsed)
        QCOMPARE(QString::fromStdString(address.Display()), shown);
    else
        QVERIFY(QString::fromStdString(error).indexOf("secret") < 0);
}

void TestSyncStore::passwordFileMustBePrivate()
{
    const QString path = m_dir.filePath("pgpassword");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the first line is the password, without its trailing CR, as the later comparison shows.
    file.write("s3cret pass\r\nsecond line\n");
    file.close();
    std::string password, error;
    // A file readable by others is refused and the output password stays empty. Owner-only access
    // is accepted.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(!SyncStoreAddress::ReadPassword(path.toStdString(), password, error));
    QVERIFY(password.empty());
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY2(SyncStoreAddress::ReadPassword(path.toStdString(), password, error), error.c_str());
    QCOMPARE(password, std::string("s3cret pass"));
    // A missing file is refused too.
    QVERIFY(
        !SyncStoreAddress::ReadPassword(m_dir.filePath("missing").toStdString(), password, error));
}

void TestSyncStore::replyCodesOfEveryOperation()
{
    SyncStore::Limits limits = fastLimits();
    // Keep two uploads of at most 64 bytes, so the cases below hit both limits.
    limits.keepUploads = 2;
    limits.maxUploadBytes = 64;
    auto store = openStore(QTest::currentDataTag(), limits);
    QVERIFY(store);
    SyncStore& s = *store;

    // " Alice " is stored trimmed, and "ALICE" counts as the same name (-2). A password that is no
    // digest gets -3.
    QCOMPARE(s.UserRegister(" Alice ", kAlice, "ip", "mac", "2.2"), std::string("1"));
    QCOMPARE(s.UserRegister("ALICE", kOther, "ip", "mac", "2.2"), std::string("-2"));
    QCOMPARE(s.UserRegister("bob", "not a digest", "", "", ""), std::string("-3"));
    QCOMPARE(s.UserRegister("bob", kOther, "", "", ""), std::string("1"));
    QCOMPARE(s.CheckUser("alice", kAlice), std::string("1"));
    QCOMPARE(s.CheckUser("alice", kWrong), std::string("0"));
    QCOMPARE(s.CheckUser("nobody", kAlice), std::string("-1"));
    // A name shaped like an SQL condition is just an unknown name (-1).
    QCOMPARE(s.CheckUser("' OR 1=1 --", kAlice), std::string("-1"));

    std::vector<std::string> dates;
    // Listing answers -2 for a wrong digest and -1 for an unknown name, as numbers instead of
    // text.
    QCOMPARE(s.GetAllUploadDate("alice", kWrong, dates), -2);
    QCOMPARE(s.GetAllUploadDate("nobody", kAlice, dates), -1);
    QCOMPARE(upload(s, "alice", kWrong, "x"), std::string("-2"));
    // 65 bytes exceeds the 64-byte limit and gets -4. A zero-size upload with no data gets -4 as
    // well.
    QCOMPARE(upload(s, "alice", kAlice, std::string(65, 'b')), std::string("-4"));
    QCOMPARE(s.UploadUserData("alice", kAlice, "", "", "", "", 0, nullptr, 0), std::string("-4"));
    const std::string first = upload(s, "alice", kAlice, "one");
    // Nine bytes with an embedded NUL, so the store must keep binary data whole.
    const std::string second = upload(s, "alice", kAlice, std::string("two\0bytes", 9));
    const std::string third = upload(s, "alice", kAlice, "three");
    // Dates compare as text in upload order.
    QVERIFY(first < second && second < third);
    // Two kept, newest first; binary payloads come back byte for byte.
    QCOMPARE(listed(s, "alice", kAlice), std::vector<std::string>({third, second}));
    QCOMPARE(downloaded(s, "alice", kAlice, second), std::string("two\0bytes", 9));
    std::vector<unsigned char> payload;
    // The first upload was pruned (-5). Bob asking for Alice's date also gets -5, the same as a
    // date he never had, and a wrong digest gets -2.
    QCOMPARE(s.GetUserData("alice", kAlice, first, payload), std::int64_t(-5));
    QCOMPARE(s.GetUserData("bob", kOther, third, payload), std::int64_t(-5));
    QCOMPARE(s.GetUserData("alice", kWrong, third, payload), std::int64_t(-2));

    // Bob cannot delete Alice's date and flag 7 is unknown, both -4. Flag 2 leaves only the
    // newest, flag 1 deletes it, and repeating that gets -4.
    QCOMPARE(s.DeleteData("bob", kOther, third, 1), std::string("-4"));
    QCOMPARE(s.DeleteData("alice", kAlice, third, 7), std::string("-4"));
    QCOMPARE(s.DeleteData("alice", kAlice, third, 2), std::string("0"));
    QCOMPARE(listed(s, "alice", kAlice), std::vector<std::string>({third}));
    QCOMPARE(s.DeleteData("alice", kAlice, third, 1), std::string("0"));
    QCOMPARE(s.DeleteData("alice", kAlice, third, 1), std::string("-4"));

    // A wrong old digest gets -2, an unknown name -3 and a malformed new digest -3. A valid change
    // returns "0" and the old digest then checks as "0".
    QCOMPARE(s.ChangePassword("alice", kWrong, kOther), std::string("-2"));
    QCOMPARE(s.ChangePassword("nobody", kAlice, kOther), std::string("-3"));
    QCOMPARE(s.ChangePassword("alice", kAlice, "short"), std::string("-3"));
    QCOMPARE(s.ChangePassword("alice", kAlice, kOther), std::string("0"));
    QCOMPARE(s.CheckUser("alice", kAlice), std::string("0"));

    // Uploaded with the new password, so unregistering must remove it. After re-registering, the
    // account lists 0 uploads.
    upload(s, "alice", kOther, "kept until unregistered");
    QCOMPARE(s.UnRegisterSynUser("alice", kAlice), std::string("-2"));
    QCOMPARE(s.UnRegisterSynUser("nobody", kOther), std::string("-3"));
    QCOMPARE(s.UnRegisterSynUser("alice", kOther), std::string("1"));
    QCOMPARE(s.UserRegister("alice", kAlice, "", "", ""), std::string("1"));
    QCOMPARE(s.GetAllUploadDate("alice", kAlice, dates), 0);
    QCOMPARE(s.CheckUser("bob", kOther), std::string("1"));

    // A store opened with a lower limit refuses to hand out what is now too big,
    // without reading it.
    limits.maxUploadBytes = 64;
    // 60 bytes passes the current 64-byte limit.
    const std::string big = upload(s, "bob", kOther, std::string(60, 'z'));
    // The first store is closed before the same database is reopened with a 10-byte limit. The old
    // upload is then refused with -4 and the output buffer stays empty.
    store.reset();
    limits.maxUploadBytes = 10;
    auto smaller = openShared(limits);
    QVERIFY(smaller);
    QCOMPARE(smaller->GetUserData("bob", kOther, big, payload), std::int64_t(-4));
    QVERIFY(payload.empty());
}

void TestSyncStore::concurrentUploadsLandDatedAndPruned()
{
    SyncStore::Limits limits = fastLimits();
    limits.keepUploads = 6;
    limits.connections = 2;  // most of the uploads wait for a connection
    auto [one, two] = openTwo(limits);
    QVERIFY(one && two);
    QCOMPARE(one->UserRegister("alice", kAlice, "", "", ""), std::string("1"));

    // Two "servers", five uploads each, all at the same moment.
    const std::vector<std::string> dates = atOnce(10, [&](int i) {
        SyncStore& store = i % 2 ? *one : *two;
        return upload(store, "alice", kAlice, "upload " + std::to_string(i));
    });
    QSet<QString> unique;
    for (const std::string& date : dates) {
        // Every reply must be a 19-character date starting with '2', not a code, and all ten must
        // differ.
        QVERIFY2(date.size() == 19 && date[0] == '2', date.c_str());
        unique.insert(QString::fromStdString(date));
    }
    QCOMPARE(unique.size(), 10);
    std::vector<std::string> newest = dates;
    // Sorting through reverse iterators gives descending text order, the newest first, and the six
    // newest are kept.
    std::sort(newest.rbegin(), newest.rend());
    newest.resize(6);
    // Both servers list the six newest, newest first, each with its own payload.
    QCOMPARE(listed(*one, "alice", kAlice), newest);
    QCOMPARE(listed(*two, "alice", kAlice), newest);
    for (size_t i = 0; i < dates.size(); ++i) {
        // Thread i uploaded "upload i". Kept dates must return exactly that, and pruned ones must
        // be refused.
        const bool kept = std::find(newest.begin(), newest.end(), dates[i]) != newest.end();
        QCOMPARE(downloaded(*two, "alice", kAlice, dates[i]),
                 kept ? "upload " + std::to_string(i) : std::string("(refused)"));
    }
}

void TestSyncStore::concurrentRegistrationLetsOneIn()
{
    auto [one, two] = openTwo(fastLimits());
    QVERIFY(one && two);
    const std::vector<std::string> answers = atOnce(8, [&](int i) {
        SyncStore& store = i % 2 ? *one : *two;
        // The names differ only in case and the digests differ by store. Exactly one of the eight
        // registrations wins, and the rest get -2.
        return store.UserRegister(i % 3 ? "carol" : "CAROL", i % 2 ? kAlice : kOther, "", "", "");
    });
    QCOMPARE(std::count(answers.begin(), answers.end(), "1"), 1L);
    QCOMPARE(std::count(answers.begin(), answers.end(), "-2"), 7L);
}

void TestSyncStore::passwordChangeHoldsForEveryStoreAtOnce()
{
    auto [one, two] = openTwo(fastLimits());
    QVERIFY(one && two);
    QCOMPARE(one->UserRegister("dave", kAlice, "", "", ""), std::string("1"));
    const std::string date = upload(*two, "dave", kAlice, "ledger");
    QCOMPARE(two->CheckUser("dave", kAlice), std::string("1"));

    // A change made through one object holds for the other at once: the old digest fails and the
    // new one fetches the data.
    QCOMPARE(one->ChangePassword("dave", kAlice, kOther), std::string("0"));
    QCOMPARE(two->CheckUser("dave", kAlice), std::string("0"));
    QCOMPARE(downloaded(*two, "dave", kAlice, date), std::string("(refused)"));
    QCOMPARE(downloaded(*two, "dave", kOther, date), std::string("ledger"));
    // Of two changes made with the same old password, one wins.
    const std::vector<std::string> answers = atOnce(2, [&](int i) {
        // Both changes present kOther as the old password. Once one has won, the other's old
        // password no longer matches, so it gets -2.
        return (i ? *one : *two).ChangePassword("dave", kOther, i ? kAlice : kWrong);
    });
    QCOMPARE(std::count(answers.begin(), answers.end(), "0"), 1L);
    QCOMPARE(std::count(answers.begin(), answers.end(), "-2"), 1L);
}

void TestSyncStore::migratesAStoreOfTheFirstLayout()
{
    // The layout the first server wrote, with one account and one upload.
    const QString path = m_dir.filePath("first.db");
    {
        // A named connection leaves Qt's default connection alone. The block scope destroys this
        // handle before removeDatabase, which Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "first");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char* statement :
             {"CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL"
              " UNIQUE COLLATE NOCASE, secret TEXT NOT NULL, ip TEXT, mac TEXT, client_version"
              " TEXT, created TEXT NOT NULL)",
              "CREATE TABLE uploads (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT"
              " NULL REFERENCES accounts(id) ON DELETE CASCADE, upload_date TEXT NOT NULL, ip"
              " TEXT, mac TEXT, client_version TEXT, remark TEXT, size INTEGER NOT NULL, payload"
              " BLOB NOT NULL, UNIQUE (account_id, upload_date))"})
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        QVERIFY(query.prepare("INSERT INTO accounts (name, secret, created) VALUES (?, ?, ?)"));
        query.addBindValue("Erin");
        // The old layout stores the same kind of hash, made with 1000 iterations.
        query.addBindValue(QString::fromStdString(PasswordHash::Make(kAlice, 1000)));
        query.addBindValue("2025-01-01 10:00:00");
        QVERIFY(query.exec());
        QVERIFY(
            query.prepare("INSERT INTO uploads (account_id, upload_date, size, payload)"
                          " VALUES (1, '2025-01-02 10:00:00', 3, ?)"));
        query.addBindValue(QByteArray("old"));
        QVERIFY(query.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase("first");

    SyncStoreAddress address;
    std::string error;
    // A bare path parses as an SQLite address.
    QVERIFY(address.Parse(path.toStdString(), error));
    auto store = SyncStore::Open(address, "", fastLimits(), error);
    QVERIFY2(store, error.c_str());
    // After migration, lookups still ignore case ("erin", "ERIN", "Erin"), and a new "eRIN"
    // registration gets -2.
    QCOMPARE(store->CheckUser("erin", kAlice), std::string("1"));
    QCOMPARE(listed(*store, "ERIN", kAlice), std::vector<std::string>({"2025-01-02 10:00:00"}));
    QCOMPARE(downloaded(*store, "Erin", kAlice, "2025-01-02 10:00:00"), std::string("old"));
    QCOMPARE(store->UserRegister("eRIN", kOther, "", "", ""), std::string("-2"));
    // A new upload lists first, ahead of the migrated one.
    const std::string next = upload(*store, "erin", kAlice, "new");
    QCOMPARE(listed(*store, "erin", kAlice).front(), next);
    store.reset();
    // Opened again, nothing is migrated twice.
    store = SyncStore::Open(address, "", fastLimits(), error);
    QVERIFY2(store, error.c_str());
    // Reopening keeps exactly the two uploads, neither lost nor duplicated.
    QCOMPARE(listed(*store, "erin", kAlice).size(), size_t(2));
}

void TestSyncStore::refusesAStoreOfANewerLayout()
{
    const QString path = m_dir.filePath("newer.db");
    SyncStoreAddress address;
    std::string error;
    QVERIFY(address.Parse(path.toStdString(), error));
    // The first Open writes the current layout, including the store_version table changed below.
    QVERIFY(SyncStore::Open(address, "", fastLimits(), error));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("UPDATE store_version SET version = 99"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    // With version 99, Open fails, and its error must mention "newer".
    QVERIFY(!SyncStore::Open(address, "", fastLimits(), error));
    QVERIFY2(QString::fromStdString(error).contains("newer"), error.c_str());
}

void TestSyncStore::postgresOutageFailsCleanlyAndRecovers()
{
    requirePostgres();
    auto store = openStore("postgresql", fastLimits());
    QVERIFY(store);
    QCOMPARE(store->UserRegister("frank", kAlice, "", "", ""), std::string("1"));
    const std::string kept = upload(*store, "frank", kAlice, "before");

    // With the database down, CheckUser throws, listing gives -3, upload "-3" and registration
    // "-1".
    QVERIFY(m_postgres->stop());
    QVERIFY_THROWS_EXCEPTION(std::exception, store->CheckUser("frank", kAlice));
    std::vector<std::string> dates;
    QCOMPARE(store->GetAllUploadDate("frank", kAlice, dates), -3);
    QCOMPARE(upload(*store, "frank", kAlice, "during"), std::string("-3"));
    QCOMPARE(store->UserRegister("gina", kAlice, "", "", ""), std::string("-1"));
    QVERIFY(m_postgres->start());

    // After the restart the same store object serves again, with no reopen, and keeps the earlier
    // upload.
    QCOMPARE(store->CheckUser("frank", kAlice), std::string("1"));
    QCOMPARE(listed(*store, "frank", kAlice), std::vector<std::string>({kept}));
    QVERIFY(upload(*store, "frank", kAlice, "after").size() == 19);

    // A restart while no request came: the resting connections are found dead
    // and replaced before they serve, so not even one request fails.
    QVERIFY(m_postgres->stop());
    QVERIFY(m_postgres->start());
    // Waits 2.5 seconds after the restart, before any request is made.
    QTest::qWait(2500);
    QCOMPARE(store->CheckUser("frank", kAlice), std::string("1"));
    QCOMPARE(listed(*store, "frank", kAlice).size(), size_t(2));
}

void TestSyncStore::twoServersShareOnePostgresStore()
{
    requirePostgres();
    const QString address = m_postgres->createDatabase("shared");
    QVERIFY(!address.isEmpty());
    // The password arguments let both server processes reach the shared database.
    const QStringList arguments = m_postgres->passwordArguments();
    SyncServerProcess first(address, arguments);
    SyncServerProcess second(address, arguments);
    QVERIFY2(first.isRunning(), qPrintable(first.output()));
    QVERIFY2(second.isRunning(), qPrintable(second.output()));

    const QString alice = PasswordDigest::of("alice-pw");
    SynSoapClient one(first.url());
    SynSoapClient two(second.url());
    QCOMPARE(one.UserRegister("alice", alice, "", "", "2.2").text, QStringLiteral("1"));
    const QByteArray ledger = QByteArray("compressed ledger ").repeated(1000);
    const QString date =
        one.UploadUserData("alice", alice, "", "", "2.2", "", ledger.size(), ledger).text;
    // An upload through one server is listed and fetched through the other.
    QCOMPARE(two.GetAllUploadDate("alice", alice).dates, QStringList({date}));
    QCOMPARE(two.GetUserData("alice", alice, date).data, ledger);

    // The same name through both servers at once: exactly one gets it.
    const std::vector<std::string> answers = atOnce(6, [&](int i) {
        SynSoapClient client(i % 2 ? first.url() : second.url());
        return client.UserRegister("henry", alice, "", "", "").text.toStdString();
    });
    QCOMPARE(std::count(answers.begin(), answers.end(), "1"), 1L);
    QCOMPARE(std::count(answers.begin(), answers.end(), "-2"), 5L);

    // A new password through one server: the old one fails through the other at once.
    const QString renewed = PasswordDigest::of("alice-new");
    // Changed through the second server, the old password fails at once through the first, and the
    // new one fetches the ledger.
    QCOMPARE(two.ChangePassword("alice", alice, renewed).text, QStringLiteral("0"));
    QCOMPARE(one.CheckUser("alice", alice).text, QStringLiteral("0"));
    QCOMPARE(one.GetUserData("alice", alice, date).iSize, qint64(-2));
    QCOMPARE(one.GetUserData("alice", renewed, date).data, ledger);
}

void TestSyncStore::serverRidesOutAPostgresRestart()
{
    requirePostgres();
    const QString address = m_postgres->createDatabase("restarted");
    QVERIFY(!address.isEmpty());
    // The password through the environment this time, as libpq reads it.
    qputenv("PGPASSWORD", m_postgres->password().toUtf8());
    SyncServerProcess server(address, {});
    // Unset right after the launch, so later processes do not receive the password this way.
    qunsetenv("PGPASSWORD");
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    const QString digest = PasswordDigest::of("ivy-pw");
    SynSoapClient client(server.url());
    QCOMPARE(client.UserRegister("ivy", digest, "", "", "").text, QStringLiteral("1"));

    QVERIFY(m_postgres->stop());
    // A SOAP fault where no reply code fits, the failure codes where they do.
    QVERIFY(!client.CheckUser("ivy", digest).ok);
    QCOMPARE(client.GetAllUploadDate("ivy", digest).iCount, -3);
    const QByteArray ledger("ledger during the outage");
    QCOMPARE(client.UploadUserData("ivy", digest, "", "", "", "", ledger.size(), ledger).text,
             QStringLiteral("-3"));
    // The server process must survive the outage and serve normally once PostgreSQL is back.
    QVERIFY(server.isRunning());
    QVERIFY(m_postgres->start());

    QCOMPARE(client.CheckUser("ivy", digest).text, QStringLiteral("1"));
    QCOMPARE(client.GetAllUploadDate("ivy", digest).iCount, 0);
    QVERIFY(client.UploadUserData("ivy", digest, "", "", "", "", ledger.size(), ledger)
                .text.startsWith("20"));
    // The password must never appear in the server's output.
    QVERIFY(!server.output().contains(m_postgres->password()));
}

QTEST_GUILESS_MAIN(TestSyncStore)
#include "test_syncstore.moc"
