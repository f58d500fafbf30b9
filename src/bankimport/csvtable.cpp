#include "bankimport/csvtable.h"

#include <csv.h>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "bankimport/statementtext.h"
#include "ledger/gbkcodec.h"

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeGb18030(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        // Without ICU, Qt knows no Chinese code page; iconv reads GBK then.
        return GbkCodec::decode(bytes, GbkCodec::Engine::Iconv);
    }
    QString text = decoder.decode(bytes + '\0');
    text.chop(1);
    return text;
}

// Collects libcsv's cells and rows, and the line each row began on.
struct Collector {
    CsvTable* table;
    QStringList row;
    int line = 0;      // the physical line being fed
    int rowStart = 0;  // the line the row being read began on; 0 between rows

    static void cell(void* data, size_t size, void* self)
    {
        auto* c = static_cast<Collector*>(self);
        c->row << QString::fromUtf8(static_cast<const char*>(data), qsizetype(size));
    }
    static void rowEnd(int, void* self)
    {
        auto* c = static_cast<Collector*>(self);
        c->table->rows << c->row;
        c->table->sourceLines << (c->rowStart > 0 ? c->rowStart : c->line);
        c->table->rowProblems << QString();
        c->row.clear();
        c->rowStart = 0;
    }
};

bool isBlankLine(const char* begin, const char* end)
{
    return std::all_of(begin, end, [](char c) { return c == '\r' || c == '\n'; });
}

// The delimiter's count on each of the first lines, outside quotes.
QList<int> countsPerLine(const QString& text, QChar delimiter, int maxLines)
{
    QList<int> counts;
    int count = 0;
    bool quoted = false;
    bool lineHasText = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('\n')) {
            if (lineHasText) {
                counts << count;
                if (counts.size() >= maxLines) {
                    return counts;
                }
            }
            count = 0;
            lineHasText = false;
            continue;
        } else if (!quoted && c == delimiter) {
            ++count;
        }
        if (c != QLatin1Char('\r')) {
            lineHasText = true;
        }
    }
    if (lineHasText) {
        counts << count;
    }
    return counts;
}

// The number of cells most rows have; on a tie the first row's (the header's). Rows
// of one cell count only when there are no others: a summary above a short table
// must not make the table's rows look ragged.
int usualWidth(const CsvTable& table)
{
    QHash<int, int> widths;
    int best = 0;
    for (const QStringList& row : table.rows) {
        ++widths[row.size()];
        if (best <= 1) {
            best = row.size();
        }
    }
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        if (it.key() > 1 && it.value() > widths.value(best)) {
            best = it.key();
        }
    }
    return best;
}

// Rows with fewer cells than the others, or more that are not empty, are told
// apart: a cell cut by an unquoted delimiter must not shift the columns unnoticed.
void markRaggedRows(CsvTable& table)
{
    const int width = usualWidth(table);
    for (int i = 0; i < table.rows.size(); ++i) {
        QStringList& row = table.rows[i];
        while (row.size() > width && row.last().trimmed().isEmpty()) {
            row.removeLast();
        }
        if (row.size() != width && table.rowProblems[i].isEmpty()) {
            table.rowProblems[i] = StatementText::OnLine(
                table.sourceLines[i],
                StatementText::Message("StatementRead_CsvRaggedRow", {row.size(), width}));
        }
    }
}

}  // namespace

QString CsvReader::Decode(const QByteArray& bytes, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::Utf8) {
        const bool bom = bytes.startsWith(utf8Bom);
        return QString::fromUtf8(bom ? bytes.mid(utf8Bom.size()) : bytes);
    }
    return decodeGb18030(bytes);
}

CsvEncoding CsvReader::DetectEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith(utf8Bom) || isValidUtf8(bytes)) {
        return CsvEncoding::Utf8;
    }
    return CsvEncoding::Gb18030;
}

char CsvReader::DetectDelimiter(const QByteArray& bytes, CsvEncoding encoding)
{
    const QString head = Decode(bytes.left(64 * 1024), encoding);
    const std::array<char, 3> candidates{',', ';', '\t'};
    char best = ',';
    double bestScore = 0;
    for (const char delimiter : candidates) {
        const QList<int> counts = countsPerLine(head, QLatin1Char(delimiter), 50);
        if (counts.isEmpty()) {
            continue;
        }
        QHash<int, int> often;
        for (const int count : counts) {
            ++often[count];
        }
        int usual = 0;
        for (auto it = often.cbegin(); it != often.cend(); ++it) {
            if (it.key() > 0 && it.value() > often.value(usual)) {
                usual = it.key();
            }
        }
        if (usual == 0) {
            continue;
        }
        // Most lines alike first; among equally even delimiters the one giving more cells.
        const double score = double(often.value(usual)) / counts.size() * 1000 + usual;
        if (score > bestScore) {
            bestScore = score;
            best = delimiter;
        }
    }
    return best;
}

CsvTable CsvReader::Read(const QByteArray& bytes, CsvEncoding encoding, char delimiter)
{
    CsvTable table;
    const QByteArray utf8 = encoding == CsvEncoding::Utf8 && !bytes.startsWith(utf8Bom)
                                ? bytes
                                : Decode(bytes, encoding).toUtf8();
    // Old Mac files end their lines with a carriage return alone.
    const QByteArray lines = utf8.contains('\n') ? utf8 : QByteArray(utf8).replace('\r', '\n');
    csv_parser parser;
    if (csv_init(&parser, CSV_APPEND_NULL) != 0) {
        table.error = StatementText::Message("StatementRead_CsvParserError");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    Collector collector{&table, {}, 0, 0};
    const char* data = lines.constData();
    const char* end = data + lines.size();
    while (data < end) {
        const char* newline = std::find(data, end, '\n');
        const char* lineEnd = newline == end ? end : newline + 1;
        ++collector.line;
        if (collector.rowStart == 0 && !isBlankLine(data, lineEnd)) {
            collector.rowStart = collector.line;
        }
        csv_parse(&parser, data, size_t(lineEnd - data), Collector::cell, Collector::rowEnd,
                  &collector);
        data = lineEnd;
    }
    if (!lines.isEmpty() && !lines.endsWith('\n')) {
        csv_parse(&parser, "\n", 1, Collector::cell, Collector::rowEnd, &collector);
    }
    // Every line ended with a line break; a row still open after the last one is a
    // quoted cell never closed, which swallowed the rest of the file. The rows before
    // it stand; the rest is one row that says what happened.
    const int quoteOpenedOn = collector.rowStart;
    csv_fini(&parser, Collector::cell, Collector::rowEnd, &collector);
    if (quoteOpenedOn > 0) {
        table.rowProblems.last() = StatementText::OnLine(
            quoteOpenedOn, StatementText::Message("StatementRead_CsvQuoteOpen"));
    }
    csv_free(&parser);
    markRaggedRows(table);
    return table;
}
