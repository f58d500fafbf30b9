#pragma once

#include <QLocale>
#include <QString>
#include <QTextStream>

#include "app/commandline.h"
#include "app/commandlinetexts.h"

// The commands of the command line that run without any window, for scripts and
// cron: they ask nothing, write results to standard output and errors to standard
// error, and end with an exit status. The ledger is only ever read.
class WindowlessCommands {
public:
    enum ExitStatus { Done = 0, Failed = 1, WrongCommandLine = 2 };

    WindowlessCommands(const CommandLine& commandLine, const QString& dataDir,
                       const QString& shareDir, const QLocale& locale);

    // The command line's error, the help, the version, or the check and then the
    // backup (a backup follows a check only when the ledger is sound).
    ExitStatus Run(QTextStream& out, QTextStream& err);

private:
    ExitStatus ReportWrongCommandLine(QTextStream& err) const;
    ExitStatus Check(QTextStream& out, QTextStream& err) const;
    ExitStatus Backup(QTextStream& out, QTextStream& err) const;
    QString LedgerPath() const;
    QString Text(const QString& key, const QVariantList& values = {}) const;

    const CommandLine& m_commandLine;
    QString m_dataDir;
    CommandLineTexts m_texts;
};
