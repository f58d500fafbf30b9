/*
 * Builds a complete data folder in three steps joined by &&, so the first failing step stops the
 * rest. It copies the installation's files into the folder, opens the copied data.dat and fills it
 * with generated records, then names admin as the last login user in config.ini.
 */
#include "householdfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTextStream>

#include "benchsupport.h"
#include "core/datafolder.h"
#include "core/frmdm.h"
#include "core/systemcontroller.h"
#include "householdledger.h"

HouseholdFolder::HouseholdFolder(const QString& path) : m_path(path) {}

bool HouseholdFolder::Make(int records, const QDate& lastDay, HouseholdNames::Language language,
                           QTextStream& out) const
{
    // The order matters: FillLedger opens the data.dat that CopyInstallation put into the folder.
    return CopyInstallation(out) && FillLedger(records, lastDay, language, out) && RememberAdmin();
}

bool HouseholdFolder::CopyInstallation(QTextStream& out) const
{
    // The program's own first start fills only a folder that is not there yet;
    // an empty one may go, so that the copy is made exactly as the program makes it.
    QDir().rmdir(m_path);
    QString error;
    // On failure, prepare's message is written to `out`, and Make stops before touching any
    // ledger.
    if (!DataFolder::prepare(m_path, QStringLiteral(LEDGERWICK_SHARE_DIR), &error)) {
        out << error << '\n';
        return false;
    }
    return true;
}

bool HouseholdFolder::FillLedger(int records, const QDate& lastDay,
                                 HouseholdNames::Language language, QTextStream& out) const
{
    // The prompter, controller and data module live only for this call, so they are gone once the
    // ledger is filled.
    BenchPrompter prompter;
    TSystemController controller;
    controller.SetPrompter(&prompter);
    TfrmDM dataModule(controller, prompter);
    if (!dataModule.Open(QDir(m_path).filePath(QStringLiteral("data.dat")))) {
        return false;
    }
    // The timer starts after the ledger is open, so the reported time covers only the generation
    // and the OPTIONS update.
    QElapsedTimer filling;
    filling.start();
    if (!HouseholdLedger(controller).Generate(records, lastDay, language) ||
        !controller.ExecuteSQL(
            QStringLiteral("update OPTIONS set cAutoLogin='0' where cUserName='admin'"))) {
        return false;
    }
    // The count is read back from EXPENSE and covers every row in that table, including any the
    // installation's copy already held.
    out << "ledger: " << controller.GetIntValue(QStringLiteral("select count(*) from EXPENSE"))
        << " records, generated in " << filling.elapsed() << " ms\n";
    return true;
}

bool HouseholdFolder::RememberAdmin() const
{
    QSettings config(QDir(m_path).filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    config.setValue(QStringLiteral("AutoLogin/LastLoginUserName"), QStringLiteral("admin"));
    // sync writes the file now, so status() shows whether the write succeeded.
    config.sync();
    return config.status() == QSettings::NoError;
}
