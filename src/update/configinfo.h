#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The configuration file of the maker's site: an INI text of sections and keys.
// It comes from the network, so it is read by these rules and nothing more: UTF-8
// text without NUL characters, lines that are empty, comments (";" or "#"),
// "[section]" or "key=value". Anything else makes the whole file unreadable.
// Sections and keys match without regard to case; the first of a repeated key
// counts; values are trimmed and lose one pair of enclosing double quotes.
class ConfigInfo {
public:
    static std::optional<ConfigInfo> Parse(const QByteArray& content);

    bool Has(const QString& section, const QString& key) const;
    // The value, or an empty text when the key is missing.
    QString Value(const QString& section, const QString& key) const;

private:
    static QString slot(const QString& section, const QString& key);

    QHash<QString, QString> m_values;
};
