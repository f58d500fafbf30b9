#pragma once

#include <QString>

#include "core/money.h"

// A budget message: the language text holds a heading and three format texts,
// one each for the limit, the month's total and the excess, separated by "@CF@".
class LimitMessage {
public:
    static QString marker() { return QStringLiteral("@CF@"); }

    // For the message box: the lines joined by CR LF, the heading set off by an
    // empty line.
    static QString ForBox(const QString& text, Money limit, Money total, Money excess);
    // For the red notice: the same with single CR characters.
    static QString ForNotice(const QString& text, Money limit, Money total, Money excess);

private:
    static QString Compose(const QString& text, Money limit, Money total, Money excess,
                           const QString& lineBreak);
};
