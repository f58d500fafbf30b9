#include "backup/backupfile.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/readonlyledger.h"

namespace {

bool sameFile(const QString& a, const QString& b)
{
    struct stat first, second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

bool BackupFile::IsLedger(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    ReadOnlyLedger ledger(path);
    return ledger.IsOurs();
}

bool BackupFile::IsLiveLedger(const QString& path, const QString& dataDir)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString live = QDir(dataDir).absoluteFilePath(QStringLiteral("data.dat"));
    const QFileInfo chosen(path);
    // The same names in another letter case count as the live ledger, as they do
    // where the file system ignores letter case.
    if (QDir::cleanPath(chosen.absoluteFilePath())
            .compare(QDir::cleanPath(live), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QString chosenFolder = QFileInfo(chosen.absolutePath()).canonicalFilePath();
    if (!chosenFolder.isEmpty() &&
        chosenFolder == QFileInfo(QDir(dataDir).absolutePath()).canonicalFilePath() &&
        chosen.fileName().compare(QStringLiteral("data.dat"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Symlinks and hard links to the live file.
    return sameFile(chosen.absoluteFilePath(), live);
}
