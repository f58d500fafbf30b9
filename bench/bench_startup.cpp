// Times the start of the real program, build/bin/ledgerwick, on a generated
// household ledger of 100,000 records (or the count given as the first
// argument; the second sets the number of starts, 5 by default).
//
// Preparation: a complete data folder made by HouseholdFolder (the English
// household, its last day fixed so that figures stay comparable), in which
// admin logs in by himself, so that no question or login window waits for an
// answer.
//
// Method: the program is started with --data-dir on that folder, with
// QT_QPA_PLATFORM=offscreen and private XDG runtime, config, data and cache
// folders (a fresh runtime folder per start, so the single-instance lock and
// socket never meet a former start). The clock starts right before the
// process is created. The program gives no sign of "main window shown", so we
// use the moment it has nothing left to do: every 5 ms /proc/<pid>/stat is read
// and the process's CPU time (user + system, all threads) noted; start-up ends
// at the last moment the CPU time grew, once it then stayed unchanged for
// 200 ms. Showing the main window (list filled, summary computed) is the last
// work of the start; an idle process is waiting for input. The CPU time has
// the kernel's tick resolution (10 ms), so the end is found to about 10 ms.
// The measure would also stop at a window waiting for an answer; the
// preparation rules those out, and a start that ends, or uses less than 50 ms
// of CPU, is reported as failed. At that moment VmRSS (resident memory) and
// VmHWM (its peak) are read from /proc/<pid>/status; then the program is ended
// with SIGTERM; its output is kept and shown only when a start failed. The
// page cache is warm after the first start: the figure is the median over the
// starts, each start is printed too.
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "benchsupport.h"
#include "householdfolder.h"

namespace {

// CPU time of the process (all threads) in clock ticks; -1 once it is gone.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses: state is the
    // first, utime the 12th and stime the 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13 || fields.at(0) == "Z") {
        return -1;
    }
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

// A line "Name:   1234 kB" of /proc/<pid>/status, in kB.
qint64 statusKb(qint64 pid, const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

struct Start {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    qint64 rssKb = 0;
    qint64 hwmKb = 0;
};

Start startOnce(const QString& dataDir, const QString& privateRoot, int number)
{
    const QString root = QDir(privateRoot).filePath(QStringLiteral("start%1").arg(number));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("LEDGERWICK_DATA_DIR"));
    for (const char* name :
         {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = QDir(root).filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }

    QProcess program;
    program.setProcessEnvironment(environment);
    // The offscreen platform warns about every raise(); the output is shown
    // only when the start failed.
    const QString log = QDir(root).filePath(QStringLiteral("output.log"));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setStandardOutputFile(log);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);

    Start start;
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(LEDGERWICK_PROGRAM), {QStringLiteral("--data-dir"), dataDir});
    if (!program.waitForStarted(5000)) {
        return start;
    }
    const qint64 pid = program.processId();
    qint64 lastTicks = 0;
    double lastChangeMs = 0;
    while (clock.elapsed() < 120000) {
        if (program.waitForFinished(5)) {
            break;  // ended on its own: failed
        }
        const qint64 ticks = cpuTicks(pid);
        if (ticks < 0) {
            break;
        }
        const double now = clock.nsecsElapsed() / 1.0e6;
        if (ticks != lastTicks) {
            lastTicks = ticks;
            lastChangeMs = now;
        } else if (now - lastChangeMs >= 200.0) {
            start.ms = lastChangeMs;
            start.cpuMs = 1000.0 * double(ticks) / double(ticksPerSecond);
            start.rssKb = statusKb(pid, "VmRSS");
            start.hwmKb = statusKb(pid, "VmHWM");
            start.ok = start.cpuMs >= 50.0;
            break;
        }
    }
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    if (!start.ok) {
        QFile output(log);
        if (output.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "program output:\n%s\n", output.readAll().constData());
        }
    }
    return start;
}

QString mb(qint64 kb)
{
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int starts = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    if (records < 0 || starts <= 0) {
        out << "usage: bench_startup [records [starts]]\n";
        return 2;
    }

    QTemporaryDir work;
    const QString dataDir = QDir(work.path()).filePath(QStringLiteral("data"));
    if (!HouseholdFolder(dataDir).Make(records, QDate(2008, 12, 12),
                                       HouseholdNames::Language::English, out)) {
        out << "preparing the ledger failed\n";
        return 1;
    }
    out.flush();

    std::vector<double> times, cpu, rss, hwm;
    for (int i = 0; i < starts; ++i) {
        const Start start = startOnce(dataDir, work.path(), i);
        if (!start.ok) {
            out << "start " << i + 1 << ": FAILED (program ended, never went idle, or did "
                << "almost nothing)\n";
            return 1;
        }
        out << "start " << i + 1 << ": " << QString::number(start.ms, 'f', 0) << " ms, CPU "
            << QString::number(start.cpuMs, 'f', 0) << " ms, VmRSS " << mb(start.rssKb)
            << ", VmHWM " << mb(start.hwmKb) << '\n';
        out.flush();
        times.push_back(start.ms);
        cpu.push_back(start.cpuMs);
        rss.push_back(double(start.rssKb));
        hwm.push_back(double(start.hwmKb));
    }
    out << "median start-up to idle: " << QString::number(Median(times), 'f', 0) << " ms (CPU "
        << QString::number(Median(cpu), 'f', 0) << " ms), VmRSS " << mb(qint64(Median(rss)))
        << ", VmHWM " << mb(qint64(Median(hwm))) << '\n';
    return 0;
}
