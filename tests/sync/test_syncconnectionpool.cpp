#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "syncconnectionpool.h"

// The server's pool of store connections over an SQLite file: a busy server
// serves its waiters in the order they came, a connection that failed makes
// room for a new one, and a failed opening passes the turn on instead of
// leaving the other waiters stuck.
class TestSyncConnectionPool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void waitersAreServedInTheOrderTheyCame();
    void aDiscardedConnectionLetsTheNextWaiterOpenOne();
    void aFailedOpeningPassesTheTurnOn();

private:
    std::unique_ptr<SyncConnectionPool> makePool(int maxOpen);
    // Starts `thread` and waits until the pool counts `waiting` waiters.
    void startWaiter(std::vector<std::thread>& threads, SyncConnectionPool& pool, int waiting,
                     std::function<void()> body);

    QTemporaryDir m_folder;
    std::atomic<int> m_opened{0};
    std::atomic<bool> m_openingFails{false};
};

void TestSyncConnectionPool::init()
{
    m_opened = 0;
    m_openingFails = false;
}

std::unique_ptr<SyncConnectionPool> TestSyncConnectionPool::makePool(int maxOpen)
{
    const QString path = m_folder.filePath(QStringLiteral("store.db"));
    return std::make_unique<SyncConnectionPool>(
        "pool-test",
        [this, path](const QString& name, std::string& error) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (m_openingFails) {
                error = "the store is away";
                return false;
            }
            db.setDatabaseName(path);
            ++m_opened;
            return db.open();
        },
        maxOpen, false);
}

void TestSyncConnectionPool::startWaiter(std::vector<std::thread>& threads,
                                         SyncConnectionPool& pool, int waiting,
                                         std::function<void()> body)
{
    threads.emplace_back(std::move(body));
    QTRY_COMPARE_WITH_TIMEOUT(pool.Waiting(), waiting, 10000);
}

void TestSyncConnectionPool::waitersAreServedInTheOrderTheyCame()
{
    auto pool = makePool(1);
    std::optional<SyncConnectionPool::Lease> held(pool->Acquire());
    std::mutex mutex;
    std::vector<int> served;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        startWaiter(threads, *pool, i + 1, [&, i] {
            SyncConnectionPool::Lease lease = pool->Acquire();
            const std::lock_guard<std::mutex> lock(mutex);
            served.push_back(i);
        });
    // The one letting go comes straight back: it queues behind them, it does
    // not take the connection it just gave up while they are still waking.
    held.reset();
    {
        SyncConnectionPool::Lease again = pool->Acquire();
        const std::lock_guard<std::mutex> lock(mutex);
        served.push_back(4);
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(served, (std::vector<int>{0, 1, 2, 3, 4}));
    QCOMPARE(m_opened.load(), 1);  // one connection, handed from one to the next
}

void TestSyncConnectionPool::aDiscardedConnectionLetsTheNextWaiterOpenOne()
{
    auto pool = makePool(1);
    std::optional<SyncConnectionPool::Lease> held(pool->Acquire());
    const QString first = held->connection().database().connectionName();
    QString second;
    std::vector<std::thread> threads;
    startWaiter(threads, *pool, 1, [&] {
        SyncConnectionPool::Lease lease = pool->Acquire();
        second = lease.connection().database().connectionName();
    });
    held->discard();
    held.reset();
    threads.front().join();
    QCOMPARE(m_opened.load(), 2);
    QVERIFY(!second.isEmpty() && second != first);
    QVERIFY(!QSqlDatabase::contains(first));  // closed and forgotten
}

void TestSyncConnectionPool::aFailedOpeningPassesTheTurnOn()
{
    auto pool = makePool(1);
    std::optional<SyncConnectionPool::Lease> held(pool->Acquire());
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        startWaiter(threads, *pool, i + 1, [&] {
            try {
                SyncConnectionPool::Lease lease = pool->Acquire();
            } catch (const std::runtime_error&) {
                ++refused;
            }
        });
    m_openingFails = true;
    held->discard();
    held.reset();
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(refused.load(), 3);
    // Nothing is left counted as open: the store back, a connection comes at once.
    m_openingFails = false;
    SyncConnectionPool::Lease lease = pool->Acquire();
    QVERIFY(lease.connection().database().isOpen());
}

QTEST_GUILESS_MAIN(TestSyncConnectionPool)
#include "test_syncconnectionpool.moc"
