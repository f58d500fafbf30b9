/*
 * Gives a test its own writable copy of the shipped ledger database, opened through a system
 * controller and a data module wired to a recording prompter. An optional language file is loaded
 * into the controller. logIn installs a current user and its options. exec runs fixture SQL
 * through the controller, and execOn runs it on any SQLite file through a separate connection. Any
 * failure aborts the test with qFatal.
 */
#include "support/testledger.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/languagefile.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

TestLedger::TestLedger(const QString& languageFile)
    : m_controller(std::make_unique<TSystemController>())
{
    // QFile::copy does not overwrite, so the target must not exist yet in the temporary folder.
    if (!QFile::copy(shareFile(QStringLiteral("data.dat")), databasePath())) {
        qFatal("cannot copy the initial data.dat");
    }
    // Owner read and write are set on the copy so the ledger can be written, whatever permissions
    // the shared file had.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    // The controller gets the prompter before the data module is built with the same prompter.
    m_controller->SetPrompter(&m_prompter);
    m_dataModule = std::make_unique<TfrmDM>(*m_controller, m_prompter);
    if (!m_dataModule->Open(databasePath())) {
        qFatal("cannot open the test ledger");
    }
    if (!languageFile.isEmpty()) {
        // A file name beginning "Chinese" selects Chinese; any other name selects English.
        m_controller->SetLanguageName(languageFile.startsWith(QLatin1String("Chinese"))
                                          ? QStringLiteral("Chinese")
                                          : QStringLiteral("English"));
        m_controller->SetLanguageRoot(
            LanguageFile::load(shareFile(QStringLiteral("Language/") + languageFile)));
    }
}

TestLedger::~TestLedger()
{
    // The data module is released first because it was built on a reference to the controller.
    m_dataModule.reset();
    m_controller.reset();
}

QString TestLedger::databasePath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data.dat"));
}

QString TestLedger::shareDir()
{
    return QStringLiteral(LEDGERWICK_SHARE_DIR);
}

QString TestLedger::shareFile(const QString& relative)
{
    return QDir(shareDir()).filePath(relative);
}

void TestLedger::logIn(const QString& userName)
{
    auto user = std::make_unique<TUser>(*m_controller, userName);
    if (!user->Load()) {
        qFatal("no user %s to log in", qPrintable(userName));
    }
    // The options are built from the user's loaded name before the user is moved into the
    // controller.
    m_controller->UserOption = std::make_unique<TUserOption>(*m_controller, user->cUserName);
    m_controller->CurrentUser = std::move(user);
}

void TestLedger::exec(const QString& sql, const QVariantList& values)
{
    try {
        // The controller reports a failed statement by throwing QueryError, which here stops the
        // whole test.
        m_controller->ExecuteSQL(sql, values);
    } catch (const QueryError& error) {
        qFatal("fixture statement failed: %s", qPrintable(error.message()));
    }
}

void TestLedger::execOn(const QString& databasePath, const QString& sql, const QVariantList& values)
{
    // The fixed connection name means only one such connection exists at a time.
    const QString name = QStringLiteral("fixture");
    {
        // The inner block destroys the database handle and the query before removeDatabase runs,
        // because Qt wants no copies of the connection alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        QSqlQuery query(db);
        if (!db.open() || !query.prepare(sql)) {
            qFatal("fixture statement failed: %s", qPrintable(query.lastError().text()));
        }
        for (const QVariant& value : values) {
            // Values bind to positional placeholders in list order.
            query.addBindValue(value);
        }
        if (!query.exec()) {
            qFatal("fixture statement failed: %s", qPrintable(query.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(name);
}
