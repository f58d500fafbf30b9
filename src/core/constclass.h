#pragma once

#include <QString>

class TSystemController;

// The texts needed before or without a language file.
class TConstClass {
public:
    explicit TConstClass(const TSystemController& controller);

    // Follow the controller's LanguageName.
    QString LanguageFileMissing() const;
    QString LanguageFileWrongFormat() const;
    // Names of the record kinds "0" and "1"; follow the logged-in user's language.
    QString IncomeName() const;
    QString PayoutName() const;

    // The same texts for a given language name.
    static QString languageFileMissing(const QString& languageName);
    static QString languageFileWrongFormat(const QString& languageName);
    static QString incomeName(const QString& userLanguage);
    static QString payoutName(const QString& userLanguage);

private:
    const TSystemController& m_controller;
};
