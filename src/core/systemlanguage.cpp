/*
 * Maps a locale to a start language name and language names to files under Language/. Only Chinese
 * locales in China or Taiwan give a Chinese name; Chinese locales elsewhere and all others fall
 * back to English.
 */
#include "core/systemlanguage.h"

#include <QRegularExpression>

QString SystemLanguage::fromLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::Chinese) {
        if (locale.territory() == QLocale::China) {
            return QStringLiteral("Chinese");
        }
        if (locale.territory() == QLocale::Taiwan) {
            return QStringLiteral("tw");
        }
    }
    return QStringLiteral("English");
}

QString SystemLanguage::startFile(const QString& languageName)
{
    if (languageName == QLatin1String("English")) {
        return QStringLiteral("Language/English.xml");
    }
    return QStringLiteral("Language/Chinese.lan");
}

QString SystemLanguage::loadedLanguage(const QString& languageName)
{
    return languageName == QLatin1String("English") ? languageName : QStringLiteral("Chinese");
}

QString SystemLanguage::userFile(const QString& languageName)
{
    // The name must start with a letter and have at most 32 letters, digits, '_' or '-', so no
    // slash or dot can reach the path.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,31}$"));
    if (!plainName.match(languageName).hasMatch()) {
        return QString();
    }
    return QStringLiteral("Language/%1.lan").arg(languageName);
}
