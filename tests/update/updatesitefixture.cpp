/*
 * Sets up the online-update tests with a logged-in ledger, a program folder under a temporary root
 * that holds an executable shell script, and an OnlineUpdate aimed at the loopback web fixture and
 * at that script. announce and announceUpdate place a configuration file, and optionally an update
 * file, on that server. The static helpers read and write files, hash content and build small GIF
 * pictures. The update's quit hook only records the request in quit.
 */
#include "updatesitefixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "users/tuseroption.h"

UpdateSiteFixture::UpdateSiteFixture(bool portable, qint64 pid, const QString& folderName)
{
    ledger.logIn("admin");
    programDir = root.filePath(folderName);
    QDir().mkpath(programDir);
    program = QDir(programDir).filePath("ledgerwick");
    write(program, "#!/bin/sh\necho the old program\n");
    // Owner-only read, write and execute, so the script can be started as the program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (portable) {
        write(QDir(programDir).filePath("data.dat"), "the ledger");
    }
    update = std::make_unique<OnlineUpdate>(
        c, ledger.dataDir(), UpdateSite(web.url(QString())),
        UpdateInstallation(program, pid, {"--data-dir", programDir}));
    // The configuration, reachability and download limits all get the same pair, 2000 and 2000.
    update->TimeLimits.config = {2000, 2000};
    update->TimeLimits.reachable = {2000, 2000};
    update->TimeLimits.download = {2000, 2000};
    update->QuitApplication = [this] { quit = true; };
}

void UpdateSiteFixture::announce(const QString& version, const QString& more)
{
    // For example, announce("2.3") serves "[CurrentVersion]\nVersion=2.3\n" and nothing more;
    // every {site} in more becomes the server's base address before serving.
    QString text = "[CurrentVersion]\nVersion=" + version + "\n" + more;
    text.replace("{site}", web.url(QString()));
    web.serve("/ConfigInfo.html", text.toUtf8());
}

void UpdateSiteFixture::announceUpdate(const QString& version, const QByteArray& served,
                                       const QByteArray& announced, const QString& sha256)
{
    // Size is the byte count of announced, and SHA256 is the given digest or, when sha256 is null,
    // the hex digest of announced; a served body that differs from announced therefore disagrees
    // with its announcement.
    announce(version,
             QString("[ClientUpdateAddress]\nAddress={site}/update/ledgerwick\n"
                     "Size=%1\nSHA256=%2\n")
                 .arg(announced.size())
                 .arg(sha256.isNull() ? QString(UpdateSiteFixture::sha256(announced)) : sha256));
    web.serve("/update/ledgerwick", served);
}

bool UpdateSiteFixture::finishes(QObject* task, int ms)
{
    // QPointer turns null when the object is destroyed, so this waits for the task to be deleted
    // while qWaitFor keeps processing events.
    QPointer<QObject> watched(task);
    return QTest::qWaitFor([&] { return watched.isNull(); }, ms);
}

QByteArray UpdateSiteFixture::read(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty rather than failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void UpdateSiteFixture::write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write is as fatal as a failed open, so no test runs on a partly written file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray UpdateSiteFixture::sha256(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

QByteArray UpdateSiteFixture::gif(int width, int height)
{
    QByteArray picture = QByteArray::fromHex(
        "474946383961010001008000000000"
        "00ffffff21f90401000000002c000000"
        "00010001000002024401003b");
    // Width, then height, are written low byte first: 2000 is 0x07D0, so byte 6 gets 0xD0 and byte
    // 7 gets 0x07.
    picture[6] = char(width & 0xff);
    picture[7] = char(width >> 8);
    picture[8] = char(height & 0xff);
    picture[9] = char(height >> 8);
    return picture;
}
