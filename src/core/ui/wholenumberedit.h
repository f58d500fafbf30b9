#pragma once

#include <QLineEdit>
#include <optional>

class QRegularExpressionValidator;

// An editor of a whole number within a range, such as a year or a month. What
// it shows is what it holds: an empty editor holds no number, and leaving it
// never puts an earlier number back. Only digits can be typed, no more than the
// largest number has.
class WholeNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    WholeNumberEdit(int minimum, int maximum, QWidget* parent = nullptr);

    // The number shown; nothing when the editor is empty or its number lies
    // outside the range (a year still being typed, a month 0).
    std::optional<int> Value() const;
    void SetValue(int value);
    // Another range, such as a month instead of a year; what is shown stays.
    void SetRange(int minimum, int maximum);

private:
    QRegularExpressionValidator* m_digits;
    int m_minimum = 0;
    int m_maximum = 0;
};
