#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The folder that holds the ledger (data.dat), config.ini and the files the
// program stages, and where the installation's read-only files are found.
class DataFolder {
public:
    // The data folder: "--data-dir DIR" (or "--data-dir=DIR"), else LEDGERWICK_DATA_DIR,
    // else the program's own folder when it holds data.dat (portable install), else
    // the user's XDG data folder.
    static QString resolve(const QStringList& arguments, const QProcessEnvironment& environment,
                           const QString& applicationDir);
    // The same, with the value of "--data-dir" already read (empty when not given).
    static QString resolveOption(const QString& dataDirOption,
                                 const QProcessEnvironment& environment,
                                 const QString& applicationDir);

    // First start: when the folder does not exist yet it is created and the
    // installation's initial files are copied into it, all readable by their owner
    // only. An existing folder is left exactly as it is, even without data.dat, so
    // that a lost ledger is never replaced by an empty one unnoticed. Returns false
    // with a reason when the folder could not be made.
    static bool prepare(const QString& dataDir, const QString& shareDir, QString* error);

    // An installation file: the data folder's copy when there is one, else the
    // share folder's; the data folder's path when neither exists.
    static QString installFile(const QString& dataDir, const QString& shareDir,
                               const QString& relativePath);

    // The files a first start copies, relative to the share folder.
    static QStringList initialFiles(const QString& shareDir);
};
