/*
 * Writes an amount in Chinese capital numerals. Each fen digit is paired with its place unit, then
 * zero digits are collapsed through a fixed sequence of text replacements. A separate check limits
 * how long an amount the editor accepts.
 */
#include "ledger/list/amounttochinese.h"

#include <utility>

#include "ledger/list/amounttext.h"

namespace {

const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// From the fen upwards.
const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
constexpr int longestDigitText = 11;

}  // namespace

QString AmountToChinese::Convert(Money amount)
{
    const bool negative = amount < Money();
    const Money magnitude = negative ? -amount : amount;
    const QString figures = QString::number(magnitude.roundedToCents().raw() / 100);
    const int count = int(figures.size());
    // The units string has 15 places, so an amount with more fen digits has no unit for its top
    // digit and yields an empty text.
    if (count > units.size()) {
        return QString();
    }
    QString text;
    // Digits are read from the left while units are taken from the right end downwards: figures
    // 1234 pair as 壹拾, 贰元, 叁角, 肆分.
    for (int i = 0; i < count; ++i) {
        text += digits.at(figures.at(i).digitValue());
        text += units.at(count - 1 - i);
    }
    return (negative ? QStringLiteral("负") : QString()) + Collapse(text);
}

// Drops the units of zero digits and merges runs of zeros, in a fixed order of
// replacements; a remaining lone "整" is zero yuan.
QString AmountToChinese::Collapse(QString text)
{
    static const std::pair<QString, QString> steps[] = {
        {QStringLiteral("零仟"), QStringLiteral("零")},
        {QStringLiteral("零佰"), QStringLiteral("零")},
        {QStringLiteral("零拾"), QStringLiteral("零")},
        {QStringLiteral("零角"), QStringLiteral("零")},
        {QStringLiteral("零分"), QStringLiteral("整")},
        {QStringLiteral("零零"), QStringLiteral("零")},
        {QStringLiteral("零零"), QStringLiteral("零")},
        {QStringLiteral("零亿"), QStringLiteral("亿")},
        {QStringLiteral("零万"), QStringLiteral("万")},
        {QStringLiteral("零元"), QStringLiteral("元")},
    };
    for (const auto& [from, to] : steps) {
        text.replace(from, to);
    }
    // Only zero gets here: its single figure gives 零分, which the steps turn into 整 alone.
    if (text == QStringLiteral("整")) {
        return QStringLiteral("零元整");
    }
    text.replace(QStringLiteral("亿万"), QStringLiteral("亿零"));
    text.replace(QStringLiteral("零整"), QStringLiteral("整"));
    return text;
}

bool AmountToChinese::AcceptsDigit(Money currentValue)
{
    return AmountText::Shortest(currentValue).size() <= longestDigitText;
}
