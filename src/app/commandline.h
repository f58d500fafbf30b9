#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The program's command line: the data folder, and the commands that run
// without any window and end with an exit status (help, version, check, backup).
class CommandLine {
public:
    enum class Error { None, UnknownOption, MissingValue, EmptyValue, UnexpectedArgument };

    // One option as the help lists it; its description is a text of the language file.
    struct OptionHelp {
        QString names;  // "-h, --help", "--backup <FILE>"
        QString descriptionKey;
    };

    // `arguments` starts with the program's own name. False on an unknown option,
    // an option without its value, an empty value or an argument that is no option;
    // ErrorKind() and ErrorSubject() tell which.
    bool Parse(const QStringList& arguments);
    Error ErrorKind() const { return m_error; }
    // The option or argument the error is about, as typed.
    QString ErrorSubject() const { return m_errorSubject; }

    bool Help() const { return m_help; }
    bool Version() const { return m_version; }
    bool Check() const { return m_check; }
    // Empty when no backup was asked for.
    QString BackupTarget() const { return m_backupTarget; }
    // Empty when the option was not given.
    QString DataDir() const { return m_dataDir; }
    QString ProgramName() const { return m_programName; }

    // A command that needs no window was asked for.
    bool RunsWithoutWindows() const;

    static const std::vector<OptionHelp>& Options();

private:
    Error m_error = Error::None;
    QString m_errorSubject;
    bool m_help = false;
    bool m_version = false;
    bool m_check = false;
    QString m_backupTarget;
    QString m_dataDir;
    QString m_programName = QStringLiteral("ledgerwick");
};
