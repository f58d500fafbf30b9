/*
 * Provides the steps around a login for the login window: preparing it (banner, user names,
 * version), reading the remembered automatic login, spotting the first start, and checking a name
 * and password. Check is the only step that changes state. On success it replaces the controller's
 * CurrentUser and UserOption, loads that user's language and records the save choice in his
 * options and in config.ini. m_startLanguage is captured at construction, before any user's
 * language can replace the controller's.
 */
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
#include "core/systemlanguage.h"
#include "users/passworddigest.h"
#include "users/rememberedlogin.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {
// Same key as in rememberedlogin.cpp; both must stay equal for the remembered name to be found.
const QString lastLoginKey = QStringLiteral("AutoLogin/LastLoginUserName");
}

LoginSession::LoginSession(TSystemController& controller, Prompter& prompter,
                           const QString& dataDir, const QString& shareDir)
    : m_controller(controller),
      m_prompter(prompter),
      m_dataDir(dataDir),
      m_shareDir(shareDir),
      m_startLanguage(controller.LanguageName())
{
}

QString LoginSession::ConfigPath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("config.ini"));
}

QString LoginSession::BannerPicture() const
{
    // A login.gif in the data folder takes precedence over the installed login.png.
    const QString own = QDir(m_dataDir).filePath(QStringLiteral("login.gif"));
    if (QFileInfo(own).isFile()) {
        return own;
    }
    const QString standard =
        DataFolder::installFile(m_dataDir, m_shareDir, QStringLiteral("login.png"));
    return QFileInfo(standard).isFile() ? standard : QString();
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
    // A missing or unreadable file gives an empty Remembered without opening QSettings.
    if (!QFileInfo(ConfigPath()).isReadable()) {
        return remembered;
    }
    const QSettings config(ConfigPath(), QSettings::IniFormat);
    remembered.userName = config.value(lastLoginKey).toString().trimmed();
    if (remembered.userName.isEmpty()) {
        return remembered;
    }
    // Login names match without regard to letter case, as the users table is
    // searched everywhere; the name shown is the one the table holds.
    auto query = m_controller.GetQuery(
        QStringLiteral("select a.cPassword,b.cAutoLogin,a.cUserName from USERS a,OPTIONS b "
                       "where a.cUserName=b.cUserName collate nocase "
                       "and a.cUserName=? collate nocase order by a.cUserName=? desc"),
        {remembered.userName, remembered.userName});
    // With no matching row the name read from config.ini is kept as it is, and automatic stays
    // false.
    if (!query->next()) {
        return remembered;
    }
    remembered.userName = query->value(2).toString();
    // "0" means automatic login. Any other value, such as the "1" that Remember stores when save
    // is false, leaves automatic off and the digest empty.
    if (query->value(1).toString().trimmed() == QLatin1String("0")) {
        remembered.automatic = true;
        remembered.digest = query->value(0).toString().trimmed();
    }
    return remembered;
}

bool LoginSession::FirstStartAdministrator(QString& userName, QString& digest) const
{
    // Only while EXPENSE has no rows; a single record ends the first-start login.
    if (m_controller.GetIntValue(QStringLiteral("select count(Id) from EXPENSE")) != 0) {
        return false;
    }
    // If several rows are administrators, the first row the query returns is used.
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
    // An automatic login checks the stored digest directly. A typed password is hashed exactly as
    // typed, without trimming.
    user->cPassword = automatic ? digest : PasswordDigest::of(typedPassword);
    // On refusal the new TUser is dropped, so the controller keeps its previous user and options.
    if (!user->CheckPassword()) {
        // A user who is logged in already (change of user) stays logged in.
        m_prompter.showWarn(
            m_controller.SystemMessage(QStringLiteral("Login_btnOKClick_UserNameOrPasswordError")));
        return Result::Refused;
    }
    // CurrentUser is set first, because the options are created under the spelling of the name
    // that CheckPassword loaded.
    m_controller.CurrentUser = std::move(user);
    m_controller.UserOption =
        std::make_unique<TUserOption>(m_controller, m_controller.CurrentUser->cUserName);
    // A fatal language error returns with the new user and options already set.
    if (!LoadUserLanguage()) {
        return Result::Fatal;
    }
    Remember(m_controller.CurrentUser->cUserName, save);
    return Result::Success;
}

QString LoginSession::UserLanguageFile(const QString& language) const
{
    // An empty relative name means there is no user file for this language.
    const QString relative = SystemLanguage::userFile(language);
    if (relative.isEmpty()) {
        return QString();
    }
    const QString path = DataFolder::installFile(m_dataDir, m_shareDir, relative);
    return QFileInfo(path).isFile() ? path : QString();
}

bool LoginSession::LoadUserLanguage()
{
    // The user's own language when he chose an installed one; otherwise (never
    // chosen, or a name that is no installed language file) the language the
    // program started in, also after a user who had another one.
    QString language = m_controller.UserOption->Language();
    QString path = UserLanguageFile(language);
    if (path.isEmpty()) {
        language = m_startLanguage;
        path = DataFolder::installFile(m_dataDir, m_shareDir,
                                       SystemLanguage::startFile(m_startLanguage));
    }
    // Nothing is loaded when the chosen language is already shown and its root is present, for
    // example after a user with the same language.
    if (language == m_controller.LanguageName() && m_controller.LanguageRoot()) {
        return true;
    }
    try {
        // LanguageFile::load throws LanguageFileError on a bad file, so SetLanguageName is reached
        // only after a successful load.
        m_controller.SetLanguageRoot(LanguageFile::load(path));
        // From here on the options save and every language test read the language
        // actually shown.
        m_controller.SetLanguageName(language);
        return true;
    } catch (const LanguageFileError&) {
        // The controller is left without a language root after a failed load.
        m_controller.SetLanguageRoot(nullptr);
        // The message names the language the controller still holds, which was not changed,
        // together with the path of the file that failed.
        m_prompter.showSystemMessage(
            Prompter::SystemIcon::Error, QStringLiteral("错误"),
            TConstClass::languageFileWrongFormat(m_controller.LanguageName()) +
                QStringLiteral("\r\n") + QStringLiteral("文件名：") + path);
        return false;
    }
}

void LoginSession::Remember(const QString& userName, bool save)
{
    // Saving stores "0" (automatic) and the name. Not saving stores "1" and an empty name, which
    // forgets whoever was remembered before.
    m_controller.UserOption->SetAutoLogin(save ? QStringLiteral("0") : QStringLiteral("1"));
    // Store writes nothing when config.ini does not exist; its result is not used here.
    RememberedLogin::Store(ConfigPath(), save ? userName : QString());
}
