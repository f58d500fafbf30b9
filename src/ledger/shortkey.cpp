#include "ledger/shortkey.h"

#include <QByteArray>

#include "ledger/gbkcodec.h"

namespace {

struct InitialRange {
    int first;
    int last;
    char initial;
};

// The first-level characters of GB 2312 are sorted by pinyin; each initial owns one
// run of pair values (first byte * 256 + second byte). No syllable starts with I, U or V.
const InitialRange initialRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'},
    {46826, 47009, 'E'}, {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'},
    {48119, 49061, 'J'}, {49062, 49323, 'K'}, {49324, 49895, 'L'}, {49896, 50370, 'M'},
    {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'}, {50906, 51386, 'Q'},
    {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53688, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
};

const unsigned char pairStart = 0x80;

}  // namespace

QChar ShortKey::initialOf(int pairValue)
{
    for (const InitialRange& range : initialRanges) {
        if (pairValue >= range.first && pairValue <= range.last) {
            return QLatin1Char(range.initial);
        }
    }
    return QChar();
}

QString ShortKey::of(const QString& text)
{
    const QByteArray bytes = GbkCodec::encode(text);
    QString key;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (first < pairStart) {
            key += QLatin1Char(char(first));
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size()) {
            break;  // a lone last byte of a pair contributes nothing
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < pairStart) {
            key += QLatin1Char(char(second));
        } else {
            const QChar initial = initialOf(first * 256 + second);
            key += initial.isNull() ? GbkCodec::decode(bytes.mid(i, 2)) : QString(initial);
        }
        i += 2;
    }
    return key;
}
