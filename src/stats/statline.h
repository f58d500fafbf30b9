#pragma once

#include <QString>

#include "core/money.h"

// One line of a statistics page, from the top down: a label with its amount, a
// heading, or a separating rule of a width in pixels.
struct StatLine {
    enum class Kind { Amount, Heading, Label, Separator };

    Kind kind = Kind::Amount;
    QString label;
    Money amount;
    int width = 0;  // separators only

    static StatLine Amount(const QString& label, Money amount)
    {
        return {Kind::Amount, label, amount, 0};
    }
    // A centred heading.
    static StatLine Heading(const QString& label) { return {Kind::Heading, label, Money(), 0}; }
    // A label standing where the amounts' labels stand, without an amount.
    static StatLine Label(const QString& label) { return {Kind::Label, label, Money(), 0}; }
    static StatLine Separator(int width) { return {Kind::Separator, QString(), Money(), width}; }

    bool operator==(const StatLine& other) const
    {
        return kind == other.kind && label == other.label && amount == other.amount &&
               width == other.width;
    }
};
