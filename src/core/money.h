#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// A money amount in fixed point with four decimals (ten-thousandths), as every
// amount of the ledger is read. Amounts go into the store with two decimals.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static Money fromCents(qint64 cents) { return Money(cents * 100); }
    // Rounds to four decimals, halves away from zero.
    static Money fromDouble(double value);
    // Reads a stored value: null and empty read as 0, numbers and numeric texts exactly
    // to four decimals. A text that is not a number reads as 0.
    static Money fromVariant(const QVariant& value);
    // Parses a typed amount with a point as decimal separator ("12.345", "-3", " 7 ").
    // More than four decimals are rounded. Returns nothing for anything else.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    bool isZero() const { return m_raw == 0; }

    // The amount rounded to two decimals, halves away from zero: 12.345 gives 12.35.
    Money roundedToCents() const;
    // Two decimals with a point, no grouping: the form written into the store.
    QString toStoreText() const;
    // The value bound into a statement for a money column.
    QVariant toStoreValue() const;
    // Fixed decimals with a point, rounded half away from zero.
    QString toText(int decimals) const;

    Money operator+(Money other) const { return Money(m_raw + other.m_raw); }
    Money operator-(Money other) const { return Money(m_raw - other.m_raw); }
    Money operator-() const { return Money(-m_raw); }
    Money& operator+=(Money other)
    {
        m_raw += other.m_raw;
        return *this;
    }
    Money& operator-=(Money other)
    {
        m_raw -= other.m_raw;
        return *this;
    }
    bool operator==(Money other) const { return m_raw == other.m_raw; }
    bool operator!=(Money other) const { return m_raw != other.m_raw; }
    bool operator<(Money other) const { return m_raw < other.m_raw; }
    bool operator<=(Money other) const { return m_raw <= other.m_raw; }
    bool operator>(Money other) const { return m_raw > other.m_raw; }
    bool operator>=(Money other) const { return m_raw >= other.m_raw; }

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
