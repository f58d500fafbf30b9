#include "users/loginsession.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>

#include "core/constclass.h"
#include "core/datafolder.h"
#include "core/languagefile.h"
#include "core/prompter.h"
#include "core/systemcontroller.h"
#include "users/passworddigest.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {
const QString lastLoginKey = QStringLiteral("AutoLogin/LastLoginUserName");
}

LoginSession::LoginSession(TSystemController& controller, Prompter& prompter,
                           const QString& dataDir, const QString& shareDir)
    : m_controller(controller), m_prompter(prompter), m_dataDir(dataDir), m_shareDir(shareDir)
{
}

QString LoginSession::ConfigPath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("config.ini"));
}

QStringList LoginSession::UserNames() const
{
    QStringList names;
    auto query =
        m_controller.GetQuery(QStringLiteral("select cUserName from USERS order by cUserName asc"));
    while (query->next()) {
        names.append(query->value(0).toString());
    }
    return names;
}

QString LoginSession::VersionText() const
{
    return QStringLiteral("v ") +
           m_controller.GetTextValue(QStringLiteral("select cCurrentVersion from SYSOPTION"));
}

LoginSession::Remembered LoginSession::ReadRemembered() const
{
    Remembered remembered;
    if (!QFileInfo(ConfigPath()).isReadable()) {
        return remembered;
    }
    const QSettings config(ConfigPath(), QSettings::IniFormat);
    remembered.userName = config.value(lastLoginKey).toString().trimmed();
    if (remembered.userName.isEmpty()) {
        return remembered;
    }
    auto query = m_controller.GetQuery(
        QStringLiteral("select a.cPassword,b.cAutoLogin from USERS a,OPTIONS b "
                       "where a.cUserName=b.cUserName and a.cUserName=?"),
        {remembered.userName});
    if (query->next() && query->value(1).toString().trimmed() == QLatin1String("0")) {
        remembered.automatic = true;
        remembered.digest = query->value(0).toString().trimmed();
    }
    return remembered;
}

bool LoginSession::FirstStartAdministrator(QString& userName, QString& digest) const
{
    if (m_controller.GetIntValue(QStringLiteral("select count(Id) from EXPENSE")) != 0) {
        return false;
    }
    auto query = m_controller.GetQuery(
        QStringLiteral("select cUserName,cPassword from USERS where IsAdmin='1'"));
    if (!query->next()) {
        return false;
    }
    userName = query->value(0).toString();
    digest = query->value(1).toString();
    return true;
}

LoginSession::Result LoginSession::Check(const QString& userName, bool automatic,
                                         const QString& digest, const QString& typedPassword,
                                         bool save)
{
    const QString name = userName.trimmed();
    auto user = std::make_unique<TUser>(m_controller, name);
    user->cPassword = automatic ? digest : PasswordDigest::of(typedPassword);
    if (!user->CheckPassword()) {
        // A user who is logged in already (change of user) stays logged in.
        m_prompter.showWarn(
            m_controller.SystemMessage(QStringLiteral("Login_btnOKClick_UserNameOrPasswordError")));
        return Result::Refused;
    }
    m_controller.CurrentUser = std::move(user);
    m_controller.UserOption =
        std::make_unique<TUserOption>(m_controller, m_controller.CurrentUser->cUserName);
    if (!LoadUserLanguage()) {
        return Result::Fatal;
    }
    Remember(name, save);
    return Result::Success;
}

bool LoginSession::LoadUserLanguage()
{
    const QString language = m_controller.UserOption->Language();
    // A user who never chose a language keeps the one the program started in.
    if (language.isEmpty() || language == m_controller.LanguageName()) {
        return true;
    }
    const QString path = DataFolder::installFile(m_dataDir, m_shareDir,
                                                 QStringLiteral("Language/%1.lan").arg(language));
    try {
        m_controller.SetLanguageRoot(LanguageFile::load(path));
        return true;
    } catch (const LanguageFileError&) {
        m_controller.SetLanguageRoot(nullptr);
        m_prompter.showSystemMessage(
            Prompter::SystemIcon::Error, QStringLiteral("错误"),
            TConstClass::languageFileWrongFormat(m_controller.LanguageName()) +
                QStringLiteral("\r\n") + QStringLiteral("文件名：") + path);
        return false;
    }
}

void LoginSession::Remember(const QString& userName, bool save)
{
    m_controller.UserOption->SetAutoLogin(save ? QStringLiteral("0") : QStringLiteral("1"));
    const QFileInfo config(ConfigPath());
    if (!config.isFile() || !config.isWritable()) {
        return;
    }
    QSettings settings(ConfigPath(), QSettings::IniFormat);
    settings.setValue(lastLoginKey, save ? userName : QString());
    settings.sync();
}
