#pragma once

#include <QString>

// The display format of an amount editor as the language file writes it, such as
// "#,##0.00": the digits after the point are the decimals shown, a comma in the
// whole part asks for thousands grouping. An empty format shows two decimals
// without grouping.
class MoneyDisplayFormat {
public:
    explicit MoneyDisplayFormat(const QString& pattern);

    int Decimals() const { return m_decimals; }
    bool Grouped() const { return m_grouped; }

private:
    int m_decimals = 2;
    bool m_grouped = false;
};
