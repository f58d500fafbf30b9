/*
 * Builds a throwaway PostgreSQL cluster and drives it with the installed command-line tools. The
 * constructor runs these steps in order: it finds the binaries, writes the password file, hands
 * the folder to `postgres` when running as root, runs initdb, then starts the server on a fresh
 * loopback port. After that it spawns the crash watcher and creates the default database. Any
 * failing step stores a message in m_reason and returns early, which leaves m_running false. Every
 * tool goes through run(), which applies the same environment, working folder and user switch.
 * start() and stop() share the cluster's data folder, and m_running is their common state.
 */
#include "support/postgresprocess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>

namespace {

// The initdb superuser and the default database, used both by the tool arguments and by the store
// addresses.
const char kUser[] = "lwtest";
const char kDatabase[] = "ledgerwick_sync";

// A port nobody listens on right now (the server takes it a moment later).
int freeLoopbackPort()
{
    // Binding port 0 lets the kernel pick an unused port, which getsockname then reads back. Zero
    // is returned when the socket or either call fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool giveTo(const QString& path, const passwd* user)
{
    // Gives the path to the user's uid and gid; false when chown fails, for example without the
    // rights to do so.
    return ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

// As root the cluster's folder is handed to `postgres`, who must reach it: a
// private TMPDIR would not do, /tmp does.
QString clusterFolderTemplate()
{
    const QString name = QStringLiteral("ledgerwick-pg-XXXXXX");
    // QTemporaryDir replaces the trailing XXXXXX with random characters to make the folder unique.
    return (::geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath()) + '/' + name;
}

}  // namespace

QString PostgresProcess::binDirectory()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The newest installed version first ("15" before "9.6").
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        // Only the part before the first dot is compared, so "15" (15) sorts before "9.6" (9).
        // Versions that share a major number may end up in any order.
        return a.section('.', 0, 0).toInt() > b.section('.', 0, 0).toInt();
    });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        // A version folder counts only when both tools needed by this class are executable.
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}

// m_dir creates the folder at construction, so isValid() is already known when the body checks it.
PostgresProcess::PostgresProcess() : m_dir(clusterFolderTemplate())
{
    m_bin = binDirectory();
    // Without binaries, nothing is created, and available() stays false with this reason.
    if (m_bin.isEmpty()) {
        m_reason = QStringLiteral(
            "PostgreSQL is not installed (no initdb under /usr/lib/postgresql/*/bin; "
            "scripts/install-deps.sh installs the package postgresql)");
        return;
    }
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder for the cluster");
        return;
    }
    const QString pwfile = passwordFile();
    QFile secret(pwfile);
    // The password goes into the file that initdb's --pwfile reads; the trailing newline ends the
    // line.
    if (!secret.open(QIODevice::WriteOnly) || secret.write(m_password.toUtf8() + '\n') < 0) {
        m_reason = QStringLiteral("cannot write the password file");
        return;
    }
    secret.close();
    // The server refuses a password file that others may read, as libpq does.
    secret.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // When the folder and the password file are given to `postgres`, the write above has already
    // happened as root. m_asPostgres then makes run() use runuser for every later tool.
    if (::geteuid() == 0) {
        // initdb refuses to run as root: the cluster belongs to `postgres`.
        const passwd* postgres = ::getpwnam("postgres");
        if (!postgres) {
            m_reason = QStringLiteral("running as root, but there is no user postgres");
            return;
        }
        if (!giveTo(m_dir.path(), postgres) || !giveTo(pwfile, postgres)) {
            m_reason = QStringLiteral("cannot hand the temporary folder to the user postgres");
            return;
        }
        m_asPostgres = true;
    }
    QString output;
    // scram-sha-256 makes every client authenticate with the password, which run() supplies
    // through PGPASSWORD. --no-sync skips flushing to disk.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QLatin1String(kUser), QStringLiteral("--pwfile=") + pwfile,
              QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
             output)) {
        m_reason = QStringLiteral("initdb failed: ") + output;
        return;
    }
    // Up to three fresh ports are tried, because a port found free may be taken before pg_ctl
    // binds it. Each failed start() overwrites m_reason.
    for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
        m_port = freeLoopbackPort();
        start();
    }
    if (!m_running) {
        m_reason = QStringLiteral("pg_ctl start failed: ") + m_reason;
        return;
    }
    // The watcher is started only once a server exists to stop.
    watchOwner();
    // createDatabase leaves the tool's output in m_reason; stopping clears m_running, so
    // available() reports the failure.
    if (createDatabase(QLatin1String(kDatabase)).isEmpty()) {
        m_reason = QStringLiteral("createdb failed: ") + m_reason;
        stop();
    }
}

PostgresProcess::~PostgresProcess()
{
    // Only a running server needs stopping. The folder itself is removed by m_dir's own
    // destructor.
    if (m_running)
        stop();
}

QString PostgresProcess::storeAddress() const
{
    return storeAddress(QLatin1String(kDatabase));
}

QString PostgresProcess::storeAddress(const QString& database) const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
        .arg(QLatin1String(kUser))
        .arg(m_port)
        .arg(database);
}

QString PostgresProcess::createDatabase(const QString& name)
{
    QString output;
    // The check on m_running comes first, so a stopped server fails without running createdb;
    // m_reason is then left empty.
    if (!m_running ||
        !run(m_bin + QStringLiteral("/createdb"),
             {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
              QString::number(m_port), QStringLiteral("-U"), QLatin1String(kUser), name},
             output)) {
        m_reason = output;
        return {};
    }
    return storeAddress(name);
}

QString PostgresProcess::passwordFile() const
{
    // The file sits inside the temporary folder, so it disappears with the cluster.
    return m_dir.filePath(QStringLiteral("password"));
}

QStringList PostgresProcess::passwordArguments() const
{
    return {QStringLiteral("--store-password-file"), passwordFile()};
}

bool PostgresProcess::start()
{
    QString output;
    // fsync off: a test cluster needs no durability, and disks here are shared.
    const QString settings =
        QStringLiteral(
            "-c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200 -p %1 -k %2")
            .arg(m_port)
            .arg(m_dir.path());
    // -w with -t 30 makes pg_ctl wait up to 30 seconds until the server accepts connections.
    // Success therefore means it is ready.
    m_running = run(
        m_bin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
         m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
         QStringLiteral("30"), QStringLiteral("-o"), settings, QStringLiteral("start")},
        output);
    if (!m_running) {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            output += QString::fromLocal8Bit(log.readAll().right(2000));
        m_reason = output;
    }
    return m_running;
}

bool PostgresProcess::stop()
{
    QString output;
    // Fast mode disconnects clients and shuts down cleanly. On failure, m_running keeps its value.
    const bool stopped = run(m_bin + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                              QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                              QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")},
                             output);
    if (stopped)
        m_running = false;
    return stopped;
}

void PostgresProcess::watchOwner() const
{
    // A test that crashes or aborts skips the destructor: a small watcher stops
    // the cluster and removes its folder once this process is gone.
    const QString pgCtl = (m_asPostgres ? QStringLiteral("runuser -u postgres -- ") : QString()) +
                          m_bin + QStringLiteral("/pg_ctl");
    // With pid 4242 the shell polls `kill -0 4242` once a second. When the process is gone, it
    // stops the cluster in immediate mode and deletes the folder, quoting the path in single
    // quotes.
    const QString script = QStringLiteral(
                               "while kill -0 %1 2>/dev/null; do sleep 1; done; "
                               "%2 -D '%3/data' -m immediate stop; rm -rf '%3'")
                               .arg(QCoreApplication::applicationPid())
                               .arg(pgCtl, m_dir.path());
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    watcher.setArguments({QStringLiteral("-c"), script});
    // Nothing of the test's output stays open, or a test runner would wait for it.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    // startDetached lets the watcher outlive this process; the local QProcess object does not own
    // it.
    watcher.startDetached();
}

bool PostgresProcess::run(const QString& program, const QStringList& arguments,
                          QString& output) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Client tools such as createdb read PGPASSWORD, so no prompt appears.
    environment.insert(QStringLiteral("PGPASSWORD"), m_password);
    // LC_ALL=C keeps the tools' messages in one fixed locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The cluster's folders are the postgres user's own, so it starts there.
    process.setWorkingDirectory(m_dir.path());
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    // A tool that hangs is given 60 seconds. The merged stdout and stderr are then collected
    // whether or not it finished.
    const bool finished = process.waitForFinished(60000);
    output = QString::fromLocal8Bit(process.readAll());
    // Success requires all three: finishing in time, exiting normally, and returning code zero.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
