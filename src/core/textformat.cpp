#include "core/textformat.h"

#include "core/money.h"

namespace {

struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    QChar kind;
};

QString formatValue(const Spec& spec, const QVariant& value)
{
    QString text;
    switch (spec.kind.unicode()) {
    case 'd':
    case 'u': {
        text = QString::number(value.toLongLong());
        if (spec.precision > 0) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString digits = negative ? text.mid(1) : text;
            digits = digits.rightJustified(spec.precision, QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
        }
        break;
    }
    case 'x':
        text = QString::number(value.toLongLong(), 16).toUpper();
        break;
    case 'f': {
        const int decimals = spec.precision < 0 ? 2 : spec.precision;
        if (value.canConvert<Money>() && value.typeId() == qMetaTypeId<Money>()) {
            text = value.value<Money>().toText(qMin(decimals, 4));
        } else {
            text = QString::number(value.toDouble(), 'f', decimals);
        }
        break;
    }
    default:
        text = value.toString();
        if (spec.precision >= 0) {
            text = text.left(spec.precision);
        }
        break;
    }
    if (text.size() < spec.width) {
        if (spec.leftAlign) {
            text = text.leftJustified(spec.width);
        } else if (spec.zeroPad && spec.kind != QLatin1Char('s')) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString digits = negative ? text.mid(1) : text;
            digits = digits.rightJustified(spec.width - (negative ? 1 : 0), QLatin1Char('0'));
            text = negative ? QLatin1Char('-') + digits : digits;
        } else {
            text = text.rightJustified(spec.width);
        }
    }
    return text;
}

// Reads a placeholder after its '%'; returns false when the text there is none.
bool readSpec(const QString& pattern, int& pos, Spec& spec)
{
    int i = pos;
    while (i < pattern.size() &&
           (pattern[i] == QLatin1Char('-') || pattern[i] == QLatin1Char('0'))) {
        (pattern[i] == QLatin1Char('-') ? spec.leftAlign : spec.zeroPad) = true;
        ++i;
    }
    while (i < pattern.size() && pattern[i].isDigit()) {
        spec.width = spec.width * 10 + pattern[i].digitValue();
        ++i;
    }
    if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
        spec.precision = 0;
        ++i;
        while (i < pattern.size() && pattern[i].isDigit()) {
            spec.precision = spec.precision * 10 + pattern[i].digitValue();
            ++i;
        }
    }
    if (i >= pattern.size() || !QStringLiteral("dusfx").contains(pattern[i])) {
        return false;
    }
    spec.kind = pattern[i];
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
        if (pos + 1 < pattern.size() && pattern[pos + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            pos += 2;
            continue;
        }
        int after = pos + 1;
        Spec spec;
        if (!readSpec(pattern, after, spec)) {
            out += c;
            ++pos;
            continue;
        }
        if (next < values.size()) {
            out += formatValue(spec, values.at(next));
        }
        ++next;
        pos = after;
    }
    return out;
}
