/*
 * A line editor for whole numbers. A regular-expression validator limits typing to digits, no more
 * of them than the maximum has, and Value parses the text and checks it against the range.
 */
#include "core/ui/wholenumberedit.h"

#include <QRegularExpressionValidator>

WholeNumberEdit::WholeNumberEdit(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), m_digits(new QRegularExpressionValidator(this))
{
    setValidator(m_digits);
    SetRange(minimum, maximum);
}

void WholeNumberEdit::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // For example, a maximum of 12 gives the pattern \d{0,2}, and a maximum of 2099 gives \d{0,4}.
    const int digits = int(QString::number(maximum).size());
    m_digits->setRegularExpression(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)));
}

std::optional<int> WholeNumberEdit::Value() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    if (!ok || value < m_minimum || value > m_maximum) {
        return std::nullopt;
    }
    return value;
}

void WholeNumberEdit::SetValue(int value)
{
    setText(QString::number(value));
}
