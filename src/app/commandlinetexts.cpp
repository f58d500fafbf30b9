/*
 * Loads the CommandLine section of the language file for the system's locale, trying the
 * installation folder first and the data folder second. If neither opens, the error from the first
 * folder is kept. Text looks up a key and fills its placeholders, and Help lays out the option
 * table from CommandLine::Options() in aligned columns. When no file loaded, every Text is empty,
 * so callers check IsLoaded before printing anything.
 */
#include "app/commandlinetexts.h"

#include <QDir>
#include <algorithm>

#include "app/commandline.h"
#include "core/constclass.h"
#include "core/languagefile.h"
#include "core/systemlanguage.h"
#include "core/textformat.h"

namespace {

const QString section = QStringLiteral("CommandLine");

// The built-in text for a file that is missing or unreadable, with the file's name.
QString loadErrorText(const QString& languageName, const LanguageFileError& error)
{
    // The Chinese label goes only with the language named Chinese; every other language gets the
    // English one.
    const bool chinese = languageName == QLatin1String("Chinese");
    const QString text = error.kind() == LanguageFileError::Kind::Missing
                             ? TConstClass::languageFileMissing(languageName)
                             : TConstClass::languageFileWrongFormat(languageName);
    const QString label = chinese ? QStringLiteral("文件名：") : QStringLiteral("File name:");
    return text + QLatin1Char('\n') + label + error.path();
}

}  // namespace

CommandLineTexts::CommandLineTexts(const QLocale& locale, const QString& dataDir,
                                   const QString& shareDir)
{
    const QString languageName = SystemLanguage::fromLocale(locale);
    const QString file = SystemLanguage::startFile(languageName);
    // The loop returns at the first file that loads. A failure in the installation folder is
    // remembered even if the data folder's copy then loads, but LoadError is read only when
    // nothing loaded.
    for (const QString& folder : {shareDir, dataDir}) {
        try {
            m_document = LanguageFile::load(QDir(folder).filePath(file));
            return;
        } catch (const LanguageFileError& error) {
            if (m_loadError.isEmpty()) {
                m_loadError = loadErrorText(SystemLanguage::loadedLanguage(languageName), error);
            }
        }
    }
}

CommandLineTexts::~CommandLineTexts() = default;

QString CommandLineTexts::Text(const QString& key, const QVariantList& values) const
{
    // With no document every key yields an empty pattern.
    const QString pattern = m_document ? m_document->text(section, key) : QString();
    // A call without values returns the pattern untouched, so its placeholders are never
    // processed.
    return values.isEmpty() ? pattern : TextFormat::format(pattern, values);
}

QString CommandLineTexts::Help(const QString& programName) const
{
    struct Line {
        QString left, description;
    };
    std::vector<Line> lines;
    int width = 0;
    for (const CommandLine::OptionHelp& option : CommandLine::Options()) {
        // The names column is as wide as the longest entry: "--data-dir <DIR>" is 16 characters,
        // so each name is padded to 18 and every description starts in the same column.
        width = std::max(width, int(option.names.size()));
        lines.push_back({option.names, Text(option.descriptionKey)});
    }
    QString help = Text(QStringLiteral("Usage"), {programName}) + QLatin1Char('\n') +
                   Text(QStringLiteral("Description")) + QStringLiteral("\n\n") +
                   Text(QStringLiteral("OptionsTitle")) + QLatin1Char('\n');
    for (const Line& line : lines) {
        // leftJustified only pads and never cuts a longer name.
        help += QStringLiteral("  ") + line.left.leftJustified(width + 2) + line.description +
                QLatin1Char('\n');
    }
    return help + QLatin1Char('\n') + Text(QStringLiteral("ExitStatus")) + QLatin1Char('\n');
}
