/*
 * Reads dates by a QDate-style format. The constructor compiles the format once into tokens (day,
 * month, two- or four-digit year, or one literal character), and Parse walks the text along them,
 * using ReadNumber for each numeric field. When Compile refuses a format (names, quoted text,
 * other letters, year widths other than two or four), m_ownParser stays false and Parse hands the
 * whole text to QDate::fromString instead.
 */
#include "bankimport/datepattern.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Years below 70 go to the 2000s: 24 gives 2024, 85 gives 1985.
int fullYear(int twoDigitYear)
{
    return twoDigitYear < 70 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

}  // namespace

DatePattern::DatePattern(const QString& format) : m_format(format)
{
    m_ownParser = Compile();
}

bool DatePattern::Compile()
{
    qsizetype i = 0;
    while (i < m_format.size()) {
        const QChar c = m_format[i];
        qsizetype run = 1;
        // Measures the run of one repeated character, so "yyyy" becomes one token while "--"
        // becomes two literal tokens.
        while (i + run < m_format.size() && m_format[i + run] == c) {
            ++run;
        }
        if (c == QLatin1Char('d') || c == QLatin1Char('M')) {
            if (run > 2) {
                return false;  // day and month names
            }
            m_tokens.append({c == QLatin1Char('d') ? Kind::Day : Kind::Month, run == 2, {}});
        } else if (c == QLatin1Char('y')) {
            if (run != 2 && run != 4) {
                return false;
            }
            m_tokens.append({run == 2 ? Kind::Year2 : Kind::Year4, false, {}});
        } else if (c.isLetter() && c.unicode() < 128) {
            return false;  // a field this reader does not know
        } else if (c == QLatin1Char('\'')) {
            return false;  // quoted text
        } else {
            for (qsizetype k = 0; k < run; ++k) {
                m_tokens.append({Kind::Literal, false, c});
            }
        }
        i += run;
    }
    // An empty format yields no tokens and so falls back to QDate.
    return !m_tokens.isEmpty();
}

std::optional<int> DatePattern::ReadNumber(QStringView text, qsizetype& pos, int index) const
{
    const Token& token = m_tokens[index];
    // "dd"/"MM" insist on two digits only when another field follows directly: with "yyyyMMdd" the
    // text "20240131" must give each field its exact digits, while "dd.MM.yyyy" still accepts
    // "1.2.2024".
    const bool separatorFollows =
        index + 1 >= m_tokens.size() || m_tokens[index + 1].kind == Kind::Literal;
    int minimum = 1;
    int maximum = 2;
    if (token.kind == Kind::Year4) {
        minimum = maximum = 4;
    } else if (token.kind == Kind::Year2 || (token.twoDigits && !separatorFollows)) {
        minimum = 2;
    }
    int value = 0;
    int digits = 0;
    // Reading stops at the maximum even when more digits follow, which is how "20240131" splits
    // into 2024, 01 and 31.
    while (digits < maximum && pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++digits;
        ++pos;
    }
    if (digits < minimum) {
        return std::nullopt;
    }
    return value;
}

std::optional<QDate> DatePattern::Parse(QStringView text) const
{
    text = text.trimmed();
    if (!m_ownParser) {
        const QDate date = QDate::fromString(text.toString(), m_format);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    int day = 1;
    int month = 1;
    int year = 0;
    qsizetype pos = 0;
    for (int i = 0; i < m_tokens.size(); ++i) {
        const Token& token = m_tokens[i];
        if (token.kind == Kind::Literal) {
            if (pos >= text.size() || text[pos] != token.literal) {
                return std::nullopt;
            }
            ++pos;
            continue;
        }
        const std::optional<int> number = ReadNumber(text, pos, i);
        if (!number) {
            return std::nullopt;
        }
        switch (token.kind) {
            case Kind::Day:
                day = *number;
                break;
            case Kind::Month:
                month = *number;
                break;
            case Kind::Year2:
                year = fullYear(*number);
                break;
            default:
                year = *number;
                break;
        }
    }
    // What follows the date may only be a time of day.
    if (pos < text.size()) {
        // Anything after the date must be a space or 'T' followed by a digit: "2024-01-31 09:15"
        // passes, while "2024-01-315" under "yyyy-MM-dd" fails because the day stops after two
        // digits and '5' remains.
        const QStringView rest = text.mid(pos + 1).trimmed();
        const bool timeFollows = (text[pos].isSpace() || text[pos] == QLatin1Char('T')) &&
                                 !rest.isEmpty() && isDigit(rest[0]);
        if (!timeFollows) {
            return std::nullopt;
        }
    }
    // QDate refuses impossible days such as 31 February, so such text gives no date instead of a
    // rolled-over one.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}
