/*
 * Builds a budget message by splitting the language text at the marker. It yields the heading, an
 * empty line, then the limit, the total and the excess, each formatted by its own part through
 * TextFormat. The two public entries differ only in the line break they hand to Compose.
 */
#include "ledger/limitmessage.h"

#include <QStringList>

#include "core/textformat.h"

QString LimitMessage::ForBox(const QString& text, Money limit, Money total, Money excess)
{
    return Compose(text, limit, total, excess, QStringLiteral("\r\n"));
}

QString LimitMessage::ForNotice(const QString& text, Money limit, Money total, Money excess)
{
    return Compose(text, limit, total, excess, QStringLiteral("\r"));
}

QString LimitMessage::Compose(const QString& text, Money limit, Money total, Money excess,
                              const QString& lineBreak)
{
    QStringList parts = text.split(marker());
    // A text that lost its markers still shows the three amounts, one per line.
    while (parts.size() < 4) {
        parts.append(QStringLiteral("%.2f"));
    }
    const QString heading = parts.takeFirst();
    // Parts past the third are rejoined with the marker, so extra markers stay inside the excess
    // line's format text.
    const QString valueLines[3] = {parts.at(0), parts.at(1), parts.mid(2).join(marker())};
    const Money values[3] = {limit, total, excess};
    QString composed = heading + lineBreak;
    for (int i = 0; i < 3; ++i) {
        composed += lineBreak + TextFormat::format(valueLines[i], {QVariant::fromValue(values[i])});
    }
    return composed;
}
