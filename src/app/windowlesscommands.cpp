/*
 * Carries out the windowless commands for a parsed command line and maps each outcome to an exit
 * status: 0 done, 1 failed, 2 wrong command line. Run fixes the order: the version needs no texts,
 * then the language file must have loaded, then come the parse error, the help, the check and the
 * backup. Check and Backup both take the ledger as data.dat in the data folder and print localized
 * lines through CommandLineTexts, results to out and problems to err.
 */
#include "app/windowlesscommands.h"

#include <QDir>
#include <QFileInfo>

#include "backup/databasebackup.h"
#include "backup/ledgercheck.h"
#include "backup/readonlyledger.h"

namespace {

// A dangling link counts as present too: the copy would write through it.
bool isPresent(const QString& path)
{
    // exists() follows a link, so a dangling link reads as absent; isSymLink() catches that case.
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

void writeIndented(QTextStream& stream, const QStringList& lines)
{
    for (const QString& line : lines) {
        stream << "  " << line << '\n';
    }
}

}  // namespace

WindowlessCommands::WindowlessCommands(const CommandLine& commandLine, const QString& dataDir,
                                       const QString& shareDir, const QLocale& locale)
    : m_commandLine(commandLine), m_dataDir(dataDir), m_texts(locale, dataDir, shareDir)
{
}

WindowlessCommands::ExitStatus WindowlessCommands::Run(QTextStream& out, QTextStream& err)
{
    // A version request counts only when the parse succeeded; with an error, the error report
    // wins.
    if (m_commandLine.ErrorKind() == CommandLine::Error::None && m_commandLine.Version()) {
        // Needs no text: it works also when the installation lost its language files.
        out << QStringLiteral("Ledgerwick " LEDGERWICK_VERSION) << '\n';
        return Done;
    }
    // Every later branch prints language texts, so a missing language file ends with status 1,
    // even for a wrong command line.
    if (!m_texts.IsLoaded()) {
        err << m_texts.LoadError() << '\n';
        return Failed;
    }
    if (m_commandLine.ErrorKind() != CommandLine::Error::None) {
        return ReportWrongCommandLine(err);
    }
    if (m_commandLine.Help()) {
        out << m_texts.Help(m_commandLine.ProgramName());
        return Done;
    }
    if (m_commandLine.Check()) {
        // A failed check stops here: "--check --backup FILE" on a damaged ledger writes no backup
        // and returns the check's status.
        const ExitStatus checked = Check(out, err);
        if (checked != Done) {
            return checked;
        }
    }
    return m_commandLine.BackupTarget().isEmpty() ? Done : Backup(out, err);
}

WindowlessCommands::ExitStatus WindowlessCommands::ReportWrongCommandLine(QTextStream& err) const
{
    const QString subject = m_commandLine.ErrorSubject();
    switch (m_commandLine.ErrorKind()) {
        case CommandLine::Error::UnknownOption:
            err << Text(QStringLiteral("UnknownOption"), {subject});
            break;
        case CommandLine::Error::MissingValue:
        case CommandLine::Error::EmptyValue:
            err << Text(QStringLiteral("MissingValue"), {subject});
            break;
        case CommandLine::Error::UnexpectedArgument:
        // Run comes here only with an error set; None is listed so that the switch covers every
        // value.
        case CommandLine::Error::None:
            err << Text(QStringLiteral("UnexpectedArgument"), {subject});
            break;
    }
    // The full help follows the error, and the status is 2 whatever the error kind.
    err << "\n\n" << m_texts.Help(m_commandLine.ProgramName());
    return WrongCommandLine;
}

WindowlessCommands::ExitStatus WindowlessCommands::Check(QTextStream& out, QTextStream& err) const
{
    const QString ledger = LedgerPath();
    // isFile() is false both for a missing ledger and for a folder of that name; the message names
    // the data folder.
    if (!QFileInfo(ledger).isFile()) {
        err << Text(QStringLiteral("NoLedger"), {m_dataDir}) << '\n';
        return Failed;
    }
    const LedgerCheck::Result result = LedgerCheck::Run(ledger);
    if (result.Sound()) {
        out << Text(QStringLiteral("CheckSound"), {ledger}) << '\n';
        return Done;
    }
    // The three reports are independent, so one failed check can print several of them.
    if (!result.openError.isEmpty()) {
        err << Text(QStringLiteral("CheckNotOpened"), {ledger, result.openError}) << '\n';
    }
    if (!result.damage.isEmpty()) {
        err << Text(QStringLiteral("CheckDamaged"), {ledger}) << '\n';
        writeIndented(err, result.damage);
    }
    if (!result.missingParts.isEmpty()) {
        err << Text(QStringLiteral("CheckMissingParts"), {ledger}) << '\n';
        writeIndented(err, result.missingParts);
    }
    return Failed;
}

WindowlessCommands::ExitStatus WindowlessCommands::Backup(QTextStream& out, QTextStream& err) const
{
    const QString ledger = LedgerPath();
    // The absolute path resolves a relative name against the current folder, and the messages show
    // that full path.
    const QString target = QFileInfo(m_commandLine.BackupTarget()).absoluteFilePath();
    if (!QFileInfo(ledger).isFile()) {
        err << Text(QStringLiteral("NoLedger"), {m_dataDir}) << '\n';
        return Failed;
    }
    // An existing name is refused before the ledger is even opened.
    if (isPresent(target)) {
        err << Text(QStringLiteral("BackupExists"), {target}) << '\n';
        return Failed;
    }
    const ReadOnlyLedger source(ledger);
    // A file that does not open as a ledger of our schema is never copied.
    if (!source.IsOurs()) {
        err << Text(QStringLiteral("BackupNotSound"), {ledger}) << '\n';
        return Failed;
    }
    QString reason;
    // Copy writes to a temporary file and gives it the target name without replacing anything; on
    // failure, reason holds the cause printed below.
    switch (DatabaseBackup::Copy(source.Connection(), target, &reason)) {
        case DatabaseBackup::Result::Done:
            out << Text(QStringLiteral("BackupDone"), {target}) << '\n';
            return Done;
        case DatabaseBackup::Result::TargetExists:
            // Made by someone else between the look and the copy: still never overwritten.
            err << Text(QStringLiteral("BackupExists"), {target}) << '\n';
            return Failed;
        case DatabaseBackup::Result::Failed:
            break;
    }
    err << Text(QStringLiteral("BackupFailed"), {target, reason}) << '\n';
    return Failed;
}

QString WindowlessCommands::LedgerPath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("data.dat"));
}

QString WindowlessCommands::Text(const QString& key, const QVariantList& values) const
{
    return m_texts.Text(key, values);
}
