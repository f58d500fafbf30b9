#include "ui/main/desktoptools.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/datafolder.h"
#include "core/systemcontroller.h"

namespace {

const QString chineseLanguage = QStringLiteral("Chinese");

}  // namespace

QString DesktopTools::HelpFile(const QString& languageName, const QString& dataDir,
                               const QString& shareDir)
{
    const QString name = languageName == chineseLanguage ? QStringLiteral("help/Help_CN.html")
                                                         : QStringLiteral("help/Help_EN.html");
    return DataFolder::installFile(dataDir, shareDir, name);
}

bool DesktopTools::OpenHelp(TSystemController& controller, const QString& dataDir,
                            const QString& shareDir)
{
    const QString path = HelpFile(controller.LanguageName(), dataDir, shareDir);
    if (!QFileInfo(path).isFile()) {
        controller.ShowWarn(controller.SystemMessage(QStringLiteral("Main_HelpFileIsNotExist")));
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QStringList DesktopTools::Calculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

QString DesktopTools::FindCalculator()
{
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
    if (!calculator.isEmpty() && QProcess::startDetached(calculator, {})) {
        return true;
    }
    controller.ShowOk(controller.SystemMessage(QStringLiteral("SystemControl_NoThisFunction")));
    return false;
}
