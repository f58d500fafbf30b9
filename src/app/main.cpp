#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTextStream>

#include "app/commandline.h"
#include "app/windowlesscommands.h"
#include "core/appinfo.h"
#include "core/datafolder.h"
#include "core/singleinstance.h"
#include "core/systemcontroller.h"
#include "core/ui/ledgerwickapplication.h"
#include "stats/ui/reportpreviewpresenter.h"
#include "ui/main/applicationflow.h"
#include "ui/main/programpictures.h"
#include "ui/main/widgetprompter.h"

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// Qt has somewhere to show windows: a display, or a platform named for it.
bool windowSystemNamed(const QStringList& arguments)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable)) {
            return true;
        }
    }
    return arguments.contains(QStringLiteral("-platform")) ||
           arguments.contains(QStringLiteral("--platform"));
}

// The installation's read-only files lie at a fixed place relative to the binary,
// so that any install prefix works, and so does the build tree.
QString shareDir()
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(AppInfo::shareDirFromExecutable()));
}

QString dataDir(const CommandLine& commandLine)
{
    return DataFolder::resolveOption(commandLine.DataDir(),
                                     QProcessEnvironment::systemEnvironment(),
                                     QCoreApplication::applicationDirPath());
}

int runWithoutWindows(const CommandLine& commandLine)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    WindowlessCommands commands(commandLine, dataDir(commandLine), shareDir(), QLocale::system());
    return commands.Run(out, err);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The ledger and everything staged beside it are the household's private data.
    umask(S_IRWXG | S_IRWXO);

    // Commands for scripts and cron need no display: they run before any window
    // system is touched. A command line that reads wrong only because of the window
    // system's own options is read again once the application has taken them out.
    const QStringList arguments = argumentsOf(argc, argv);
    CommandLine early;
    const bool parsed = early.Parse(arguments);
    if (parsed ? early.RunsWithoutWindows() : !windowSystemNamed(arguments)) {
        QCoreApplication app(argc, argv);
        // The same usual data folder as the windows use.
        QCoreApplication::setApplicationName(AppInfo::applicationName());
        return runWithoutWindows(early);
    }

    LedgerwickApplication app(argc, argv);
    // The application took its own options (-platform, -style ...) out of the list.
    CommandLine commandLine;
    if (!commandLine.Parse(QCoreApplication::arguments()) || commandLine.RunsWithoutWindows()) {
        return runWithoutWindows(commandLine);
    }
    // Every window, the login and the dialogs included, shows the program's own icon.
    app.setWindowIcon(ProgramPictures::ProgramIcon());
    const QString data = dataDir(commandLine);

    SingleInstance instance(data);
    if (!instance.acquire()) {
        instance.notifyRunningCopy();
        return 0;
    }

    TSystemController controller;
    WidgetPrompter prompter(controller);
    controller.SetPrompter(&prompter);
    ReportPreviewPresenter reports(controller);
    controller.SetReportPresenter(&reports);
    app.SetController(&controller);

    ApplicationFlow flow(controller, prompter, data, shareDir(), QLocale::system());
    QObject::connect(&instance, &SingleInstance::raiseRequested, &flow,
                     &ApplicationFlow::RaiseRequested);
    switch (flow.Start()) {
        case ApplicationFlow::Outcome::Failed:
            return 1;
        case ApplicationFlow::Outcome::Cancel:
            return 0;
        case ApplicationFlow::Outcome::Run:
            break;
    }
    return app.exec();
}
