/*
 * Chooses each fixed text by comparing a language name with "Chinese": that name selects the
 * Chinese text, any other the English one. The member functions read the controller's names at
 * each call and pass them to the static ones.
 */
#include "core/constclass.h"

#include "core/systemcontroller.h"

namespace {
// An exact, case-sensitive comparison; "chinese" selects English.
bool isChinese(const QString& languageName)
{
    return languageName == QLatin1String("Chinese");
}
}  // namespace

TConstClass::TConstClass(const TSystemController& controller) : m_controller(controller) {}

// Reads LanguageName at each call, so a change of language shows in the next text.
QString TConstClass::LanguageFileMissing() const
{
    return languageFileMissing(m_controller.LanguageName());
}

QString TConstClass::LanguageFileWrongFormat() const
{
    return languageFileWrongFormat(m_controller.LanguageName());
}

// Follows the logged-in user's language, while the language file messages follow LanguageName.
QString TConstClass::IncomeName() const
{
    return incomeName(m_controller.CurrentUserLanguage());
}

QString TConstClass::PayoutName() const
{
    return payoutName(m_controller.CurrentUserLanguage());
}

QString TConstClass::languageFileMissing(const QString& languageName)
{
    return isChinese(languageName)
               ? QStringLiteral("界面配置文件未找到，请重新安装程序！")
               : QStringLiteral("The language file is not exists,please reinstall the software!");
}

QString TConstClass::languageFileWrongFormat(const QString& languageName)
{
    return isChinese(languageName) ? QStringLiteral("界面配置文件格式不正确！")
                                   : QStringLiteral("The language file's format is not right!");
}

QString TConstClass::incomeName(const QString& userLanguage)
{
    return isChinese(userLanguage) ? QStringLiteral("收入") : QStringLiteral("Income");
}

QString TConstClass::payoutName(const QString& userLanguage)
{
    return isChinese(userLanguage) ? QStringLiteral("支出") : QStringLiteral("Payout");
}
