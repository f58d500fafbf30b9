/*
 * Parses UTF-8 INI-style text into values looked up by section and key, ignoring the case and
 * surrounding spaces of both names. Parse fills the map once, and Has and Value only read it
 * through the same slot key.
 */
#include "update/configinfo.h"

#include <QStringDecoder>
#include <QStringList>

QString ConfigInfo::slot(const QString& section, const QString& key)
{
    // Example: " Update " and "URL" give update, a newline, then url. Parse splits lines at
    // newlines, so no name holds one and no two pairs share a slot.
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

std::optional<ConfigInfo> ConfigInfo::Parse(const QByteArray& content)
{
    // Content holding a NUL byte or invalid UTF-8 gives no result.
    if (content.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(content);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    ConfigInfo info;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Trimming also drops the \r that CRLF line ends leave after the split.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
            trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2);
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // A line with no '=' or with an empty key makes the whole parse fail.
        if (equals <= 0) {
            return std::nullopt;
        }
        QString value = trimmed.mid(equals + 1).trimmed();
        // Example: "a b" becomes a b, while a lone " is kept as it is.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
        }
        const QString key = slot(section, trimmed.left(equals));
        // The first value of a key wins, and keys before any section header fall under the empty
        // section.
        if (!info.m_values.contains(key)) {
            info.m_values.insert(key, value);
        }
    }
    return info;
}

bool ConfigInfo::Has(const QString& section, const QString& key) const
{
    return m_values.contains(slot(section, key));
}

QString ConfigInfo::Value(const QString& section, const QString& key) const
{
    // A missing key gives an empty string; Has tells that case apart from an empty value.
    return m_values.value(slot(section, key));
}
