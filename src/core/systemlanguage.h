#pragma once

#include <QLocale>
#include <QString>

// The language the program starts in, from the system's locale.
class SystemLanguage {
public:
    // "Chinese" for a Chinese (PRC) locale, "tw" for a Taiwan locale, else "English".
    static QString fromLocale(const QLocale& locale);
    // The language file loaded at start, relative to the data folder. A Taiwan
    // system reads Chinese more easily than English, so "tw" starts on the Chinese
    // file; a non-Chinese system starts on "Language/English.xml".
    static QString startFile(const QString& languageName);
};
