/*
 * Implements fixed-point amounts held as ten-thousandths in a 64-bit integer. Parsing, reducing to
 * cents and printing with fewer decimals all round through divideRounded, so halves go away from
 * zero the same way everywhere.
 */
#include "core/money.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Divides rounding halves away from zero.
qint64 divideRounded(qint64 value, qint64 divisor)
{
    const qint64 half = divisor / 2;
    // With divisor 10, half is 5: 25 gives 3 and -25 gives -3. With divisor 1, half is 0 and the
    // value is unchanged.
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

}  // namespace

Money Money::fromDouble(double value)
{
    return Money(static_cast<qint64>(std::llround(value * Scale)));
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        return Money();
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Integers are whole units, so 7 becomes raw 70000.
        return Money(value.toLongLong() * Scale);
    default:
        // Strings and other types are read as text, and text that does not parse gives zero.
        return parse(value.toString()).value_or(Money());
    }
}

std::optional<Money> Money::parse(const QString& text)
{
    // The groups are sign, whole digits and optional fraction digits. Exponents and group
    // separators fail the match. "5." is accepted, while "." alone is rejected just below.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString whole = match.captured(2);
    QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty()) {
        return std::nullopt;
    }
    if (whole.size() > 13) {
        return std::nullopt;  // beyond what four decimals in 64 bits can hold safely
    }
    // Keep one digit beyond the scale to round on it.
    fraction = fraction.left(5).leftJustified(5, QLatin1Char('0'));
    const qint64 scaledTen = whole.toLongLong() * Scale * 10 + fraction.toLongLong();
    qint64 raw = divideRounded(scaledTen, 10);
    // The sign is applied after rounding the magnitude, so "-0.00005" and "0.00005" round to the
    // same size.
    if (match.captured(1) == QLatin1String("-")) {
        raw = -raw;
    }
    return Money(raw);
}

Money Money::roundedToCents() const
{
    return Money(divideRounded(m_raw, 100) * 100);
}

QString Money::toStoreText() const
{
    return toText(2);
}

QVariant Money::toStoreValue() const
{
    return roundedToCents().toDouble();
}

QString Money::toText(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    qint64 divisor = 1;
    for (int i = decimals; i < 4; ++i) {
        divisor *= 10;
    }
    // For raw 123456 (12.3456) with 2 decimals, divisor is 100, scaled is 1235 and unit is 100,
    // giving "12.35". The magnitude is split so the remainder is never negative. A value that
    // rounds to zero, such as raw -3000 with 0 decimals, prints as "0" without a sign.
    const qint64 scaled = divideRounded(m_raw, divisor);
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i) {
        unit *= 10;
    }
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    QString text = QString::number(magnitude / unit);
    if (decimals > 0) {
        text += QLatin1Char('.') +
                QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
    }
    return scaled < 0 ? QLatin1Char('-') + text : text;
}
