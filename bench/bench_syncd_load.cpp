// Many households at once against ledgerwick-syncd on loopback: N household
// threads (200 by default), each with its own synchronisation account, first
// register, then check their account and list their uploads (the calls every
// start and exit check makes), then upload a compressed ledger of about 1 MB
// and download it again. Against one server process and against four, on an
// SQLite store and, where PostgreSQL is installed, on a PostgreSQL store. With
// four, each call goes to the process with the fewest calls in flight, as the
// proxy in front of them does (nginx's least_conn), so one household's calls
// land on different processes, an upload on one and its download on another.
//
// Reports requests per second per phase, p50 and p99 latency per operation,
// errors, and whether every household got back exactly its own upload (each
// payload carries its household's mark, compared byte for byte).
//
// The servers run with the default limits except four: the address rate is
// off (every household comes from 127.0.0.1), --connections is 256 (one process
// holds all 200 households at once), the four processes share the one
// process's budget of 16 store connections (4 each), as a provider sizes them
// against the database's connection limit, and they work on 8 requests at once
// between them (--workers, 2 each), as behind the proxy that reads whole
// requests first. More than about 13 rounds meet the
// per-account rate (120 a minute, 30 at once), and its refusals count as errors.
//
// Each phase also reports the processor time it took, split into the
// households (this program), the server processes and the rest of the machine
// (the database server), so that a run shows where the time went.
//
// Usage: bench_syncd_load [households] [check-and-list rounds] [ledger records]
//                         [sqlite|postgresql|all]
#include <sys/resource.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "householdledger.h"
#include "support/syncserverprocess.h"
#include "sync/synpayload.h"
#include "sync/synsoapclient.h"
#include "syncdstores.h"
#include "users/passworddigest.h"

namespace {

// Every phase stops by itself after this long, finished or not.
const int PhaseLimitMs = 180000;
// Store connections of all server processes together (a process's default).
const int StoreConnectionBudget = 16;
// Requests worked on at once by all server processes together.
const int WorkerBudget = 8;

// One ledgerwick-syncd with the limits above on `store`. The slow hash keeps its
// real number of rounds (the test server's default is a quick one).
std::unique_ptr<SyncServerProcess> startServer(const SyncdStores& store, int storeConnections,
                                               int workers)
{
    return std::make_unique<SyncServerProcess>(
        store.Address(),
        QStringList{"--hash-iterations", "100000", "--address-rate", "0", "--connections", "256",
                    "--health-interval", "0", "--store-connections",
                    QString::number(storeConnections), "--workers", QString::number(workers)} +
            store.Arguments());
}

enum Operation { Register, FirstCheck, Check, List, Upload, Download, OperationCount };
const char* const OperationNames[] = {"register", "1st check", "check",
                                      "list",     "upload",    "download"};

struct Tally {
    std::vector<double> latencyMs[OperationCount];
    int errors[OperationCount] = {};
    int foreignData = 0;  // a download that was not this household's own upload
    std::vector<QString> firstErrors;

    void merge(const Tally& other)
    {
        for (int op = 0; op < OperationCount; ++op) {
            latencyMs[op].insert(latencyMs[op].end(), other.latencyMs[op].begin(),
                                 other.latencyMs[op].end());
            errors[op] += other.errors[op];
        }
        foreignData += other.foreignData;
        for (const QString& error : other.firstErrors)
            if (firstErrors.size() < 5)
                firstErrors.push_back(error);
    }
};

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(p * double(samples.size())));
    return samples[index];
}

double clockTicks(long ticks)
{
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// User and system time of process `pid` so far.
double processSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? clockTicks(fields[11].toLong() + fields[12].toLong()) : 0;
}

double ownSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Busy and idle time of all processors so far.
void machineSeconds(double& busy, double& idle)
{
    busy = idle = 0;
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    for (int i = 1; i < fields.size(); ++i) {
        const double seconds = clockTicks(fields[i].toLong());
        if (i == 4 || i == 5)  // idle, waiting for input or output
            idle += seconds;
        else if (i <= 8)  // user, nice, system, irq, softirq, steal (not guest: counted in user)
            busy += seconds;
    }
}

// Where the processor time of a phase went.
struct ProcessorTime {
    double households = 0, servers = 0, machineBusy = 0, machineIdle = 0;

    static ProcessorTime Now(const std::vector<std::unique_ptr<SyncServerProcess>>& servers);
    ProcessorTime operator-(const ProcessorTime& start) const
    {
        return {households - start.households, servers - start.servers,
                machineBusy - start.machineBusy, machineIdle - start.machineIdle};
    }
    QString Text() const
    {
        return QStringLiteral("households %1 s, servers %2 s, the rest %3 s, idle %4 s")
            .arg(households, 0, 'f', 2)
            .arg(servers, 0, 'f', 2)
            .arg(std::max(0.0, machineBusy - households - servers), 0, 'f', 2)
            .arg(machineIdle, 0, 'f', 2);
    }
};

ProcessorTime ProcessorTime::Now(const std::vector<std::unique_ptr<SyncServerProcess>>& servers)
{
    ProcessorTime now;
    now.households = ownSeconds();
    for (const auto& server : servers)
        now.servers += processSeconds(server->processId());
    machineSeconds(now.machineBusy, now.machineIdle);
    return now;
}

// Picks the server process for each call: the one with the fewest calls in
// flight (the first of them after the last pick, on a tie).
class LeastCalls {
public:
    explicit LeastCalls(int processes) : m_inFlight(size_t(processes), 0) {}

    int Acquire()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const int count = int(m_inFlight.size());
        int best = (m_last + 1) % count;
        for (int step = 1; step < count; ++step) {
            const int candidate = (m_last + 1 + step) % count;
            if (m_inFlight[size_t(candidate)] < m_inFlight[size_t(best)])
                best = candidate;
        }
        ++m_inFlight[size_t(best)];
        m_last = best;
        return best;
    }
    void Release(int process)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        --m_inFlight[size_t(process)];
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_inFlight;
    int m_last = -1;
};

class Household {
public:
    Household(int number, const QStringList& urls, LeastCalls& spread, const QByteArray& ledger)
        : m_name(QStringLiteral("household-%1").arg(number, 4, 10, QLatin1Char('0'))),
          m_digest(PasswordDigest::of(m_name + QStringLiteral("-secret"))),
          m_spread(spread),
          m_payload(ledger + m_name.toLatin1())
    {
        for (const QString& url : urls)
            m_clients.push_back(std::make_unique<SynSoapClient>(url));
    }

    template <typename Call>
    bool timed(Operation op, Call call)
    {
        const int process = m_spread.Acquire();
        const bool ok = timedOn(process, op, call);
        m_spread.Release(process);
        return ok;
    }

    template <typename Call>
    bool timedOn(int process, Operation op, Call call)
    {
        SynSoapClient& client = *m_clients[size_t(process)];
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call(client);
        tally.latencyMs[op].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!ok) {
            ++tally.errors[op];
            if (tally.firstErrors.size() < 2)
                tally.firstErrors.push_back(
                    QStringLiteral("%1 %2: %3 %4")
                        .arg(m_name, OperationNames[op], m_answer, client.LastError().left(200)));
        }
        return ok;
    }

    void registerAccount()
    {
        timed(Register, [this](SynSoapClient& client) {
            return client.UserRegister(m_name, m_digest, "127.0.0.1", {}, "bench").text ==
                   QStringLiteral("1");
        });
    }

    // A process checks a password with the slow hash the first time it sees
    // the account, then remembers it: once on every process, as a service that
    // has run a while has done.
    void checkOnEveryProcess()
    {
        for (int process = 0; process < int(m_clients.size()); ++process)
            timedOn(process, FirstCheck,
                    [this](SynSoapClient& client) { return accepted(client); });
    }

    void checkAndList(int rounds, const QDeadlineTimer& deadline)
    {
        for (int i = 0; i < rounds && !deadline.hasExpired(); ++i) {
            timed(Check, [this](SynSoapClient& client) { return accepted(client); });
            timed(List, [this](SynSoapClient& client) {
                return client.GetAllUploadDate(m_name, m_digest).iCount >= 0;
            });
        }
    }

    void uploadAndDownload(const QDeadlineTimer& deadline)
    {
        if (deadline.hasExpired())
            return;
        QString date;
        const bool stored = timed(Upload, [&](SynSoapClient& client) {
            const SynTextReply reply = client.UploadUserData(
                m_name, m_digest, "127.0.0.1", {}, "bench", {}, m_payload.size(), m_payload);
            date = reply.text;
            m_answer = QStringLiteral("answer ") + reply.text;
            return reply.ok && date.size() > 5;
        });
        if (!stored || deadline.hasExpired())
            return;
        timed(Download, [&](SynSoapClient& client) {
            const SynDataReply reply = client.GetUserData(m_name, m_digest, date);
            if (!reply.ok || reply.iSize != m_payload.size())
                return false;
            if (reply.data != m_payload)
                ++tally.foreignData;
            return true;
        });
    }

    Tally tally;

private:
    bool accepted(SynSoapClient& client)
    {
        return client.CheckUser(m_name, m_digest).text == QStringLiteral("1");
    }

    QString m_name;
    QString m_digest;
    LeastCalls& m_spread;
    std::vector<std::unique_ptr<SynSoapClient>> m_clients;  // one per server process
    QByteArray m_payload;
    QString m_answer;  // the service's reply code of a failed call
};

// Runs `step` on every household at once; the wall time in seconds.
template <typename Step>
double inParallel(std::vector<std::unique_ptr<Household>>& households, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    threads.reserve(households.size());
    for (auto& household : households)
        threads.emplace_back([&household, &step] { step(*household); });
    for (std::thread& thread : threads)
        thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runConfiguration(QTextStream& out, const SyncdStores& store, int processes, int householdCount,
                      int rounds, const QByteArray& ledger)
{
    const QString label = store.Label();
    std::vector<std::unique_ptr<SyncServerProcess>> servers;
    for (int i = 0; i < processes; ++i) {
        servers.push_back(startServer(store, std::max(1, StoreConnectionBudget / processes),
                                      std::max(1, WorkerBudget / processes)));
        if (!servers.back()->isRunning()) {
            out << label << ": ledgerwick-syncd did not start: " << servers.back()->output()
                << "\n";
            return;
        }
    }
    QStringList urls;
    for (const auto& server : servers)
        urls << server->url();
    LeastCalls spread(processes);
    std::vector<std::unique_ptr<Household>> households;
    for (int h = 0; h < householdCount; ++h)
        households.push_back(std::make_unique<Household>(h, urls, spread, ledger));

    const ProcessorTime atStart = ProcessorTime::Now(servers);
    const double registerSeconds =
        inParallel(households, [](Household& household) { household.registerAccount(); });
    const double firstCheckSeconds =
        inParallel(households, [](Household& household) { household.checkOnEveryProcess(); });
    const ProcessorTime registered = ProcessorTime::Now(servers);
    const QDeadlineTimer checkDeadline(PhaseLimitMs);
    const double checkSeconds = inParallel(
        households, [&](Household& household) { household.checkAndList(rounds, checkDeadline); });
    const ProcessorTime checked = ProcessorTime::Now(servers);
    const QDeadlineTimer transferDeadline(PhaseLimitMs);
    const double transferSeconds = inParallel(
        households, [&](Household& household) { household.uploadAndDownload(transferDeadline); });
    const ProcessorTime transferred = ProcessorTime::Now(servers);

    Tally all;
    for (auto& household : households)
        all.merge(household->tally);
    auto count = [&](Operation op) { return double(all.latencyMs[op].size()); };
    int errors = 0;
    for (int op = 0; op < OperationCount; ++op)
        errors += all.errors[op];

    out << "\n== " << label << ": " << processes << " process(es), " << householdCount
        << " households at once ==\n";
    out << QString("phase              requests   seconds   requests/s\n");
    auto phase = [&](const char* name, double requests, double seconds) {
        out << QString("%1 %2 %3 %4\n")
                   .arg(name, -16)
                   .arg(requests, 10, 'f', 0)
                   .arg(seconds, 9, 'f', 2)
                   .arg(seconds > 0 ? requests / seconds : 0, 12, 'f', 1);
    };
    phase("register", count(Register), registerSeconds);
    phase("1st checks", count(FirstCheck), firstCheckSeconds);
    phase("check + list", count(Check) + count(List), checkSeconds);
    phase("upload + download", count(Upload) + count(Download), transferSeconds);
    out << "processor time, register and 1st checks: " << (registered - atStart).Text() << "\n";
    out << "processor time, check + list: " << (checked - registered).Text() << "\n";
    out << "processor time, upload + download: " << (transferred - checked).Text() << "\n";
    out << QString("operation      calls   errors    p50 ms    p90 ms    p99 ms    max ms\n");
    for (int op = 0; op < OperationCount; ++op) {
        out << QString("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(OperationNames[op], -10)
                   .arg(count(Operation(op)), 9, 'f', 0)
                   .arg(all.errors[op], 8)
                   .arg(percentile(all.latencyMs[op], 0.50), 9, 'f', 1)
                   .arg(percentile(all.latencyMs[op], 0.90), 9, 'f', 1)
                   .arg(percentile(all.latencyMs[op], 0.99), 9, 'f', 1)
                   .arg(percentile(all.latencyMs[op], 1.0), 9, 'f', 1);
    }
    const int downloads = int(count(Download)) - all.errors[Download];
    out << "errors: " << errors
        << "; downloads compared byte for byte with their own upload: " << downloads
        << ", of another household or altered: " << all.foreignData << "\n";
    for (const QString& error : all.firstErrors)
        out << "  first errors: " << error << "\n";
    out.flush();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int householdCount = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 200;
    const int rounds = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : 10;
    // About 1 MB compressed.
    const int records = argc > 3 ? std::max(1, QString(argv[3]).toInt()) : 5000;
    const QString only = argc > 4 ? QString(argv[4]) : QStringLiteral("all");

    BenchLedger household;
    if (!household.Open() ||
        !HouseholdLedger(household.controller).Generate(records, QDate(2008, 12, 12)))
        return 1;
    const QByteArray ledger = SynPayload::CompressLedger(household.Path());
    if (ledger.isEmpty())
        return 1;
    double load[3] = {0, 0, 0};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = -1;
        std::fclose(file);
    }
    out << "ledger: " << records << " records, payload " << ledger.size() / 1024
        << " KiB (+ the household's mark); " << householdCount << " households; " << rounds
        << " check + list rounds each; load average at start " << load[0] << " " << load[1] << " "
        << load[2] << " on " << std::thread::hardware_concurrency() << " cores\n";
    out.flush();

    for (const SyncdStores::Kind kind : {SyncdStores::Sqlite, SyncdStores::Postgres}) {
        if (only != QStringLiteral("all") &&
            only != (kind == SyncdStores::Sqlite ? QStringLiteral("sqlite")
                                                 : QStringLiteral("postgresql")))
            continue;
        for (const int processes : {1, 4}) {
            SyncdStores stores(kind);
            if (!stores.Ready()) {
                out << "\n== " << stores.Label() << ": skipped: " << stores.Why() << " ==\n";
                break;
            }
            runConfiguration(out, stores, processes, householdCount, rounds, ledger);
        }
    }
    return 0;
}
