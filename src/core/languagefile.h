#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "core/languagedocument.h"

// A language file that could not be read: missing, or not a zlib stream of an
// XML document.
class LanguageFileError : public std::runtime_error {
public:
    enum class Kind { Missing, Damaged };
    LanguageFileError(Kind kind, const QString& path, const QString& detail);
    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }

private:
    Kind m_kind;
    QString m_path;
};

// Language files: one zlib stream holding the bytes of an XML document whose
// document element is ROOT. The stream is inflated and parsed in memory.
class LanguageFile {
public:
    static std::shared_ptr<const LanguageDocument> load(const QString& path);
    // Parses inflated bytes; used by load and by the build's own checks.
    static std::shared_ptr<const LanguageDocument> parse(const QByteArray& xml,
                                                         const QString& path);
    // "Language/<name>.lan" under the given folder.
    static QString pathFor(const QString& folder, const QString& languageName);
};
