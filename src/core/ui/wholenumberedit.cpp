#include "core/ui/wholenumberedit.h"

#include <QRegularExpressionValidator>

WholeNumberEdit::WholeNumberEdit(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), m_minimum(minimum), m_maximum(maximum)
{
    const int digits = int(QString::number(maximum).size());
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), this));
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
