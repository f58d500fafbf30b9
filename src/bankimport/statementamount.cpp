/*
 * Reads an amount written in a bank file into Money, given which character is the decimal
 * separator, and guesses that separator from sample texts. Parse narrows the text to digits,
 * signs, separators and spaces, strips one sign form, splits at the decimal separator, checks the
 * grouping of the whole part and builds the value in ten-thousandths. GuessDecimalSeparator runs
 * Parse with both separators over the samples and compares how many each can read.
 */
#include "bankimport/statementamount.h"

#include <QRegularExpression>
#include <QString>

namespace {

bool isSpace(QChar c)
{
    // Besides QChar's own spaces, no-break and narrow no-break spaces count, as used between
    // thousands.
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The characters an amount may be written with, reduced to ASCII; a letter or any
// other character makes the whole text no amount.
std::optional<QString> normalised(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            kept += c;
        } else if (u >= 0xFF10 && u <= 0xFF19) {  // full-width digits
            kept += QChar(u - 0xFF10 + '0');
        } else if (u == '.' || u == ',' || u == '\'' || u == '(' || u == ')' || u == '+') {
            kept += c;
        } else if (u == '-' || u == 0x2212) {
            kept += QLatin1Char('-');
        } else if (isSpace(c)) {
            kept += QLatin1Char(' ');
        } else if (c.category() != QChar::Symbol_Currency) {
            return std::nullopt;
        }
    }
    return kept.trimmed();
}

// Strips one sign mark from `body` and says whether it made the amount negative.
bool takeSign(QString& body)
{
    bool negative = false;
    // Parentheses and a minus combine, so "(-5)" is positive; besides parentheses only one of a
    // leading "-", a leading "+" or a trailing "-" is taken, e.g. "12.50-" is negative.
    if (body.startsWith(QLatin1Char('(')) && body.endsWith(QLatin1Char(')'))) {
        negative = true;
        body = body.mid(1, body.size() - 2).trimmed();
    }
    if (body.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        body = body.mid(1).trimmed();
    } else if (body.startsWith(QLatin1Char('+'))) {
        body = body.mid(1).trimmed();
    } else if (body.endsWith(QLatin1Char('-'))) {
        negative = !negative;
        body.chop(1);
        body = body.trimmed();
    }
    return negative;
}

bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// The whole part's digits when it is plain digits or correctly grouped in threes
// by one kind of mark.
std::optional<QString> wholeDigits(const QString& whole, QChar groupMark)
{
    if (allDigits(whole)) {
        return whole;
    }
    QChar mark;
    for (const QChar c : whole) {
        // The first grouping mark met holds for the whole part: "1,234,567" gives "1234567", while
        // "12,34" and "1,234'567" fail.
        if (c == groupMark || c == QLatin1Char('\'') || c == QLatin1Char(' ')) {
            mark = c;
            break;
        }
    }
    if (mark.isNull()) {
        return std::nullopt;
    }
    const QStringList groups = whole.split(mark);
    for (int i = 0; i < groups.size(); ++i) {
        const QString& group = groups[i];
        const bool sizeFits = i == 0 ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
        if (!sizeFits || !allDigits(group)) {
            return std::nullopt;
        }
    }
    return groups.join(QString());
}

// The amount of whole digits and fraction digits, rounded to four decimals, halves
// away from zero; nothing beyond what 64 bits hold with four decimals.
std::optional<Money> toMoney(const QString& whole, const QString& fraction, bool negative)
{
    // Thirteen whole digits plus four decimals stay within a signed 64-bit value.
    if (whole.size() > 13) {
        return std::nullopt;
    }
    qint64 raw = 0;
    for (const QChar c : whole) {
        raw = raw * 10 + (c.unicode() - '0');
    }
    // raw counts ten-thousandths: whole "12" with fraction "5" gives 125000.
    for (int i = 0; i < 4; ++i) {
        raw = raw * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);
    }
    // Only the fifth decimal decides rounding, on the magnitude before the sign: "0.00005" gives 1
    // and "-0.00005" gives -1.
    if (fraction.size() > 4 && fraction[4] >= QLatin1Char('5')) {
        ++raw;
    }
    return Money::fromRaw(negative ? -raw : raw);
}

}  // namespace

std::optional<Money> StatementAmount::Parse(QStringView text, QChar decimalSeparator)
{
    std::optional<QString> kept = normalised(text);
    if (!kept || kept->isEmpty()) {
        return std::nullopt;
    }
    QString body = *kept;
    const bool negative = takeSign(body);
    // The mark that is not the decimal separator groups thousands, besides apostrophe and space.
    const QChar groupMark =
        decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype point = body.indexOf(decimalSeparator);
    // A second decimal separator makes the text no amount.
    if (point >= 0 && body.indexOf(decimalSeparator, point + 1) >= 0) {
        return std::nullopt;
    }
    const QString whole = point >= 0 ? body.left(point) : body;
    const QString fraction = point >= 0 ? body.mid(point + 1) : QString();
    // An empty fraction ("5.") or whole (".5") is allowed, but not both.
    if (!allDigits(fraction) || (whole.isEmpty() && fraction.isEmpty())) {
        return std::nullopt;
    }
    const std::optional<QString> digits =
        whole.isEmpty() ? std::optional<QString>(QString()) : wholeDigits(whole, groupMark);
    if (!digits) {
        return std::nullopt;
    }
    return toMoney(*digits, fraction, negative);
}

QChar StatementAmount::GuessDecimalSeparator(const QStringList& samples)
{
    // Matches a separator followed by one or two digits and then only non-digits to the end, as in
    // "12,50 €".
    static const QRegularExpression tail(QStringLiteral("([.,])\\d{1,2}\\D*$"));
    int pointRead = 0;
    int commaRead = 0;
    int pointLooking = 0;
    int commaLooking = 0;
    // A thousand amounts tell as much as a whole file.
    for (const QString& sample : samples.mid(0, 1000)) {
        const QString cell = sample.trimmed();
        if (cell.isEmpty()) {
            continue;
        }
        // "1,234" reads under both separators, "12,50" only under ",".
        pointRead += Parse(cell, QLatin1Char('.')) ? 1 : 0;
        commaRead += Parse(cell, QLatin1Char(',')) ? 1 : 0;
        const QRegularExpressionMatch match = tail.match(cell);
        if (match.hasMatch()) {
            (match.captured(1) == QLatin1String(",") ? commaLooking : pointLooking) += 1;
        }
    }
    // Ties in readability fall to how the tails look; a tie there too picks ".".
    const bool commaWins =
        commaRead > pointRead || (commaRead == pointRead && commaLooking > pointLooking);
    return commaWins ? QLatin1Char(',') : QLatin1Char('.');
}
