/*
 * Keeps a line edit's text in step with a Money amount. A regular-expression validator limits what
 * can be typed, Value parses the text with separators removed, and ShowAmount writes an amount
 * back in the chosen form. Focus events switch between the plain text being edited and the grouped
 * display form, so separators show only while the editor lacks the focus. SetLimits and
 * SetDisplayFormat each reapply their own part at once.
 */
#include "core/ui/moneyedit.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace {

const QChar groupSeparator = QLatin1Char(',');
constexpr int groupSize = 3;

QString withoutGrouping(QString text)
{
    return text.remove(groupSeparator);
}

QString grouped(const QString& plain)
{
    // For "-1234567.5", wholeStart is 1 and wholeEnd is 8. Commas go in at 5, then at 2, giving
    // "-1,234,567.5".
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const int wholeStart = negative ? 1 : 0;
    int wholeEnd = plain.indexOf(QLatin1Char('.'));
    if (wholeEnd < 0) {
        wholeEnd = plain.size();
    }
    QString text = plain;
    // Inserting from right to left keeps the smaller positions valid. Stopping above wholeStart
    // puts no separator after the minus or before the first digit.
    for (int at = wholeEnd - groupSize; at > wholeStart; at -= groupSize) {
        text.insert(at, groupSeparator);
    }
    return text;
}

}  // namespace

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    UpdateValidator();
}

void MoneyEdit::SetLimits(int wholeDigits, int decimals, bool negativeAllowed)
{
    // Clamped so the pattern always allows at least one whole digit and never a negative decimal
    // count.
    m_wholeDigits = qMax(1, wholeDigits);
    m_decimals = qMax(0, decimals);
    m_negativeAllowed = negativeAllowed;
    UpdateValidator();
}

void MoneyEdit::SetDisplayFormat(int decimals, bool grouped)
{
    m_formatted = true;
    m_displayDecimals = qMax(0, decimals);
    m_grouped = grouped;
    // An empty or incomplete text has no Value and is left as typed.
    if (const std::optional<Money> amount = Value()) {
        ShowAmount(*amount, m_grouped && !hasFocus());
    }
}

std::optional<Money> MoneyEdit::Value() const
{
    return Money::parse(withoutGrouping(text()));
}

void MoneyEdit::SetValue(Money amount)
{
    ShowAmount(amount, m_grouped && !hasFocus());
}

void MoneyEdit::UpdateValidator()
{
    // With 13 whole digits, 2 decimals and negatives allowed, the pattern is
    // "-?\d{0,13}(\.\d{0,2})?". Every part is optional, so the editor may be emptied or start with
    // "-" or ".".
    QString pattern = QStringLiteral("%1\\d{0,%2}")
                          .arg(m_negativeAllowed ? QStringLiteral("-?") : QString())
                          .arg(m_wholeDigits);
    if (m_decimals > 0) {
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals);
    }
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void MoneyEdit::ShowAmount(const Money& amount, bool grouped)
{
    const QString shown = Formatted(amount, grouped);
    // Only a changed text is set, so an amount already shown keeps its cursor and selection.
    if (shown != text()) {
        setText(shown);
    }
}

QString MoneyEdit::Formatted(const Money& amount, bool groupedText) const
{
    // Before SetDisplayFormat the typing limit's decimals are used; after it, the display
    // decimals.
    const QString plain = amount.toText(m_formatted ? m_displayDecimals : m_decimals);
    return groupedText ? grouped(plain) : plain;
}

// While the user edits, the amount stands without separators, as he types it.
void MoneyEdit::focusInEvent(QFocusEvent* event)
{
    if (m_grouped && text().contains(groupSeparator)) {
        // Focus arriving by Tab selects the whole text, and setText would drop that selection, so
        // it is restored.
        const bool wholeSelected = selectedText() == text();
        setText(withoutGrouping(text()));
        if (wholeSelected) {
            selectAll();
        }
    }
    QLineEdit::focusInEvent(event);
}

// Leaving shows a complete amount in the display format; anything else stays as
// typed, so that the amount read is always the one the user sees.
void MoneyEdit::focusOutEvent(QFocusEvent* event)
{
    // Reformats only text that parses, so "" or a lone "-" stays as it is.
    QLineEdit::focusOutEvent(event);
    if (!m_formatted) {
        return;
    }
    if (const std::optional<Money> amount = Value()) {
        ShowAmount(*amount, m_grouped);
    }
}
