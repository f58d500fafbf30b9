#include "core/systemlanguage.h"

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
