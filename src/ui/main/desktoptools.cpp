/*
 * Carries out the main window's help and calculator commands without touching the ledger. The help
 * page is chosen by the shown language, located through DataFolder and handed to the desktop's URL
 * handler. The calculator is the first name of a fixed list found on PATH, started detached. Each
 * failure warns through the controller and returns false.
 */
#include "ui/main/desktoptools.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/datafolder.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "users/tuseroption.h"

namespace {

// Compared exactly with the shown language name; every other name, an empty one included, gets the
// English help.
const QString chineseLanguage = QStringLiteral("Chinese");

}  // namespace

QString DesktopTools::HelpFile(const QString& languageName, const QString& dataDir,
                               const QString& shareDir)
{
    const QString name = languageName == chineseLanguage ? QStringLiteral("help/Help_CN.html")
                                                         : QStringLiteral("help/Help_EN.html");
    return DataFolder::installFile(dataDir, shareDir, name);
}

// The logged-in user reads his own language; before a login, the program's.
QString DesktopTools::ShownLanguage(const TSystemController& controller)
{
    // A user option whose Language is empty falls back to the program's language instead of giving
    // an empty name.
    if (controller.UserOption && !controller.UserOption->Language().isEmpty()) {
        return controller.UserOption->Language();
    }
    return controller.LanguageName();
}

bool DesktopTools::OpenHelp(TSystemController& controller, const QString& dataDir,
                            const QString& shareDir)
{
    const QString path = HelpFile(ShownLanguage(controller), dataDir, shareDir);
    if (!QFileInfo(path).isFile()) {
        controller.ShowWarn(controller.SystemMessage(QStringLiteral("Main_HelpFileIsNotExist")));
        return false;
    }
    // Made absolute once so the opened URL and the warning name the same location.
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath))) {
        return true;
    }
    // Without a browser or viewer the user still learns where the page is.
    controller.ShowWarn(TextFormat::format(
        controller.SystemMessage(QStringLiteral("Main_HelpViewerIsMissing")), {absolutePath}));
    return false;
}

QStringList DesktopTools::Calculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

QString DesktopTools::FindCalculator()
{
    // The list order decides the winner when several are installed; findExecutable gives an empty
    // string for a name not on PATH.
    for (const QString& name : Calculators()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return QString();
}

bool DesktopTools::StartCalculator(TSystemController& controller)
{
    const QString calculator = FindCalculator();
    // An empty path skips the start and goes straight to the warning; a detached process outlives
    // this program.
    if (!calculator.isEmpty() && QProcess::startDetached(calculator, {})) {
        return true;
    }
    controller.ShowWarn(
        TextFormat::format(controller.SystemMessage(QStringLiteral("Main_CalculatorIsMissing")),
                           {Calculators().join(QStringLiteral(", "))}));
    return false;
}
