#pragma once

#include <QLocale>
#include <QString>
#include <QVariantList>
#include <memory>

class LanguageDocument;

// The texts of the command line, in the system's language: the section
// CommandLine of the language file the program would start in.
class CommandLineTexts {
public:
    // The installation's file comes first, as it carries the texts of this version;
    // the data folder's copy serves when the installation's cannot be read.
    CommandLineTexts(const QLocale& locale, const QString& dataDir, const QString& shareDir);
    ~CommandLineTexts();

    bool IsLoaded() const { return m_document != nullptr; }
    // Why no language file could be read, in the system's language, naming the file.
    QString LoadError() const { return m_loadError; }

    // A text of the section with its %s placeholders filled.
    QString Text(const QString& key, const QVariantList& values = {}) const;
    // The whole help: usage, the options with their descriptions, the exit statuses.
    QString Help(const QString& programName) const;

private:
    std::shared_ptr<const LanguageDocument> m_document;
    QString m_loadError;
};
