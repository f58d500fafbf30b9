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
    // The name LanguageName takes once the start file is loaded: the language of
    // that file ("tw" reads the Chinese file, so it is "Chinese").
    static QString loadedLanguage(const QString& languageName);
    // The file of a language a user chose, "Language/<name>.lan". Empty for a name
    // that is not a plain language name (a path, say), which names no file of ours.
    static QString userFile(const QString& languageName);
};
