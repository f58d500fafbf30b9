/*
 * Starts the server binary with a port file and then polls that file until the port the server
 * chose appears. isRunning() is true only once that port is known and the process still runs.
 * Output is drained from the process pipes into m_output and m_errors, so repeated reads return
 * everything printed so far. The destructor terminates the process, and kills it if it does not
 * exit.
 */
#include "support/syncserverprocess.h"

#include <sys/prctl.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

#include "sync/synreplyreading.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

SyncServerProcess::SyncServerProcess(const QStringList& extraArguments)
{
    start(storePath(), extraArguments);
}

SyncServerProcess::SyncServerProcess(const QString& storeAddress, const QStringList& extraArguments)
{
    start(storeAddress, extraArguments);
}

void SyncServerProcess::start(const QString& storeAddress, const QStringList& extraArguments)
{
    // Port 0 leaves the choice to the server, which writes the port it took into this file.
    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    QStringList arguments{QStringLiteral("--host"),
                          QStringLiteral("127.0.0.1"),
                          QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--port-file"),
                          portFile,
                          QStringLiteral("--store"),
                          storeAddress,
                          QStringLiteral("--hash-iterations"),
                          QStringLiteral("2000")};
    arguments += extraArguments;
    // Only an exact "--cert" element among the extra arguments switches the URL to https.
    if (extraArguments.contains(QStringLiteral("--cert")))
        m_scheme = QStringLiteral("https");
    // A test that crashes takes its server with it.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(executable(), arguments);
    // If the process does not start, m_port stays 0 and isRunning() is false.
    if (!m_process.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(20000);
    // The file is checked every 20 ms for up to 20 seconds. A missing file, an empty file or a
    // partly written one reads as 0, so polling continues. An exited server ends the wait early.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_port = file.readAll().trimmed().toInt();
            if (m_port > 0)
                break;
        }
        QThread::msleep(20);
    }
}

SyncServerProcess::~SyncServerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // SIGTERM is sent first; if the server has not exited after 5 seconds, it is killed.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool SyncServerProcess::isRunning() const
{
    return m_port > 0 && m_process.state() == QProcess::Running;
}

QString SyncServerProcess::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2/LWWebService21.dll/soap/ILedgerwick")
        .arg(m_scheme)
        .arg(m_port);
}

QString SyncServerProcess::storePath() const
{
    return m_dir.filePath(QStringLiteral("store.db"));
}

QString SyncServerProcess::output()
{
    // The read drains the pipe, so each call appends to what earlier calls collected.
    m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    return m_output + errorOutput();
}

QString SyncServerProcess::errorOutput()
{
    m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_errors;
}

QString SyncServerProcess::waitForErrorLine(const QString& pattern, int timeoutMs)
{
    const QRegularExpression expression(pattern);
    const QDeadlineTimer deadline(timeoutMs);
    // The do-while checks at least once, even for a zero timeout. Each round rescans every
    // collected line, so a line already received matches immediately.
    do {
        m_process.waitForReadyRead(100);
        const QStringList lines = errorOutput().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (expression.match(line).hasMatch())
                return line;
        }
    } while (!deadline.hasExpired() && m_process.state() == QProcess::Running);
    return {};
}

bool SyncServerProcess::registerAccount(const QString& name, const QString& password)
{
    SynSoapClient client(url());
    const SynTextReply reply =
        client.UserRegister(name, PasswordDigest::of(password), QStringLiteral("127.0.0.1"),
                            QString(), QStringLiteral("test"));
    // Success requires both a transport success and a reply that reads as registered.
    return reply.ok && SynReplyReading::Registered(reply.text);
}

QString SyncServerProcess::executable()
{
    return QDir(QStringLiteral(LEDGERWICK_BIN_DIR)).filePath(QStringLiteral("ledgerwick-syncd"));
}

int SyncServerProcess::openFiles() const
{
    if (!isRunning())
        return -1;
    // Counts the entries of /proc/PID/fd, one for each open descriptor.
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(m_process.processId()))
                   .entryList(QDir::Files | QDir::System)
                   .size());
}
