#include "core/frmdm.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include "core/constclass.h"
#include "core/datafolder.h"
#include "core/languagefile.h"
#include "core/prompter.h"
#include "core/storeschema.h"
#include "core/systemcontroller.h"
#include "core/systemlanguage.h"

namespace {

// A read-write open that never creates the file.
QString readWriteUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("rw"));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Writable for this program: the system lets us write, and the owner's write bit
// is set. The bit is asked too because the system lets an administrator write
// any file, yet a file marked read-only is one its owner wants left alone.
bool writable(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && info.permissions().testFlag(QFile::WriteOwner);
}

}  // namespace

TfrmDM::TfrmDM(TSystemController& controller, Prompter& prompter)
    : m_controller(controller), m_prompter(prompter)
{
}

TfrmDM::~TfrmDM()
{
    if (m_connection.isValid()) {
        m_controller.ClearConnection();
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName());
    }
}

QString TfrmDM::connectionFailedText()
{
    return QStringLiteral("连接数据库失败！\r请检查程序目录下的 data.dat 是否存在。") +
           QStringLiteral("\r\r") + QStringLiteral("Can not connect to Local database!") +
           QStringLiteral("\r") + QStringLiteral("Please check whether file '") +
           QStringLiteral("data.dat") + QStringLiteral("' is exists.");
}

QString TfrmDM::readOnlyText(const QString& databasePath)
{
    return QStringLiteral(
               "数据库文件或其所在的文件夹不可写入，任何更改都无法保存。\r"
               "请检查它们的写入权限：") +
           databasePath + QStringLiteral("\r\r") +
           QStringLiteral(
               "The database file or its folder cannot be written, so no change "
               "could be saved.\r") +
           QStringLiteral("Please check the write permissions of: ") + databasePath;
}

bool TfrmDM::Open(const QString& databasePath)
{
    m_connected = false;
    const QFileInfo file(databasePath);
    if (file.isFile() && file.isReadable() &&
        (!writable(databasePath) || !writable(file.absolutePath()))) {
        // Refused before opening: nothing may touch a file we could not save to.
        m_prompter.showSystemMessage(Prompter::SystemIcon::Exclamation, QString(),
                                     readOnlyText(file.absoluteFilePath()));
        return false;
    }
    if (m_connection.isValid()) {
        m_connection.close();
    } else {
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    }
    if (file.isFile()) {
        m_connection.setDatabaseName(readWriteUri(databasePath));
        m_connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // SQLite opens lazily and takes an empty file for an empty database: only a
        // file that opens soundly and holds our tables is our ledger.
        m_connected = m_connection.open() && StoreSchema::OpensSoundly(m_connection) &&
                      StoreSchema::HasLedgerTables(m_connection);
    }
    if (!m_connected) {
        m_connection.close();
        m_prompter.showSystemMessage(Prompter::SystemIcon::Exclamation, QString(),
                                     connectionFailedText());
        return false;
    }
    // Long lists scan their index again at every refresh: kept in the engine's
    // own cache (up to 32 MiB) instead of read through the system each time.
    QSqlQuery(m_connection).exec(QStringLiteral("pragma cache_size=-32768"));
    m_controller.SetConnection(m_connection);
    return true;
}

bool TfrmDM::LoadStartLanguage(const QLocale& locale, const QString& dataDir,
                               const QString& shareDir)
{
    const QString languageName = SystemLanguage::fromLocale(locale);
    m_controller.SetLanguageName(languageName);
    const QString path =
        DataFolder::installFile(dataDir, shareDir, SystemLanguage::startFile(languageName));
    try {
        m_controller.SetLanguageRoot(LanguageFile::load(path));
        m_controller.SetLanguageName(SystemLanguage::loadedLanguage(languageName));
        return true;
    } catch (const LanguageFileError& error) {
        m_controller.SetLanguageRoot(nullptr);
        const bool chinese = languageName == QLatin1String("Chinese");
        const QString text = error.kind() == LanguageFileError::Kind::Missing
                                 ? TConstClass::languageFileMissing(languageName)
                                 : TConstClass::languageFileWrongFormat(languageName);
        const QString label = chinese ? QStringLiteral("文件名：") : QStringLiteral("File name:");
        const QString caption = chinese ? QStringLiteral("错误") : QStringLiteral("Error");
        m_prompter.showSystemMessage(Prompter::SystemIcon::Error, caption,
                                     text + QStringLiteral("\r\n") + label + error.path());
        return false;
    }
}
