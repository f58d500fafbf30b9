/*
 * Loads a language file in four steps: check that it exists, read it whole, inflate it with
 * ZlibCodec, then parse the XML in memory and require a ROOT element. Each failure is raised as a
 * LanguageFileError. Missing is used only when the file does not exist. Every open, inflate, parse
 * or root failure is Damaged.
 */
#include "core/languagefile.h"

#include <QDir>
#include <QFile>

#include "core/zlibcodec.h"

// what() carries "path: detail" for logs, while kind and path are kept apart for callers that
// build their own message.
LanguageFileError::LanguageFileError(Kind kind, const QString& path, const QString& detail)
    : std::runtime_error((path + QStringLiteral(": ") + detail).toStdString()),
      m_kind(kind),
      m_path(path)
{
}

std::shared_ptr<const LanguageDocument> LanguageFile::load(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        throw LanguageFileError(LanguageFileError::Kind::Missing, path,
                                QStringLiteral("file not found"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw LanguageFileError(LanguageFileError::Kind::Damaged, path, file.errorString());
    }
    QByteArray xml;
    try {
        xml = ZlibCodec::decompress(file.readAll());
    } catch (const ZlibError& error) {
        throw LanguageFileError(LanguageFileError::Kind::Damaged, path,
                                QString::fromLocal8Bit(error.what()));
    }
    return parse(xml, path);
}

std::shared_ptr<const LanguageDocument> LanguageFile::parse(const QByteArray& xml,
                                                            const QString& path)
{
    QDomDocument document;
    QString errorMessage;
    int errorLine = 0;
    if (!document.setContent(xml, &errorMessage, &errorLine)) {
        throw LanguageFileError(LanguageFileError::Kind::Damaged, path,
                                QStringLiteral("line %1: %2").arg(errorLine).arg(errorMessage));
    }
    if (document.documentElement().tagName() != QLatin1String("ROOT")) {
        throw LanguageFileError(LanguageFileError::Kind::Damaged, path,
                                QStringLiteral("the document element is not ROOT"));
    }
    // The parsed document goes behind a shared pointer to const, so holders share one read-only
    // parse.
    return std::make_shared<const LanguageDocument>(std::move(document));
}

QString LanguageFile::pathFor(const QString& folder, const QString& languageName)
{
    // A folder "share" and the name "English" give "share/Language/English.lan".
    return QDir(folder).filePath(QStringLiteral("Language/%1.lan").arg(languageName));
}
