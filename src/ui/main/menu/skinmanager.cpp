/*
 * Applies skin style sheets to the whole application and keeps the last sheet read in s_sheet, so
 * SwitchOff and SwitchOn can take the skin off and put it back without reading the file again.
 */
#include "ui/main/menu/skinmanager.h"

#include <QApplication>
#include <QFile>

#include "core/datafolder.h"

QString SkinManager::s_sheet;

bool SkinManager::Apply(const QString& relativeSkinPath, const QString& dataDir,
                        const QString& shareDir)
{
    // A blank name, including one of only spaces, clears both the remembered sheet and the
    // application's sheet.
    if (relativeSkinPath.trimmed().isEmpty()) {
        s_sheet.clear();
        qApp->setStyleSheet(QString());
        return true;
    }
    QFile file(DataFolder::installFile(dataDir, shareDir, relativeSkinPath.trimmed()));
    if (!file.open(QIODevice::ReadOnly)) {
        // On a failed open, both the remembered and the applied sheet stay as they were.
        return false;
    }
    s_sheet = QString::fromUtf8(file.readAll());
    qApp->setStyleSheet(s_sheet);
    return true;
}

bool SkinManager::IsActive()
{
    // Judged by the application's sheet: after SwitchOff this is false even though s_sheet is
    // kept.
    return !qApp->styleSheet().isEmpty();
}

bool SkinManager::SwitchOff()
{
    const bool wasActive = IsActive();
    qApp->setStyleSheet(QString());
    return wasActive;
}

void SkinManager::SwitchOn()
{
    qApp->setStyleSheet(s_sheet);
}
