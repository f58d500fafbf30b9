/*
 * Turns the program's argument list into flags and option values with QCommandLineParser,
 * recording the first problem as an Error kind plus the text it concerns. The getters mean
 * something only after Parse; on failure the flags and values are left as they were. Options() is
 * a separate table used only for the help and must list the same options that Parse registers.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString helpName = QStringLiteral("help");
const QString versionName = QStringLiteral("version");
const QString dataDirName = QStringLiteral("data-dir");
const QString backupName = QStringLiteral("backup");
const QString checkName = QStringLiteral("check");

// The option a parse without unknown options failed on: an option that takes a
// value is the last argument, so its value is missing.
QString optionMissingItsValue(const QStringList& arguments)
{
    // Example: {"ledgerwick", "--backup"} fails with no unknown name, so the subject is
    // "--backup"; a list holding only the program name gives an empty subject.
    return arguments.size() > 1 ? arguments.last() : QString();
}

// The parser names an option without its dashes.
QString asTyped(const QString& optionName)
{
    // Example: "h" becomes "-h", "?" becomes "-?" and "data-dir" becomes "--data-dir".
    return (optionName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + optionName;
}

}  // namespace

const std::vector<CommandLine::OptionHelp>& CommandLine::Options()
{
    static const std::vector<OptionHelp> options{
        {QStringLiteral("-h, --help"), QStringLiteral("HelpOption")},
        {QStringLiteral("-v, --version"), QStringLiteral("VersionOption")},
        {QStringLiteral("--data-dir <DIR>"), QStringLiteral("DataDirOption")},
        {QStringLiteral("--backup <FILE>"), QStringLiteral("BackupOption")},
        {QStringLiteral("--check"), QStringLiteral("CheckOption")},
    };
    return options;
}

bool CommandLine::Parse(const QStringList& arguments)
{
    if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
        // Only the file name is kept: "/usr/bin/ledgerwick" gives "ledgerwick". An empty first
        // argument keeps the default name.
        m_programName = QFileInfo(arguments.first()).fileName();
    }
    QCommandLineParser parser;
    // In this mode "-hv" means -h and -v, and a single-dash word such as "-check" is read letter
    // by letter, so it is reported as the unknown option "-c".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions({
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("?"), helpName}),
        QCommandLineOption(QStringList{QStringLiteral("v"), versionName}),
        QCommandLineOption(dataDirName, QString(), QStringLiteral("DIR")),
        QCommandLineOption(backupName, QString(), QStringLiteral("FILE")),
        QCommandLineOption(checkName),
    });
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // The parser names no unknown option when it failed because a value was missing.
        m_error = unknown.isEmpty() ? Error::MissingValue : Error::UnknownOption;
        m_errorSubject =
            unknown.isEmpty() ? optionMissingItsValue(arguments) : asTyped(unknown.first());
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        m_error = Error::UnexpectedArgument;
        m_errorSubject = parser.positionalArguments().first();
        return false;
    }
    // Example: "--data-dir=" or --data-dir "$UNSET" is set but empty and is refused, rather than
    // falling back to the usual data folder.
    for (const QString& name : {dataDirName, backupName}) {
        if (parser.isSet(name) && parser.value(name).isEmpty()) {
            // An unset shell variable must not silently mean the default ledger.
            m_error = Error::EmptyValue;
            m_errorSubject = QStringLiteral("--") + name;
            return false;
        }
    }
    m_help = parser.isSet(helpName);
    m_version = parser.isSet(versionName);
    m_check = parser.isSet(checkName);
    // value() is empty for an option that was not given, which BackupTarget() and DataDir() rely
    // on.
    m_backupTarget = parser.value(backupName);
    m_dataDir = parser.value(dataDirName);
    return true;
}

bool CommandLine::RunsWithoutWindows() const
{
    // --data-dir alone asks for no command, so it still opens the windows.
    return m_help || m_version || m_check || !m_backupTarget.isEmpty();
}
