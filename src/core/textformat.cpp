/*
 * Expands printf-like patterns in one left-to-right pass over the text, taking one value per
 * placeholder in order. readPlaceholder parses the flags, width, precision and kind after a '%';
 * formatValue turns the matching value into text and then pads it to the width. Text that is not a
 * valid placeholder is copied as it stands.
 */
#include "core/textformat.h"

#include "core/money.h"

namespace {

struct Placeholder {
    bool leftAlign = false;
    bool zeroPad = false;
    // 0 means no padding; precision -1 means no ".precision" was given.
    int width = 0;
    int precision = -1;
    QChar kind;
};

QString formatValue(const Placeholder& placeholder, const QVariant& value)
{
    QString text;
    switch (placeholder.kind.unicode()) {
    case 'd':
    // 'u' is read as a signed 64-bit value, exactly like 'd'.
    case 'u': {
        text = QString::number(value.toLongLong());
        // The precision pads the digits, not the sign: -7 with ".3" gives "-007".
        if (placeholder.precision > 0) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString digits = negative ? text.mid(1) : text;
            digits = digits.rightJustified(placeholder.precision, QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
        }
        break;
    }
    case 'x':
        text = QString::number(value.toLongLong(), 16).toUpper();
        break;
    case 'f': {
        // Without a precision two decimals are used; money is shown with at most 4 decimals even
        // when more are asked for.
        const int decimals = placeholder.precision < 0 ? 2 : placeholder.precision;
        // Only a variant that actually holds Money takes the exact path; numbers that merely
        // convert to Money go through double.
        if (value.canConvert<Money>() && value.typeId() == qMetaTypeId<Money>()) {
            text = value.value<Money>().toText(qMin(decimals, 4));
        } else {
            text = QString::number(value.toDouble(), 'f', decimals);
        }
        break;
    }
    default:
        text = value.toString();
        if (placeholder.precision >= 0) {
            text = text.left(placeholder.precision);
        }
        break;
    }
    if (text.size() < placeholder.width) {
        // Left alignment wins over zero padding; zeros never pad an 's' text, which is
        // space-padded instead.
        if (placeholder.leftAlign) {
            text = text.leftJustified(placeholder.width);
        } else if (placeholder.zeroPad && placeholder.kind != QLatin1Char('s')) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString digits = negative ? text.mid(1) : text;
            // The zeros go after the sign: -42 with "%05d" gives "-0042".
            digits = digits.rightJustified(placeholder.width - (negative ? 1 : 0), QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
        } else {
            text = text.rightJustified(placeholder.width);
        }
    }
    return text;
}

// Reads a placeholder after its '%'; returns false when the text there is none.
bool readPlaceholder(const QString& pattern, int& pos, Placeholder& placeholder)
{
    int i = pos;
    // Flags may repeat and come in any order, as in "%-0-5d".
    while (i < pattern.size() &&
           (pattern[i] == QLatin1Char('-') || pattern[i] == QLatin1Char('0'))) {
        (pattern[i] == QLatin1Char('-') ? placeholder.leftAlign : placeholder.zeroPad) = true;
        ++i;
    }
    while (i < pattern.size() && pattern[i].isDigit()) {
        placeholder.width = placeholder.width * 10 + pattern[i].digitValue();
        ++i;
    }
    if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
        placeholder.precision = 0;
        ++i;
        while (i < pattern.size() && pattern[i].isDigit()) {
            placeholder.precision = placeholder.precision * 10 + pattern[i].digitValue();
            ++i;
        }
    }
    if (i >= pattern.size() || !QStringLiteral("dusfx").contains(pattern[i])) {
        // On failure pos is unchanged, so the caller copies the '%' literally and rescans from the
        // next character.
        return false;
    }
    placeholder.kind = pattern[i];
    pos = i + 1;
    return true;
}

}  // namespace

QString TextFormat::format(const QString& pattern, const QVariantList& values)
{
    QString out;
    int next = 0;
    int pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c != QLatin1Char('%')) {
            out += c;
            ++pos;
            continue;
        }
        // A doubled percent sign is checked before placeholders, so "%%d" gives "%d".
        if (pos + 1 < pattern.size() && pattern[pos + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            pos += 2;
            continue;
        }
        int after = pos + 1;
        Placeholder placeholder;
        if (!readPlaceholder(pattern, after, placeholder)) {
            // A lone or unknown '%' is kept: "50% off" stays as it is, and so does a trailing '%'.
            out += c;
            ++pos;
            continue;
        }
        // A placeholder without a value writes nothing, but the index still advances, so later
        // values stay matched to later placeholders.
        if (next < values.size()) {
            out += formatValue(placeholder, values.at(next));
        }
        ++next;
        pos = after;
    }
    return out;
}
