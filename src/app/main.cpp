#include <sys/stat.h>

#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>

#include "core/appinfo.h"
#include "core/datafolder.h"
#include "core/startup.h"
#include "core/systemcontroller.h"
#include "core/ui/ledgerwickapplication.h"
#include "core/ui/widgetprompter.h"

int main(int argc, char* argv[])
{
    // The ledger and everything staged beside it are the household's private data.
    umask(S_IRWXG | S_IRWXO);

    LedgerwickApplication app(argc, argv);
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const QString shareDir =
        QDir::cleanPath(QDir(applicationDir).filePath(AppInfo::shareDirFromExecutable()));
    const QString dataDir = DataFolder::resolve(QCoreApplication::arguments(),
                                                QProcessEnvironment::systemEnvironment(),
                                                applicationDir);

    TSystemController controller;
    WidgetPrompter prompter(controller);
    controller.SetPrompter(&prompter);
    app.SetController(&controller);

    Startup startup(controller, prompter);
    if (!startup.run(dataDir, shareDir, QLocale::system())) {
        return 1;
    }
    return 0;
}
