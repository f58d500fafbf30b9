/*
 * Parses CSV bytes into rows of fields with a character-by-character state machine, after dropping
 * a leading UTF-8 byte order mark and noting whether one was there. Read appends to rows, so each
 * call adds to what earlier calls parsed.
 */
#include "csvsheet.h"

#include <QFile>

bool CsvSheet::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && Read(file.readAll());
}

bool CsvSheet::Read(const QByteArray& bytes)
{
    hadByteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
    const QString text = QString::fromUtf8(bytes.mid(hadByteOrderMark ? 3 : 0));
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (quoted) {
            // Inside quotes, a doubled quote yields one literal quote, so "a""b" gives a"b.
            if (c == u'"' && at + 1 < text.size() && text.at(at + 1) == u'"') {
                field += u'"';
                ++at;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n') {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++at;
        } else if (c == u'\r' || c == u'\n' || c == u'"') {
            return false;  // a bare line break or quote outside quotes
        } else {
            field += c;
        }
    }
    // The input must end with CR LF outside quotes. "a,b" without one leaves a field pending and
    // fails, while empty input succeeds with no rows.
    return !quoted && row.isEmpty() && field.isEmpty();
}
