#include <sys/stat.h>

#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>

#include "core/appinfo.h"
#include "core/datafolder.h"
#include "core/singleinstance.h"
#include "core/systemcontroller.h"
#include "core/ui/ledgerwickapplication.h"
#include "stats/ui/reportpreviewpresenter.h"
#include "ui/main/applicationflow.h"
#include "ui/main/programpictures.h"
#include "ui/main/widgetprompter.h"

int main(int argc, char* argv[])
{
    // The ledger and everything staged beside it are the household's private data.
    umask(S_IRWXG | S_IRWXO);

    LedgerwickApplication app(argc, argv);
    // Every window, the login and the dialogs included, shows the program's own icon.
    app.setWindowIcon(ProgramPictures::ProgramIcon());
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const QString shareDir =
        QDir::cleanPath(QDir(applicationDir).filePath(AppInfo::shareDirFromExecutable()));
    const QString dataDir = DataFolder::resolve(QCoreApplication::arguments(),
                                                QProcessEnvironment::systemEnvironment(),
                                                applicationDir);

    SingleInstance instance(dataDir);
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

    ApplicationFlow flow(controller, prompter, dataDir, shareDir, QLocale::system());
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
