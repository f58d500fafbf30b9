#pragma once

#include <QLineEdit>
#include <optional>

#include "core/money.h"

// The amount editor of every window. What it shows is what it holds: an empty
// editor holds no amount, never the amount it held before, and leaving it never
// puts an earlier value back. Typing is limited to digits, one point, the
// decimals allowed and, where negatives are allowed, a leading minus.
//
// With a display format set, an amount is shown with those decimals and, when
// grouped, with thousands separators while the editor does not have the focus;
// the separators go while the user edits. An empty editor stays empty.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    // The digits that may be typed before and after the point.
    void SetLimits(int wholeDigits, int decimals, bool negativeAllowed = false);
    // How an amount is shown outside editing; reshows the amount held, if any.
    void SetDisplayFormat(int decimals, bool grouped);

    // The amount shown; nothing when the editor is empty or holds no amount yet
    // (a lone "-" or ".").
    std::optional<Money> Value() const;
    // The amount shown, an empty editor reading as 0.
    Money Amount() const { return Value().value_or(Money()); }
    // Shows an amount in the display format, also one wider than the limits: the
    // user can still shorten it key by key.
    void SetValue(Money amount);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateValidator();
    void ShowAmount(const Money& amount, bool grouped);
    QString Formatted(const Money& amount, bool grouped) const;

    int m_wholeDigits = 13;
    int m_decimals = 2;
    bool m_negativeAllowed = false;
    bool m_formatted = false;
    int m_displayDecimals = 2;
    bool m_grouped = false;
};
